#pragma once

#include <algorithm>

#include "generation/LikeExamples.h"
#include "generation/LikeModel.h"

namespace gen {

// What a run in the style of examples needs: the model it draws from and the
// checks its candidates must pass before the rules.
struct LikeRun {
    LikeModel model;
    ExampleSet examples;
    int minLength = 1;
    int maxLength = static_cast<int>(LikeExamples::MaxLength);
    bool allowExamples = false;

    void build(const LikeExamples& from, int order)
    {
        model.build(from, order);
        examples.build(from);
    }

    // How many characters to draw at most: a nick longer than maxLength is
    // rejected whatever follows, so drawing stops one character past it.
    std::size_t drawLimit() const
    {
        return static_cast<std::size_t>(std::min(maxLength + 1, static_cast<int>(LikeExamples::MaxLength)));
    }
};

}  // namespace gen
