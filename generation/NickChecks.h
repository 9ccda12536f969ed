#pragma once

#include <cstdint>
#include <string_view>

#include "generation/NickSet.h"
#include "generation/TakenNames.h"

namespace gen {

// Checks on whole candidates that the command-line tool can ask for and the
// window never does: one alphabet per nick, names already taken, no nick
// twice in a run. A candidate they refuse is rejected as a rule would
// reject it, so the run's attempt limit applies to them too.
class NickChecks {
public:
    struct Rejections {
        std::uint64_t mixedScripts = 0;
        std::uint64_t taken = 0;
        std::uint64_t repeats = 0;
    };

    bool singleScript = false;
    bool unique = false;
    TakenNames taken;

    // Forgets the nicks of an earlier run and the figures, and makes room
    // for the nicks of a run of `count` when unique is on, asking the stop
    // check while it does.
    void startRun(std::int64_t count);
    void setStopCheck(StopCheck stop) { stop_ = stop; }
    // True when the candidate passes every check that is on. With unique on,
    // a candidate that passes is remembered as made.
    bool accept(std::string_view candidate);

    const Rejections& rejections() const { return rejections_; }
    const NickSet& made() const { return made_; }

private:
    NickSet made_;
    Rejections rejections_;
    StopCheck stop_;
};

}  // namespace gen
