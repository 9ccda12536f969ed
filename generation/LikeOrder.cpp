/*
 * Picks a context length by cross-validation: a sample of the examples is split into folds, and
 * each fold is scored with counts learnt from the others. One walk over an example scores all the
 * orders, as the smoothing returns a probability for each. The order with the lowest mean negative
 * log probability per symbol becomes best; with fewer examples than folds, the scores stay at
 * their defaults.
 */
#include "generation/LikeOrder.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "generation/LikeExamples.h"
#include "generation/LikeSmoothing.h"

namespace gen {

void LikeOrderScores::score(const LikeExamples& examples, const LikeAlphabet& alphabet, StopCheck stop)
{
    *this = LikeOrderScores();
    if (examples.count() < Folds)
        return;
    std::vector<std::string_view> chosen;
    const std::size_t n = std::min(examples.count(), MaxScored);
    chosen.reserve(n);
    // Spreads the sample evenly over the whole list: 4 taken from 10 examples are those at 0, 2, 5
    // and 7.
    for (std::size_t i = 0; i < n; ++i)
        chosen.push_back(examples[i * examples.count() / n]);

    std::array<double, LikeCounts::MaxOrder + 1> nats{};
    std::array<double, LikeCounts::MaxOrder + 1> byOrder{};
    std::vector<std::string_view> learnt;
    LikeCounts counts;
    for (std::size_t fold = 0; fold < Folds; ++fold) {
        learnt.clear();
        for (std::size_t i = 0; i < chosen.size(); ++i)
            if (i % Folds != fold)
                learnt.push_back(chosen[i]);
        counts.build(alphabet, learnt.size(), [&learnt](std::size_t i) { return learnt[i]; },
                     LikeCounts::MaxOrder, stop);
        counts.index();
        const LikeSmoothing smoothing(counts, LikeCounts::MaxOrder, alphabet.size);
        for (std::size_t i = fold; i < chosen.size(); i += Folds) {
            stop.tick();
            std::uint64_t symbols = 0;
            // The context begins as one symbol, the 0 that stands for the start.
            int length = 1;
            const std::string_view example = chosen[i];
            // Goes one step past the last character to score the end too, hence the size() + 1
            // below.
            for (std::size_t p = 0; p <= example.size(); ++p) {
                const std::uint8_t next =
                    p < example.size() ? alphabet.symbolOf[static_cast<unsigned char>(example[p])] : 0;
                smoothing.probabilities(symbols, length, next, byOrder);
                for (int k = 1; k <= LikeCounts::MaxOrder; ++k)
                    nats[k] -= std::log(byOrder[k]);
                symbols = LikeCounts::pushed(symbols, next);
                length = std::min(length + 1, LikeCounts::MaxOrder);
            }
            characters += example.size() + 1;
            ++scored;
        }
    }
    best = 1;
    for (int k = 1; k <= LikeCounts::MaxOrder; ++k) {
        crossEntropy[k] = nats[k] / static_cast<double>(characters);
        // Strictly less, so a tie keeps the shorter context.
        if (crossEntropy[k] < crossEntropy[best])
            best = k;
    }
}

}  // namespace gen
