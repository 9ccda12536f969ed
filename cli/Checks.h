#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Report.h"
#include "generation/NickChecks.h"
#include "generation/RunHost.h"
#include "generation/RunSettings.h"
#include "generation/RunSpace.h"

namespace cli {

// Checks on whole nicks: --unique, --exclude, --single-script,
// --russian-spelling, --pronounceable, and the lengths --min-length and --max-length.
using CheckOptions = gen::CheckSettings;

std::vector<OptionInfo> checkOptionList();
// The paragraph --help adds: the rules of --russian-spelling, in the
// encoding of the tool's output.
std::string checksDescription();

// Reads the options into `checks`; returns the usage error, or "". Lengths
// are refused in letter mode, where the pattern fixes them.
std::string readCheckOptions(const CommandLine& line, gen::Mode mode, CheckOptions& checks);

// Reads the files of taken names into the checks. False, after
// reporting the error with the file as given, when one cannot be read.
bool loadChecks(const CheckOptions& options, gen::NickChecks& checks, Reporter& report);

// Why the checks cannot work with the settings on the host (counts only): too
// few distinct nicks for --unique, none in one alphabet, none keeping to
// Russian spelling. Nothing when they can, or when the mode's figures cannot
// say.
std::optional<gen::ChecksShortfall> checksRefusal(const CheckOptions& options, gen::RunHost& host);

// The refusal in the user's language, for a run asked for `count` nicks.
std::string refusalText(const gen::ChecksShortfall& shortfall, std::int64_t count);

// The lines --verbose adds: the candidates each check rejected.
void reportRejections(Reporter& report, const CheckOptions& options, gen::Mode mode,
                      const gen::NickChecks::Rejections& rejections);

}  // namespace cli
