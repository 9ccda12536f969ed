#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "generation/NickSpace.h"

namespace cli {

// The figures of the settings (--stats): what they can make, instead of
// making it.
std::vector<OptionSpec> statsOptionSpecs();

// The figures --stats prints, one per line, saying which are bounds.
std::string statsText(const gen::NickSpace& space, std::int64_t count, bool singleScript);

}  // namespace cli
