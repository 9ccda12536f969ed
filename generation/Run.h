#pragma once

#include <cstdint>
#include <string_view>

#include "generation/Random.h"
#include "generation/RunHost.h"

namespace gen {

inline constexpr std::uint16_t LetterAttemptLimit = 65534;
inline constexpr std::uint16_t PieceAttemptLimit = 10000;
inline constexpr std::uint16_t LikeAttemptLimit = 65534;

enum class RunOutcome {
    NotStarted,    // stopped by a check (piece mode's own ones come after reseeding)
    Completed,     // every nick made
    AttemptLimit,  // stopped at the attempt limit; the nicks made stay
};

// Figures of one run, kept up to date while it goes, so that they are right
// even when the run ends with an exception.
struct RunStats {
    RunOutcome outcome = RunOutcome::NotStarted;
    std::uint32_t seed = 0;
    std::uint64_t candidates = 0;
    std::uint64_t rejected = 0;
    std::uint64_t made = 0;
    // Of the rejected, those the rule files rejected; those of a run in the
    // style of examples that were too short or too long, those with a run of
    // consonants or vowels longer than any example's, and those equal to an
    // example. NickChecks counts what its checks rejected.
    std::uint64_t rejectedRules = 0;
    std::uint64_t rejectedLength = 0;
    std::uint64_t rejectedClusters = 0;
    std::uint64_t rejectedExamples = 0;
};

// The acceptance test: everything passes while rules are off.
bool checkNik(RunHost& host, std::string_view candidate);

// One press of the generate button: the checks in order, reseeding, building
// and offering candidates, appending, the gauge and the final selection.
// Throws AppError for failures the system detects; what was done stays done.
void generate(RunHost& host, RandomSource& random, Clock& clock, RunStats& stats);

}  // namespace gen
