#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "generation/RunSettings.h"
#include "generation/StopCheck.h"
#include "generation/like/LikeClusters.h"
#include "generation/like/LikeExamples.h"
#include "generation/like/LikeModel.h"
#include "generation/like/LikeOrder.h"

// Nicks in the style of examples, the stages in the order a run goes
// through them; this header is all a program needs of them.
//   1. Reading: LikeExamples (LikeExamples.h) keeps the usable lines of the
//      example files.
//   2. The alphabet and the counts: LikeAlphabet and LikeCounts
//      (LikeCounts.h) count what follows every context, in one sort of the
//      examples' positions.
//   3. The order: LikeOrderScores (LikeOrder.h) scores orders 1 to 6 on
//      held-out folds, when the examples are to choose it.
//   4. Smoothing: LikeSmoothing (LikeSmoothing.h) turns the counts into
//      interpolated Kneser-Ney probabilities.
//   5. Memory: LikeModel::build (LikeModel.h) estimates what the layout will
//      hold and refuses a model that will not fit (LikeMemory).
//   6. The layout: LikeModel lays the probabilities out as alias tables.
//   7. The lengths: LikeLengths.h (the range, their shaping and the tables
//      weighted by length).
//   8. The examples themselves: ExampleSet (LikeExamples.h), so that a run
//      can leave them out, and their longest runs of consonants and of
//      vowels (LikeClusters.h), which the model's draws after a back-off
//      (LikeModel::limitRuns) and the run's check of a candidate keep to.
//   9. The run: Run.cpp draws candidates side by side and keeps those whose
//      length, runs of letters and novelty LikeRun accepts; estimateNicks (LikeEstimate.cpp)
//      gives --stats its figure.
// prepareLikeRun, below, takes a run through stages 2 to 8.

namespace gen {

// What a run in the style of examples needs: the model it draws from and the
// checks its candidates must pass before the rules.
struct LikeRun {
    // The order asked for when the examples are to choose it.
    static constexpr int AutoOrder = ExampleSettings::AutoOrder;
    // The order of a model from fewer examples than the folds of a choice.
    static constexpr int FewExamplesOrder = 2;
    // A length's share of candidates kept is a draw below this.
    static constexpr std::uint32_t KeepScale = 1u << 16;
    // What drawing a candidate costs a stop check, in small steps.
    static constexpr std::uint32_t CandidateWeight = 32;

    LikeModel model;
    ExampleSet examples;
    // Filled when the order was chosen, or scoring was asked for.
    LikeOrderScores scores;
    // How many examples have each length.
    std::array<std::uint64_t, LikeExamples::MaxLength + 1> exampleLengths{};
    // The longest runs of consonants and of vowels of any example: a
    // candidate with a longer one is drawn again, since the model, mixing
    // the ends of one context with the starts of another, can join runs
    // into clusters no example has.
    LetterRuns longestRuns;
    int minLength = 1;
    int maxLength = static_cast<int>(LikeExamples::MaxLength);
    bool allowExamples = false;

    // Builds the model of the given order, or of the order that scores best
    // on held-out examples for AutoOrder; scores the orders too when asked.
    // Throws std::length_error as LikeModel::build does; asks `stop` every
    // so often, which may throw. A model that would take more than
    // memoryLimit bytes (unset: the machine's memory, asked at the build),
    // or that runs out of memory, is refused: nothing is built, and what it
    // would need is returned.
    LikeMemory build(const LikeExamples& from, int order, StopCheck stop = {}, bool scoreOrders = false);
    std::optional<std::uint64_t> memoryLimit;

    // With the bounds and allowExamples set: how often to keep a candidate
    // of each length so that the nicks' lengths follow the examples'. The
    // model's own lengths are measured on a sample of candidates, and a
    // length it makes too often is kept less often, just enough to bring
    // the two histograms within a total-variation distance of
    // LengthTolerance. A length no example has counts as half an example.
    //
    // Unless the model is too large for it (weightedColumns), it then gets
    // tables weighted by those shares (LikeModel::weighLengths), which draw
    // the kept lengths as often as keeping them would leave them, so that
    // no candidate is drawn only to be thrown away for its length.
    void shapeLengths(StopCheck stop = {});
    std::size_t weightedColumns = LikeModel::MaxWeightedColumns;
    // Above the distance that sampling alone leaves between two histograms
    // of this many candidates, so that noise costs no rejections.
    static constexpr double LengthTolerance = 0.03;
    static constexpr std::uint32_t LengthSample = 50000;

    // Whether a candidate of this length is kept, for a draw below KeepScale.
    bool keeps(std::size_t length, std::uint32_t draw) const
    {
        return draw < keep_[std::min(length, keep_.size() - 1)];
    }
    // The run's check of a candidate's length: within the bounds, and kept.
    bool keepsLength(std::size_t length, std::uint32_t draw) const
    {
        const auto l = static_cast<int>(length);
        return l >= minLength && l <= maxLength && keeps(length, draw);
    }
    bool keepsRuns(std::string_view candidate) const { return longestRuns.hold(candidate); }
    bool canKeep(std::size_t length) const { return length < keep_.size() && keep_[length] > 0; }

    // How many characters to draw at most: a nick longer than maxLength is
    // rejected whatever follows, so drawing stops one character past it.
    std::size_t drawLimit() const
    {
        return static_cast<std::size_t>(std::min(maxLength + 1, static_cast<int>(LikeExamples::MaxLength)));
    }

private:
    std::array<std::uint32_t, LikeExamples::MaxLength + 1> keep_ = [] {
        std::array<std::uint32_t, LikeExamples::MaxLength + 1> all{};
        all.fill(KeepScale);
        return all;
    }();
};

// Makes `run` ready for a run: the model of the examples in the order the
// settings ask (settings.like), the lengths it accepts (settings.checks: the
// examples' shortest and longest where not given) and their shaping. With
// scoreOrders the orders are scored even when one is given. Throws and asks
// `stop` as LikeRun::build does; a model refused for its memory leaves the
// run without one.
LikeMemory prepareLikeRun(const LikeExamples& examples, const RunSettings& settings, LikeRun& run, StopCheck stop = {},
                          bool scoreOrders = false);

// How many distinct nicks a run in the style of examples can make, estimated
// from a sample of candidates.
struct LikeEstimate {
    std::uint64_t sample = 0;    // candidates drawn
    std::uint64_t passed = 0;    // of them, those of an allowed length that are new
    std::uint64_t distinct = 0;  // distinct among those
    double nicks = 0;            // the estimate
    double standardError = 0;
    // When asked: the same for the pronounceable nicks among them.
    std::optional<double> sayableNicks;
    double sayableError = 0;
};

// Each candidate x that passes the length and example checks scores 1/p(x),
// p(x) being the chance of drawing it; the others score 0. The mean score
// over the sample has the number of distinct passing nicks as its expected
// value, since every such nick contributes p(x) * 1/p(x) = 1. Rare nicks
// weigh much, so the standard error goes with it. With `pronounceable`, the
// scores of the pronounceable nicks alone estimate how many of them there
// are. Asks `stop` every so often, which may throw.
LikeEstimate estimateNicks(const LikeRun& like, std::uint64_t sample, std::uint32_t seed, StopCheck stop = {},
                           bool pronounceable = false);

}  // namespace gen
