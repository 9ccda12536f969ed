#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Report.h"
#include "generation/NickChecks.h"
#include "generation/NickSpace.h"
#include "generation/RunHost.h"

namespace cli {

// Checks on whole nicks: --unique, --exclude and --single-script.
struct CheckOptions {
    bool unique = false;
    std::vector<std::string> excludePaths;  // files of taken names, in the order given
    bool singleScript = false;

    bool any() const { return unique || singleScript || !excludePaths.empty(); }
};

std::vector<OptionSpec> checkOptionSpecs();

// Reads the options into `checks`; returns the usage error, or "".
std::string readCheckOptions(const CommandLine& line, CheckOptions& checks);

// Sets up the checks and reads the files of taken names. False, after
// reporting the error with the file as given, when one cannot be read.
bool loadChecks(const CheckOptions& options, gen::NickChecks& checks, Reporter& report);

// Why --unique or --single-script cannot work with settings that can make
// `space` (counts only): too few distinct nicks for the count, or none in
// one alphabet. "" when they can.
std::string checksRefusal(const CheckOptions& options, std::int64_t count, const gen::NickSpace& space);

// The lines --verbose adds: the candidates each check rejected.
void reportRejections(Reporter& report, const gen::NickChecks::Rejections& rejections);

}  // namespace cli
