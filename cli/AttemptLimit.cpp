/*
 * Explains, through a Reporter, why a run gave up after too many rejected candidates in a row.
 * reportAttemptLimit takes the run's outcome and rejection counts, has gen::stopReasons turn them
 * into cause and advice pairs, and prints a summary, then the causes with their counts, then the
 * advice. The two tables hold only untranslated message texts marked with N_; translation happens
 * at the moment of printing, so the tables depend on no language.
 */
#include "cli/AttemptLimit.h"

#include <vector>

#include "cli/Translation.h"
#include "formats/Substitute.h"
#include "generation/StopCauses.h"

namespace cli {
namespace {

// The words of a cause, with %1 for the count, translated when shown.
const char* causeText(gen::StopCause cause)
{
    // The switch has no default, so a compiler that checks enum switches can point out a cause
    // added without a text. Each text must keep its %1, since the caller substitutes the count
    // there.
    switch (cause) {
    case gen::StopCause::Rules: return N_("  by the rules: %1");
    case gen::StopCause::Examples: return N_("  as equal to an example: %1");
    case gen::StopCause::Taken: return N_("  as taken names: %1");
    case gen::StopCause::Repeats: return N_("  as repeats: %1");
    case gen::StopCause::Length: return N_("  for their length: %1");
    case gen::StopCause::MixedScripts: return N_("  for mixing Latin and Russian letters: %1");
    case gen::StopCause::Spelling: return N_("  for Russian spelling: %1");
    case gen::StopCause::Unpronounceable: return N_("  as unpronounceable: %1");
    case gen::StopCause::Clusters: return N_("  for runs of consonants or vowels longer than the examples': %1");
    }
    return "";
}

// Unlike the texts of the causes, these hold no placeholder and are printed without substitution.
// They name command-line options literally, so renaming an option means changing them here and in
// the translations.
const char* adviceText(gen::StopAdvice advice)
{
    switch (advice) {
    case gen::StopAdvice::FewerRules: return N_("Try fewer rules or longer rule lines (--rules).");
    case gen::StopAdvice::FewerRulesOrCase:
        return N_("Try fewer rules or longer rule lines (--rules), or leave out --ignore-case.");
    case gen::StopAdvice::AllowExamples: return N_("Try --allow-examples, a lower --order, or more examples.");
    case gen::StopAdvice::FewerTaken:
        return N_("Try settings that can make more nicks, or fewer taken names (--exclude).");
    case gen::StopAdvice::FewerRepeats:
        return N_("Try a lower --count, or settings that can make more distinct nicks (see --stats).");
    case gen::StopAdvice::WiderLengths: return N_("Try a wider range of --min-length and --max-length.");
    case gen::StopAdvice::WiderLengthsOrOrder:
        return N_("Try a wider range of --min-length and --max-length, or a lower --order.");
    case gen::StopAdvice::OneScriptMoreOften:
        return N_("Try settings whose nicks keep to one alphabet more often, or leave out "
                  "--single-script.");
    case gen::StopAdvice::SpellingPattern:
        return N_("Try a pattern of consonants and vowels in turn, or leave out --russian-spelling.");
    case gen::StopAdvice::SpellingOrder: return N_("Try a higher --order, or leave out --russian-spelling.");
    case gen::StopAdvice::SpellingPieces:
        return N_("Try pieces that keep to Russian spelling, or leave out --russian-spelling.");
    case gen::StopAdvice::SayablePattern:
        return N_("Try a pattern with vowels between the consonants, or leave out --pronounceable.");
    case gen::StopAdvice::SayableOrder: return N_("Try a higher --order, or leave out --pronounceable.");
    case gen::StopAdvice::SayablePieces: return N_("Try pieces that can be said, or leave out --pronounceable.");
    case gen::StopAdvice::LongerRuns:
        return N_("Try more examples, or examples with longer runs of consonants or vowels.");
    }
    return "";
}

}  // namespace

void reportAttemptLimit(const Options& options, const gen::RunStats& stats, const gen::NickChecks::Rejections& checks,
                        Reporter& report)
{
    // Makes the call harmless after a run that ended in any other way, so a caller need not look
    // at the outcome first.
    if (stats.outcome != gen::RunOutcome::AttemptLimit)
        return;
    // The limit depends on the mode, so it is asked of the engine and not written into the
    // message. It also picks the plural form: a limit of 1 would give "1 candidate in a row", a
    // larger one "candidates".
    const std::uint16_t limit = gen::attemptLimit(options.mode);
    report.line(
        formats::substitute(trn("No acceptable nick in %1 candidate in a row: the run stopped with %2 of the %3 nicks "
                                "made.",
                                "No acceptable nick in %1 candidates in a row: the run stopped with %2 of the %3 nicks "
                                "made.",
                                limit),
                            {std::to_string(limit), std::to_string(stats.made), std::to_string(options.count)}));

    const std::vector<gen::StopReason> reasons = gen::stopReasons(options.mode, options.rulesIgnoreCase, stats, checks);
    // With no reason to name, the summary above stands alone, without a heading over an empty
    // list.
    if (reasons.empty())
        return;
    report.line(tr("Candidates the run rejected, the most common causes first:"));
    for (const gen::StopReason& r : reasons)
        report.line(formats::substitute(tr(causeText(r.cause)), {std::to_string(r.count)}));
    // A second pass, so that the counts stay together as one list and the advice follows in the
    // same order. Reasons of Rules with 900 and Repeats with 50 print both counts first, then the
    // advice on rules, then the advice on repeats.
    for (const gen::StopReason& r : reasons)
        report.line(tr(adviceText(r.advice)));
}

}  // namespace cli
