#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "generation/StopCheck.h"
#include "generation/like/LikeCounts.h"

namespace gen {

// Interpolated Kneser-Ney smoothing of a LikeCounts, for a model of a given
// order up to the counts' own. Every context of up to `order` symbols gives
// every symbol of the alphabet, and the end, a probability that mixes all
// the context's suffixes:
//
//   P(c | h) = max(n(h c) - D, 0) / n(h) + D * |S(h)| / n(h) * P(c | h')
//
// where h' drops the oldest symbol of h, S(h) is the set of symbols seen
// after h, and n counts raw positions at the order itself and, below it,
// the different symbols seen before h c (the continuation counts); a
// context that begins at the start has no such symbols and keeps its raw
// counts. Below the shortest contexts stands the empty one, mixed in the
// same way with equal chances for all symbols. A context never seen gives
// way to its longest suffix that was. Each length has its own discount D,
// n1 / (n1 + 2 n2) from its counts of 1 and 2.
class LikeSmoothing {
public:
    LikeSmoothing(const LikeCounts& counts, int order, int alphabetSize, StopCheck stop = {});
    // From now on, the smoothing of the counts without one fold's examples,
    // for counts built with folds: the same as that of the counts of the
    // other folds alone. Gives probabilities, not pairProbabilities.
    void leaveOut(int fold, StopCheck stop = {});

    int order() const { return order_; }
    double discount(int length, bool highest) const;

    // P(next | the history): symbols latest first, as in a context key, of
    // which the first `length` count; a history that reaches the start
    // holds symbol 0 last.
    double probability(std::uint64_t symbols, int length, std::uint8_t next) const;
    // The same for every order from 1 to the counts' order at once; byOrder[k]
    // is the model of order k's.
    void probabilities(std::uint64_t symbols, int length, std::uint8_t next,
                       std::array<double, LikeCounts::MaxOrder + 1>& byOrder) const;
    // The same after a context of the counts and its suffixes.
    void probabilitiesAfter(std::uint32_t context, std::uint8_t next,
                            std::array<double, LikeCounts::MaxOrder + 1>& byOrder) const;

    // The probabilities nicks are drawn with, for a model whose counts have
    // this order: of every pair of the counts after its context, and for
    // every context the share left to the symbols not seen after it.
    //
    // They are the smoothed ones but for the one-symbol contexts, which
    // leave the symbols they were never followed by only about the
    // Good-Turing chance of a new one (what followed them once, over all
    // that followed them plus two, so that a handful of examples does not
    // give new pairs the most), and only to symbols seen after some symbol;
    // the start, and a symbol seen only first, leave none. A pattern of the examples, such as capitals only
    // first, or letters that alternate, thus holds in nearly every nick,
    // while a short list, whose pairs are mostly seen once, still mixes
    // them into new ones.
    void pairProbabilities(std::vector<float>& pairs, std::vector<float>& rest, StopCheck stop = {}) const;
    // Whether a nick may draw `symbol` after the one-symbol context when it
    // was never seen there.
    bool drawnAfterOne(const LikeCounts::Context& context, std::uint8_t symbol) const;

private:
    // A context's figures as the smoothing counts them.
    struct Figures {
        std::uint32_t raw = 0;
        std::uint32_t adjusted = 0;
        std::uint32_t pairs = 0;
    };
    Figures figuresOf(std::size_t context) const;
    std::uint32_t rawOf(std::size_t pair) const;
    std::uint32_t adjustedOf(const LikeCounts::Context& context, std::size_t pair) const;
    void estimateDiscounts(const std::array<LikeCounts::Singletons, LikeCounts::MaxOrder + 1>& singletons);

    const LikeCounts& counts_;
    int fold_ = -1;
    std::vector<Figures> figures_;  // by context, without the fold
    int order_;
    int symbols_;  // the alphabet and the end
    double uniform_;
    std::uint32_t rootAdjusted_;                               // the sum of the empty context's adjusted counts
    std::array<bool, 256> middle_{};                           // the symbols seen after a symbol
    std::array<double, LikeCounts::MaxOrder + 1> raw_{};       // the discounts at the highest order
    std::array<double, LikeCounts::MaxOrder + 1> adjusted_{};  // and below it
};

}  // namespace gen
