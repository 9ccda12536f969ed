#pragma once

#include <cstdint>

#include "generation/BigCount.h"
#include "generation/NickSpace.h"
#include "generation/StopCheck.h"

namespace gen {

class RunHost;

// What the host's settings can make before rules and checks: the letter
// field with its shape in letter mode, the pieces file in piece mode. Without
// chances only the counts are worked out, which is quick for any pattern.
NickSpace runSpace(RunHost& host, bool chances, StopCheck stop = {});

// Why unique nicks or one alphabet per nick cannot work with what the
// settings can make; a run with such a shortfall is refused before it starts.
struct ChecksShortfall {
    enum class Kind {
        None,
        MixedOnly,  // one alphabet asked, and every nick mixes Latin and Russian
        TooFew,     // unique nicks asked, and fewer distinct nicks than the count
    };
    Kind kind = Kind::None;
    BigCount most;           // TooFew: how many distinct nicks there are
    bool oneScript = false;  // TooFew: counted among those in one alphabet
    bool exact = true;       // TooFew: else `most` is an upper bound

    explicit operator bool() const { return kind != Kind::None; }
};

ChecksShortfall checksShortfall(bool unique, bool singleScript, std::int64_t count, const NickSpace& space);

}  // namespace gen
