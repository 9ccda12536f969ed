#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Report.h"
#include "generation/NickChecks.h"
#include "generation/RunHost.h"

namespace cli {

// Checks on whole nicks: --unique, --exclude, --single-script,
// --russian-spelling, --pronounceable, and the lengths --min-length and --max-length.
struct CheckOptions {
    bool unique = false;
    std::vector<std::string> excludePaths;  // files of taken names, in the order given
    bool singleScript = false;
    bool russianSpelling = false;
    bool pronounceable = false;
    // No bound unless given. A run in the style of examples takes them as its
    // own (its defaults come from the examples); piece mode checks them here.
    std::optional<int> minLength;
    std::optional<int> maxLength;

    // True when the run in `mode` needs NickChecks.
    bool any(gen::Mode mode) const
    {
        return unique || singleScript || russianSpelling || pronounceable || !excludePaths.empty()
            || (mode == gen::Mode::Pieces && (minLength || maxLength));
    }
};

std::vector<OptionInfo> checkOptionList();
// The paragraph --help adds: the rules of --russian-spelling, in the
// encoding of the tool's output.
std::string checksDescription();

// Reads the options into `checks`; returns the usage error, or "". Lengths
// are refused in letter mode, where the pattern fixes them.
std::string readCheckOptions(const CommandLine& line, gen::Mode mode, CheckOptions& checks);

// Sets up the checks and reads the files of taken names. False, after
// reporting the error with the file as given, when one cannot be read.
bool loadChecks(const CheckOptions& options, gen::NickChecks& checks, Reporter& report);

// Why the checks cannot work with the settings on the host (counts only): too
// few distinct nicks for --unique, none in one alphabet, none keeping to
// Russian spelling. "" when they can, or when the mode's figures cannot say.
std::string checksRefusal(const CheckOptions& options, gen::RunHost& host);

// The lines --verbose adds: the candidates each check rejected.
void reportRejections(Reporter& report, const CheckOptions& options, gen::Mode mode,
                      const gen::NickChecks::Rejections& rejections);

}  // namespace cli
