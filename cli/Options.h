#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/Checks.h"
#include "cli/Like.h"
#include "cli/Output.h"
#include "generation/NickShape.h"
#include "generation/RunHost.h"
#include "generation/RunSettings.h"

namespace cli {

// The settings of one invocation, checked for form but not yet for files:
// the run's settings, and what the tool does with the nicks.
struct Options : gen::RunSettings {
    OutputOptions output;
    bool verbose = false;
    bool stats = false;  // print the figures instead of making nicks
};

struct ParsedArguments {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::UsageError;
    Options options;
    std::string error;  // UTF-8, for UsageError
};

// Reads the command line (program name first).
ParsedArguments parseArguments(const std::vector<std::string>& arguments);

std::string usageText();
std::string helpText();

}  // namespace cli
