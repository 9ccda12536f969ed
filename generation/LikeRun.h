#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "generation/LikeExamples.h"
#include "generation/LikeModel.h"
#include "generation/LikeOrder.h"
#include "generation/RunSettings.h"
#include "generation/StopCheck.h"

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

    LikeModel model;
    ExampleSet examples;
    // Filled when the order was chosen, or scoring was asked for.
    LikeOrderScores scores;
    // How many examples have each length.
    std::array<std::uint64_t, LikeExamples::MaxLength + 1> exampleLengths{};
    int minLength = 1;
    int maxLength = static_cast<int>(LikeExamples::MaxLength);
    bool allowExamples = false;

    // Builds the model of the given order, or of the order that scores best
    // on held-out examples for AutoOrder; scores the orders too when asked.
    // Throws std::length_error as LikeModel::build does; asks `stop` every
    // so often, which may throw.
    void build(const LikeExamples& from, int order, StopCheck stop = {}, bool scoreOrders = false);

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
    bool keeps(std::size_t length, std::uint32_t draw) const { return draw < keep_[std::min(length, keep_.size() - 1)]; }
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

}  // namespace gen
