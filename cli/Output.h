#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/NickOutput.h"

namespace cli {

// Where the nicks go and how they are written: --output, --raw, --encoding
// and --eol.
struct OutputOptions {
    LineFormat format;  // for standard output or the file alike
    std::string path;   // empty: standard output
};

std::vector<OptionInfo> outputOptionList();        // --raw, --output
std::vector<OptionInfo> outputFormatOptionList();  // --encoding, --eol

// Reads the options into `output`; returns the usage error, or "".
std::string readOutputOptions(const CommandLine& line, OutputOptions& output);

// The output the options name: the file, or `stream`. Throws gen::AppError
// when the file cannot be created.
std::unique_ptr<NickOutput> openOutput(const OutputOptions& output, std::FILE* stream);

}  // namespace cli
