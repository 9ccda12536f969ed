#pragma once

#include <cstdio>

#include "cli/Options.h"

namespace cli {

// Loads the files, builds the host, runs the generator with the options (or
// works out the figures of --stats) and writes the nicks to the output the
// options name, `out` by default; messages go to `err`. Returns the exit
// status.
int runTool(const Options& options, std::FILE* out, std::FILE* err);

}  // namespace cli
