#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/Checks.h"
#include "cli/CommandLine.h"
#include "generation/RunHost.h"

namespace cli {

// The figures of the settings (--stats): what they can make, instead of
// making it.
std::vector<OptionInfo> statsOptionList();

// The figures --stats prints for the letter or piece settings on the host,
// one per line, saying which are bounds and which checks they leave out.
std::string statsText(gen::RunHost& host, std::int64_t count, const CheckOptions& checks);

}  // namespace cli
