#pragma once

#include <algorithm>
#include <optional>

#include "generation/LikeExamples.h"

namespace gen {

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
