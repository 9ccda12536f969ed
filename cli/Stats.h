#pragma once

#include <QString>

#include <cstdio>

#include "cli/Options.h"
#include "generation/NickSpace.h"

namespace cli {

class CliHost;

// What the settings on the host can make (the pattern applied, the pieces
// file loaded); without chances, only the counts.
gen::NickSpace spaceOf(const Options& options, CliHost& host, bool chances);

// The figures --stats prints, one per line, saying which are bounds.
QString statsText(const Options& options, const gen::NickSpace& space);

// Why --unique or --single-script cannot work with the other settings (too
// few distinct nicks for the count, none in one alphabet), or an empty text.
QString checksRefusal(const Options& options, CliHost& host);

// --stats: loads the pieces file if there is one and prints the figures on
// out; messages go to err. Returns the exit status.
int runStats(const Options& options, std::FILE* out, std::FILE* err);

// Flushes the figures written on out; a failed write is reported on err as
// a run reports it. Returns the exit status.
int finishStats(std::FILE* out, std::FILE* err);

}  // namespace cli
