#pragma once

#include <cstdint>

namespace gen {

// What rejected the candidates of a run stopped at its attempt limit: the
// run's own tests, or a check on whole nicks (NickChecks::stopReasons).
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

}  // namespace gen
