#pragma once

#include <algorithm>
#include <optional>

#include "generation/like/LikeExamples.h"

namespace gen {

// The lengths of a run in the style of examples, in one place:
//   - the range a run accepts (likeLengths, below);
//   - how often a candidate of each length is kept, so that the nicks'
//     lengths follow the examples' (LikeRun::shapeLengths);
//   - the tables that draw those lengths as often as keeping them would
//     leave them (LikeModel::weighLengths);
//   - the run's check of a candidate's length (LikeRun::keepsLength).
// The first three are defined in LikeLengths.cpp.

struct LengthRange {
    int min = 1;
    int max = 1;
};

// The lengths a run in the style of examples accepts: those the user gave,
// and for one not given the examples' shortest or longest, moved so that the
// range stays in order with the one given.
inline LengthRange likeLengths(const LikeExamples& examples, std::optional<int> min, std::optional<int> max)
{
    const int shortest = static_cast<int>(examples.shortest());
    const int longest = static_cast<int>(examples.longest());
    LengthRange range;
    range.min = min.value_or(std::min(shortest, max.value_or(shortest)));
    range.max = max.value_or(std::max(longest, range.min));
    return range;
}

}  // namespace gen
