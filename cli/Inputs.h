#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/Options.h"

namespace cli {

// A file the run reads, with the option that named it.
struct InputFile {
    std::string option;  // "--pieces", "--rules", ...
    std::string path;
};

// Every file the options name for reading, in the order given.
std::vector<InputFile> inputFiles(const Options& options);

// The usage error for an --output that is one of the input files (the same
// file, however spelled or linked), or nothing.
std::optional<std::string> outputReplacesInput(const Options& options);

}  // namespace cli
