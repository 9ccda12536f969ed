#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "generation/NickChecks.h"
#include "generation/Run.h"
#include "generation/RunSettings.h"

namespace gen {

// What rejected the candidates of a run stopped at its attempt limit.
enum class StopCause { Rules, Examples, Taken, Repeats, Length, MixedScripts, Spelling, Unpronounceable, Clusters };

// What to change for a cause; each program words it in its own language.
enum class StopAdvice {
    FewerRules,           // fewer or longer rule lines
    FewerRulesOrCase,     // the same, or rules that heed letter case
    AllowExamples,        // allow examples, a lower order, or more examples
    FewerTaken,           // settings that make more nicks, or fewer taken names
    FewerRepeats,         // a lower count, or settings that make more distinct nicks
    WiderLengths,         // a wider range of lengths
    WiderLengthsOrOrder,  // the same, or a lower order
    OneScriptMoreOften,   // settings that keep to one alphabet more often, or no such check
    SpellingPattern,      // consonants and vowels in turn, or no spelling check
    SpellingOrder,        // a higher order, or no spelling check
    SpellingPieces,       // pieces that keep to the spelling, or no spelling check
    SayablePattern,       // vowels between the consonants, or no pronounceable check
    SayableOrder,         // a higher order, or no pronounceable check
    SayablePieces,        // pieces that can be said, or no pronounceable check
    LongerRuns,           // more examples, or examples with longer runs of letters
};

struct StopReason {
    StopCause cause;
    std::uint64_t count;
    StopAdvice advice;
};

// At most this many causes are named, with their advice.
inline constexpr std::size_t StopReasonsNamed = 3;

// The causes that rejected candidates, the most common first (ties in the
// order of StopCause), at most StopReasonsNamed of them.
std::vector<StopReason> stopReasons(Mode mode, bool rulesIgnoreCase, const RunStats& stats,
                                    const NickChecks::Rejections& checks);

// How many candidates in a row a run of the mode tries before it stops.
std::uint16_t attemptLimit(Mode mode);

}  // namespace gen
