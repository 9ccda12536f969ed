#include "generation/StopCauses.h"

#include <algorithm>

namespace gen {

std::vector<StopReason> stopReasons(Mode mode, bool rulesIgnoreCase, const RunStats& stats,
                                    const NickChecks::Rejections& checks)
{
    const bool like = mode == Mode::Like;
    std::vector<StopReason> reasons = {
        {StopCause::Rules, stats.rejectedRules,
         rulesIgnoreCase ? StopAdvice::FewerRulesOrCase : StopAdvice::FewerRules},
        {StopCause::Examples, stats.rejectedExamples, StopAdvice::AllowExamples},
        {StopCause::Taken, checks.taken, StopAdvice::FewerTaken},
        {StopCause::Repeats, checks.repeats, StopAdvice::FewerRepeats},
        {StopCause::Length, stats.rejectedLength + checks.length,
         like ? StopAdvice::WiderLengthsOrOrder : StopAdvice::WiderLengths},
        {StopCause::MixedScripts, checks.mixedScripts, StopAdvice::OneScriptMoreOften},
        {StopCause::Spelling, checks.spelling,
         mode == Mode::Letters ? StopAdvice::SpellingPattern
             : like            ? StopAdvice::SpellingOrder
                               : StopAdvice::SpellingPieces},
        {StopCause::Unpronounceable, checks.pronounceable,
         mode == Mode::Letters ? StopAdvice::SayablePattern
             : like            ? StopAdvice::SayableOrder
                               : StopAdvice::SayablePieces},
        {StopCause::Clusters, stats.rejectedClusters, StopAdvice::LongerRuns},
    };
    std::stable_sort(reasons.begin(), reasons.end(),
                     [](const StopReason& a, const StopReason& b) { return a.count > b.count; });
    const auto named = static_cast<std::size_t>(
        std::find_if(reasons.begin(), reasons.end(), [](const StopReason& r) { return r.count == 0; })
        - reasons.begin());
    reasons.resize(std::min(named, StopReasonsNamed));
    return reasons;
}

std::uint16_t attemptLimit(Mode mode)
{
    switch (mode) {
    case Mode::Letters: return LetterAttemptLimit;
    case Mode::Pieces: return PieceAttemptLimit;
    case Mode::Like: return LikeAttemptLimit;
    }
    return LetterAttemptLimit;
}

}  // namespace gen
