#include "cli/Checks.h"

#include "cli/Translation.h"
#include "formats/Substitute.h"
#include "formats/Paths.h"
#include "generation/RunSpace.h"

namespace cli {

std::vector<OptionSpec> checkOptionSpecs()
{
    return {
        {"unique", nullptr,
         N_("Never make one nick twice in a run: a repeat is rejected as a rule would reject it. "
            "Refused before the run when the settings cannot make N distinct nicks. Keeps every "
            "nick made in memory, about 26 bytes each for nicks of 8 letters.")},
        {"exclude", "FILE",
         N_("A file of names already taken, one per line; a nick equal to one of them, whatever "
            "the case of its letters, is rejected. Repeat for more files.")},
        {"single-script", nullptr,
         N_("Reject a nick that holds both Latin and Russian letters (digits and punctuation go "
            "with either).")},
    };
}

std::string readCheckOptions(const CommandLine& line, CheckOptions& checks)
{
    checks.unique = line.isSet("unique");
    checks.singleScript = line.isSet("single-script");
    checks.excludePaths = line.values("exclude");
    for (const std::string& path : checks.excludePaths)
        if (path.empty())
            return tr("--exclude needs a file name");
    return {};
}

bool loadChecks(const CheckOptions& options, gen::NickChecks& checks, Reporter& report)
{
    checks.unique = options.unique;
    checks.singleScript = options.singleScript;
    for (const std::string& path : options.excludePaths) {
        try {
            checks.taken.load(formats::absolutePath(path));
        } catch (const gen::AppError& e) {
            report.error(e, path);
            return false;
        }
    }
    return true;
}

std::string checksRefusal(const CheckOptions& options, std::int64_t count, const gen::NickSpace& space)
{
    const gen::ChecksShortfall shortfall =
        gen::checksShortfall(options.unique, options.singleScript, count, space);
    if (shortfall.kind == gen::ChecksShortfall::Kind::None)
        return {};
    if (shortfall.kind == gen::ChecksShortfall::Kind::MixedOnly)
        return tr("--single-script: every nick these settings make mixes Latin and Russian letters");
    // Below the count, so it fits a whole number.
    const unsigned long n = std::stoul(shortfall.most.toString());
    const char* text = shortfall.oneScript
        ? trn("--unique: these settings make only %1 distinct nick in one alphabet, fewer than "
                 "the %2 asked",
              "--unique: these settings make only %1 distinct nicks in one alphabet, fewer than "
                 "the %2 asked",
              n)
        : shortfall.exact
        ? trn("--unique: these settings make only %1 distinct nick, fewer than the %2 asked",
              "--unique: these settings make only %1 distinct nicks, fewer than the %2 asked", n)
        : trn("--unique: these settings make at most %1 distinct nick, fewer than the %2 asked",
              "--unique: these settings make at most %1 distinct nicks, fewer than the %2 asked",
              n);
    return formats::substitute(text, {shortfall.most.toString(), std::to_string(count)});
}

void reportRejections(Reporter& report, const gen::NickChecks::Rejections& r)
{
    const auto line = [&report](const char* text, std::uint64_t n) {
        report.line(formats::substitute(tr(text), {std::to_string(n)}));
    };
    line(N_("rejected for mixing Latin and Russian letters: %1"), r.mixedScripts);
    line(N_("rejected as taken: %1"), r.taken);
    line(N_("rejected as repeats: %1"), r.repeats);
}

}  // namespace cli
