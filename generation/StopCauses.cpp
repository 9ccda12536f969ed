/*
 * Ranks what rejected a run's candidates and gives the number of tries each mode allows. Counts
 * from the run and from the checks are gathered into one list, sorted, and cut to the leading
 * causes that rejected something.
 */
#include "generation/StopCauses.h"

#include <algorithm>

namespace gen {

std::vector<StopReason> stopReasons(Mode mode, bool rulesIgnoreCase, const RunStats& stats,
                                    const NickChecks::Rejections& checks)
{
    std::vector<StopReason> reasons = {
        {StopCause::Rules, stats.rejectedRules,
         rulesIgnoreCase ? StopAdvice::FewerRulesOrCase : StopAdvice::FewerRules},
        {StopCause::Examples, stats.rejectedExamples, StopAdvice::AllowExamples},
    };
    for (StopReason reason : NickChecks::stopReasons(mode, checks)) {
        // A run in the style of examples keeps to its lengths before the checks do.
        if (reason.cause == StopCause::Length)
            reason.count += stats.rejectedLength;
        reasons.push_back(reason);
    }
    reasons.push_back({StopCause::Clusters, stats.rejectedClusters, StopAdvice::LongerRuns});
    // The sort must be stable: equal counts keep the order in which they were added above.
    std::stable_sort(reasons.begin(), reasons.end(),
                     [](const StopReason& a, const StopReason& b) { return a.count > b.count; });
    // Zeros now stand last, so the first one ends the useful part: counts 9, 4, 0, 0 name two
    // causes, while 9, 4, 2, 1 are cut to three.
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
