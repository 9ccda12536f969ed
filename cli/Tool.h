#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/Options.h"

namespace cli {

// Loads the files, builds the host, runs the generator with the options (or
// works out the figures of --stats) and writes the nicks to the output the
// options name, `out` by default; messages go to `err`. Returns the exit
// status.
int runTool(const Options& options, std::FILE* out, std::FILE* err);

// The whole tool after its start (signals caught, language chosen): reads
// the arguments (program name first), prints the help, the version or a
// usage error, or runs. Returns the exit status.
int runCommandLine(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

}  // namespace cli
