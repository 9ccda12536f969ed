#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "generation/NickChecks.h"
#include "generation/Run.h"
#include "generation/RunSettings.h"
#include "generation/StopReason.h"

namespace gen {

// At most this many causes are named, with their advice.
inline constexpr std::size_t StopReasonsNamed = 3;

// The causes that rejected candidates, the most common first (ties in the
// order of StopCause), at most StopReasonsNamed of them.
std::vector<StopReason> stopReasons(Mode mode, bool rulesIgnoreCase, const RunStats& stats,
                                    const NickChecks::Rejections& checks);

// How many candidates in a row a run of the mode tries before it stops.
std::uint16_t attemptLimit(Mode mode);

}  // namespace gen
