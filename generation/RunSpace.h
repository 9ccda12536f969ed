#pragma once

#include <cstdint>

#include "generation/BigCount.h"
#include "generation/NickSpace.h"
#include "generation/RunSettings.h"
#include "generation/StopCheck.h"

namespace gen {

class RunHost;

// What the host's settings can make before rules and checks: the letter
// field with its shape in letter mode, the pieces file in piece mode. Without
// chances only the counts are worked out, which is quick for any pattern.
NickSpace runSpace(RunHost& host, bool chances, StopCheck stop = {});

// Why unique nicks, one alphabet per nick or Russian spelling cannot work
// with what the settings can make; a run with such a shortfall is refused
// before it starts.
struct ChecksShortfall {
    enum class Kind {
        None,
        MixedOnly,    // one alphabet asked, and every nick mixes Latin and Russian
        Unspellable,  // Russian spelling asked, and no nick keeps to it
        TooFew,       // unique nicks asked, and fewer distinct nicks than the count
        Unsayable,    // pronounceable nicks asked, and none passes them and the other checks
    };
    Kind kind = Kind::None;
    BigCount most;           // TooFew: how many distinct nicks there are
    bool oneScript = false;  // TooFew, Unspellable: counted among those in one alphabet
    bool spelled = false;    // TooFew: counted among those that keep to Russian spelling
    bool sayable = false;    // TooFew: counted among the pronounceable ones (and so the other checks)
    bool exact = true;       // TooFew: else `most` is an upper bound

    explicit operator bool() const { return kind != Kind::None; }
};

// Counts only, so quick for any pattern; nothing is refused in the style of
// examples, whose nicks cannot be counted. Throws AppError when the host's
// count cannot be read.
// Of `checks`, those whose outcome the settings can decide before a run
// starts: unique nicks and one alphabet in every mode, Russian spelling and
// pronounceable nicks in letter mode.
ChecksShortfall checksShortfall(RunHost& host, const CheckSettings& checks, StopCheck stop = {});

}  // namespace gen
