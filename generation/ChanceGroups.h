#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "generation/StopCheck.h"

namespace gen {

// Nicks whose chances lie between low and high (equal where the chance is
// known), and the chance that a nick drawn is one of them.
struct ChanceGroup {
    long double low = 0;
    long double high = 0;
    long double share = 0;
};

// The nicks of independent draws (the letters of a pattern, the lines of a
// pieces file) grouped by chance, one draw after another. The groups stay
// exact, one chance each, while there are at most GroupBudget of them and a
// draw pairs at most PairBudget groups with its outcomes; beyond, nicks of
// near chances share one of at most BandCount groups, which keeps the range
// of its chances, so that the figures worked out from them are bounds. Time
// and memory per draw are bounded by these numbers, whatever the draws.
class ChanceProduct {
public:
    static constexpr std::size_t GroupBudget = std::size_t{1} << 14;
    static constexpr std::size_t PairBudget = std::size_t{1} << 18;
    static constexpr std::size_t BandCount = 4096;
    static constexpr std::size_t DrawBandCount = 256;  // of one draw, once banded

    explicit ChanceProduct(StopCheck stop = {}) : stop_(stop) {}

    // Adds a draw, given as the chances of its outcomes: low == high, and
    // share the chance of all the outcomes of that chance. Outcomes of one
    // chance may come as one group or several.
    void times(std::vector<ChanceGroup> draw);

    // Sorted by chance; the draws' shares multiply to 1 in all.
    const std::vector<ChanceGroup>& groups() const { return groups_; }
    bool exact() const { return exact_; }

private:
    std::vector<ChanceGroup> groups_{{1, 1, 1}};
    bool exact_ = true;
    StopCheck stop_;
};

// Sorts groups of known chances (low == high) by chance and joins those whose
// chances differ only by rounding.
void joinEqualChances(std::vector<ChanceGroup>& groups);

// The expected number of nicks among `count` that equal an earlier nick of
// the same run: exact (low == high) when every group's chance is, otherwise
// bounds. `squares` is the sum of the squared chances of all the nicks, which
// tightens the bounds where most nicks are unlikely.
struct Repeats {
    long double low = 0;
    long double high = 0;
};
Repeats expectedRepeats(const std::vector<ChanceGroup>& groups, long double squares, std::int64_t count);

}  // namespace gen
