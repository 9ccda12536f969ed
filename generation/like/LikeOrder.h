#pragma once

#include <array>
#include <cstdint>

#include "generation/StopCheck.h"
#include "generation/like/LikeCounts.h"

namespace gen {

class LikeExamples;

// The orders a model of examples could have, scored on examples it did not
// learn from.
struct LikeOrderScores {
    static constexpr int Folds = 5;
    // At most this many examples, evenly spread over the list, are scored:
    // enough to tell the orders apart, in a time that does not grow with a
    // longer list.
    static constexpr std::size_t MaxScored = 20'000;

    // Nats per character, the end counted as one, of the examples of each
    // fold under the model of each order learnt from the other folds;
    // [0] is unused.
    std::array<double, LikeCounts::MaxOrder + 1> crossEntropy{};
    std::size_t scored = 0;  // examples
    std::uint64_t characters = 0;
    int best = 0;  // the order of the lowest; the lower one on a tie

    // Splits the examples into Folds folds (every Folds-th one in each) and
    // scores orders 1 to MaxOrder. Needs at least Folds examples; with
    // fewer, leaves everything 0.
    void score(const LikeExamples& examples, const LikeAlphabet& alphabet, StopCheck stop = {});
};

}  // namespace gen
