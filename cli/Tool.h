#pragma once

#include <QString>

#include <cstdio>
#include <string>

#include "cli/Options.h"
#include "generation/NickShape.h"

namespace cli {

enum ExitStatus { ExitMade = 0, ExitStopped = 1, ExitUsage = 2 };

// Loads the files, runs the generator with the options and writes the nicks;
// messages go to `err`. Returns the exit status.
int runTool(const Options& options, std::FILE* err);

// A path as the engine takes it: absolute, cleaned, in the platform's bytes.
std::string enginePath(const QString& path);

// Fixed letters, capitals and the separator that the options ask for.
gen::NickShape shapeOf(const Options& options);

}  // namespace cli
