#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "cli/Options.h"

namespace cli {

// A file the run reads, with the option that named it.
struct InputFile {
    QString option;  // "--pieces", "--rules", ...
    QString path;
};

// Every file the options name for reading, in the order given.
std::vector<InputFile> inputFiles(const Options& options);

// The usage error for an --output that is one of the input files (the same
// file, however spelled or linked), or nothing.
std::optional<QString> outputReplacesInput(const Options& options);

}  // namespace cli
