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

namespace cli {

// The settings of one invocation, checked for form but not yet for files.
struct Options {
    gen::Mode mode = gen::Mode::Letters;
    std::vector<std::uint8_t> pattern;       // letter mode: the rows of each position
    std::vector<std::optional<char>> fixed;  // letter mode: the pattern's text, by position
    std::string piecesPath;                  // piece mode
    int perNick = 2;
    LikeOptions like;                        // nicks in the style of examples
    std::vector<std::string> rulePaths;      // in the order given
    bool rulesIgnoreCase = false;            // rule lines match whatever the case
    std::int64_t count = 50;
    std::optional<std::uint32_t> seed;
    OutputOptions output;
    bool verbose = false;
    bool capitalize = false;
    std::string separator;                   // piece mode, Windows-1251
    CheckOptions checks;
    bool stats = false;                      // print the figures instead of making nicks
};

struct ParsedArguments {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::UsageError;
    Options options;
    std::string error;  // UTF-8, for UsageError
};

// Reads the command line (program name first).
ParsedArguments parseArguments(const std::vector<std::string>& arguments);

// Fixed letters, capitals and the separator that the options ask for.
gen::NickShape shapeOf(const Options& options);

// The line after a usage error: where the options are explained.
std::string usageHint();
std::string helpText();

}  // namespace cli
