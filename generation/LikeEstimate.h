#pragma once

#include <cstdint>

#include "generation/LikeRun.h"
#include "generation/StopCheck.h"

namespace gen {

// How many distinct nicks a run in the style of examples can make, estimated
// from a sample of candidates.
struct LikeEstimate {
    std::uint64_t sample = 0;    // candidates drawn
    std::uint64_t passed = 0;    // of them, those of an allowed length that are new
    std::uint64_t distinct = 0;  // distinct among those
    double nicks = 0;            // the estimate
    double standardError = 0;
};

// Each candidate x that passes the length and example checks scores 1/p(x),
// p(x) being the chance of drawing it; the others score 0. The mean score
// over the sample has the number of distinct passing nicks as its expected
// value, since every such nick contributes p(x) * 1/p(x) = 1. Rare nicks
// weigh much, so the standard error goes with it. Asks `stop` every so
// often, which may throw.
LikeEstimate estimateNicks(const LikeRun& like, std::uint64_t sample, std::uint32_t seed, StopCheck stop = {});

}  // namespace gen
