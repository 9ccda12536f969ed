/*
 * Scores every model order by cross-validation: one set of counts covers an even sample of the
 * examples, and for each fold the smoothing takes that fold's counts out and prices its characters
 * under what remains. The log losses add up per order across the folds, and the last loop turns
 * them into nats per character and picks the lowest.
 */
#include "generation/like/LikeOrder.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "generation/like/LikeExamples.h"
#include "generation/like/LikeSmoothing.h"

namespace gen {

void LikeOrderScores::score(const LikeExamples& examples, const LikeAlphabet& alphabet, StopCheck stop)
{
    *this = LikeOrderScores();
    if (examples.count() < Folds)
        return;
    std::vector<std::string_view> chosen;
    const std::size_t n = std::min(examples.count(), MaxScored);
    chosen.reserve(n);
    // With 50,000 examples n is 20,000, so i = 3 takes example 3 * 50,000 / 20,000 = 7. As n never
    // exceeds the count, no index comes up twice.
    for (std::size_t i = 0; i < n; ++i)
        chosen.push_back(examples[i * examples.count() / n]);

    std::array<double, LikeCounts::MaxOrder + 1> nats{};
    std::array<double, LikeCounts::MaxOrder + 1> byOrder{};
    // All folds are counted at once; each is scored under the counts of
    // the others, read from them.
    LikeCounts counts;
    counts.build(
        alphabet, chosen.size(), [&chosen](std::size_t i) { return chosen[i]; }, LikeCounts::MaxOrder, stop, Folds);
    counts.index(stop);
    LikeSmoothing smoothing(counts, LikeCounts::MaxOrder, alphabet.size, stop);
    for (int fold = 0; fold < Folds; ++fold) {
        smoothing.leaveOut(fold, stop);
        // In the order of the counts' contexts, each different position once.
        counts.visitPositions(
            [&](std::uint32_t context, std::uint8_t next,
                const std::array<std::uint32_t, LikeCounts::MaxFolds>& byFold) {
                if (byFold[fold] == 0)
                    return;
                // One call fills all orders; a position the fold holds three times is weighted by
                // three below.
                smoothing.probabilitiesAfter(context, next, byOrder);
                for (int k = 1; k <= LikeCounts::MaxOrder; ++k)
                    nats[k] -= byFold[fold] * std::log(byOrder[k]);
            },
            stop);
    }
    for (const std::string_view example : chosen)
        characters += example.size() + 1;
    scored = chosen.size();
    best = 1;
    for (int k = 1; k <= LikeCounts::MaxOrder; ++k) {
        crossEntropy[k] = nats[k] / static_cast<double>(characters);
        if (crossEntropy[k] < crossEntropy[best])
            best = k;
    }
}

}  // namespace gen
