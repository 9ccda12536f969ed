#include "generation/like/LikeRun.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "generation/Random.h"

namespace gen {

LikeEstimate estimateNicks(const LikeRun& like, std::uint64_t sample, std::uint32_t seed, StopCheck stop)
{
    LikeEstimate estimate;
    estimate.sample = sample;
    if (sample == 0)
        return estimate;
    Lcg random(seed);
    std::unordered_set<std::string> seen;
    std::string nick;
    // Scores can reach 1e190; their squares need the wider exponent.
    long double sum = 0;
    long double squares = 0;
    for (std::uint64_t i = 0; i < sample; ++i) {
        stop.tick(LikeRun::CandidateWeight);
        nick.clear();
        const double p = like.model.makeWithProbability(random, nick, like.drawLimit());
        const auto length = static_cast<int>(nick.size());
        if (length < like.minLength || length > like.maxLength || !like.canKeep(nick.size()) || !like.keepsRuns(nick)
            || (!like.allowExamples && like.examples.contains(nick)))
            continue;
        ++estimate.passed;
        seen.insert(nick);
        const long double score = 1 / static_cast<long double>(p);
        sum += score;
        squares += score * score;
    }
    const long double n = static_cast<long double>(sample);
    const long double mean = sum / n;
    estimate.distinct = seen.size();
    estimate.nicks = static_cast<double>(mean);
    if (sample > 1) {
        const long double variance = (squares / n - mean * mean) * n / (n - 1);
        estimate.standardError = static_cast<double>(std::sqrt(std::max(variance, 0.0L) / n));
    }
    return estimate;
}

}  // namespace gen
