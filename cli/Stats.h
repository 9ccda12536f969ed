#pragma once

#include <QString>

#include <cstdio>

#include "Options.h"
#include "NickSpace.h"

namespace cli {

class CliHost;

// What the settings on the host can make (the pattern applied, the pieces
// file loaded); without chances, only the counts.
gen::NickSpace spaceOf(const Options& options, CliHost& host, bool chances);

// The figures --stats prints, one per line, saying which are bounds.
QString statsText(const Options& options, const gen::NickSpace& space);

// Why --unique cannot make the count asked, or an empty text when it can.
QString uniqueRefusal(const Options& options, CliHost& host);

// --stats: loads the pieces file if there is one and prints the figures on
// out; messages go to err. Returns the exit status.
int runStats(const Options& options, std::FILE* out, std::FILE* err);

}  // namespace cli
