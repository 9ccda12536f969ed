/*
 * Estimates how many different nicks a run can give by drawing a sample from the model. Each draw
 * that passes the run's conditions scores one over its probability, and a refused draw scores
 * nothing. The mean over all draws is the estimate, and the spread of the scores gives its error.
 */
#include "generation/like/LikeRun.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "generation/Pronounce.h"
#include "generation/Random.h"

namespace gen {

namespace {

// The mean of scores and its standard error. Scores can reach 1e190; their
// squares need the wider exponent.
struct Scores {
    long double sum = 0;
    long double squares = 0;

    void add(long double score)
    {
        sum += score;
        squares += score * score;
    }
    // Divides by the draws, not by the scores added, so a refused draw counts as 0.
    double mean(std::uint64_t sample) const { return static_cast<double>(sum / static_cast<long double>(sample)); }
    double standardError(std::uint64_t sample) const
    {
        if (sample < 2)
            return 0;
        const long double n = static_cast<long double>(sample);
        const long double mean = sum / n;
        // The factor n / (n - 1) corrects for using the sample's own mean: one score of 4 in 2
        // draws gives variance (8 - 4) * 2 = 8 and error 2.
        const long double variance = (squares / n - mean * mean) * n / (n - 1);
        // Rounding can leave the variance just below 0, whose root would be NaN.
        return static_cast<double>(std::sqrt(std::max(variance, 0.0L) / n));
    }
};

}  // namespace

LikeEstimate estimateNicks(const LikeRun& like, std::uint64_t sample, std::uint32_t seed, StopCheck stop,
                           bool pronounceable)
{
    LikeEstimate estimate;
    estimate.sample = sample;
    if (sample == 0)
        return estimate;
    Lcg random(seed);
    std::unordered_set<std::string> seen;
    std::string nick;
    Scores all;
    Scores sayable;
    for (std::uint64_t i = 0; i < sample; ++i) {
        stop.tick(LikeRun::CandidateWeight);
        // The model appends to the nick.
        nick.clear();
        const double p = like.model.makeWithProbability(random, nick, like.drawLimit());
        const auto length = static_cast<int>(nick.size());
        if (length < like.minLength || length > like.maxLength || !like.canKeep(nick.size()) || !like.keepsRuns(nick)
            || (!like.allowExamples && like.examples.contains(nick)))
            continue;
        ++estimate.passed;
        seen.insert(nick);
        // A nick of probability p adds p * (1 / p) = 1 to the expected score, so the mean counts
        // nicks.
        const long double score = 1 / static_cast<long double>(p);
        all.add(score);
        if (pronounceable && isPronounceable(nick))
            sayable.add(score);
    }
    estimate.distinct = seen.size();
    estimate.nicks = all.mean(sample);
    estimate.standardError = all.standardError(sample);
    if (pronounceable) {
        estimate.sayableNicks = sayable.mean(sample);
        estimate.sayableError = sayable.standardError(sample);
    }
    return estimate;
}

}  // namespace gen
