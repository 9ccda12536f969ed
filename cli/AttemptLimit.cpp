#include "cli/AttemptLimit.h"

#include <algorithm>
#include <vector>

#include "cli/Translation.h"
#include "formats/Substitute.h"

namespace cli {
namespace {

// At most this many causes are named, with their advice.
constexpr std::size_t CausesNamed = 3;

struct Cause {
    std::uint64_t count;
    const char* what;    // translated when shown, with %1 for the count
    const char* advice;  // translated when shown
};

std::vector<Cause> causesOf(const Options& options, const gen::RunStats& stats,
                            const gen::NickChecks::Rejections& checks)
{
    const bool like = options.mode == gen::Mode::Like;
    return {
        {stats.rejectedRules, N_("  by the rules: %1"),
         options.rulesIgnoreCase
             ? N_("Try fewer rules or longer rule lines (--rules), or leave out --ignore-case.")
             : N_("Try fewer rules or longer rule lines (--rules).")},
        {stats.rejectedExamples, N_("  as equal to an example: %1"),
         N_("Try --allow-examples, a lower --order, or more examples.")},
        {checks.taken, N_("  as taken names: %1"),
         N_("Try settings that can make more nicks, or fewer taken names (--exclude).")},
        {checks.repeats, N_("  as repeats: %1"),
         N_("Try a lower --count, or settings that can make more distinct nicks (see --stats).")},
        {stats.rejectedLength + checks.length, N_("  for their length: %1"),
         like ? N_("Try a wider range of --min-length and --max-length, or a lower --order.")
              : N_("Try a wider range of --min-length and --max-length.")},
        {checks.mixedScripts, N_("  for mixing Latin and Russian letters: %1"),
         N_("Try settings whose nicks keep to one alphabet more often, or leave out "
            "--single-script.")},
        {checks.spelling, N_("  for Russian spelling: %1"),
         options.mode == gen::Mode::Letters
             ? N_("Try a pattern of consonants and vowels in turn, or leave out --russian-spelling.")
         : like ? N_("Try a higher --order, or leave out --russian-spelling.")
                : N_("Try pieces that keep to Russian spelling, or leave out --russian-spelling.")},
        {checks.pronounceable, N_("  as unpronounceable: %1"),
         options.mode == gen::Mode::Letters
             ? N_("Try a pattern with vowels between the consonants, or leave out --pronounceable.")
         : like ? N_("Try a higher --order, or leave out --pronounceable.")
                : N_("Try pieces that can be said, or leave out --pronounceable.")},
    };
}

std::uint16_t attemptLimit(gen::Mode mode)
{
    switch (mode) {
    case gen::Mode::Letters: return gen::LetterAttemptLimit;
    case gen::Mode::Pieces: return gen::PieceAttemptLimit;
    case gen::Mode::Like: return gen::LikeAttemptLimit;
    }
    return gen::LetterAttemptLimit;
}

}  // namespace

void reportAttemptLimit(const Options& options, const gen::RunStats& stats,
                        const gen::NickChecks::Rejections& checks, Reporter& report)
{
    if (stats.outcome != gen::RunOutcome::AttemptLimit)
        return;
    const std::uint16_t limit = attemptLimit(options.mode);
    report.line(formats::substitute(
        trn("No acceptable nick in %1 candidate in a row: the run stopped with %2 of the %3 nicks "
            "made.",
            "No acceptable nick in %1 candidates in a row: the run stopped with %2 of the %3 nicks "
            "made.",
            limit),
        {std::to_string(limit), std::to_string(stats.made), std::to_string(options.count)}));

    std::vector<Cause> causes = causesOf(options, stats, checks);
    std::stable_sort(causes.begin(), causes.end(),
                     [](const Cause& a, const Cause& b) { return a.count > b.count; });
    const auto named = static_cast<std::size_t>(
        std::find_if(causes.begin(), causes.end(), [](const Cause& c) { return c.count == 0; })
        - causes.begin());
    causes.resize(std::min(named, CausesNamed));
    if (causes.empty())
        return;
    report.line(tr("Candidates the run rejected, the most common causes first:"));
    for (const Cause& c : causes)
        report.line(formats::substitute(tr(c.what), {std::to_string(c.count)}));
    for (const Cause& c : causes)
        report.line(tr(c.advice));
}

}  // namespace cli
