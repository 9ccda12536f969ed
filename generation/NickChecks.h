#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "generation/NickSet.h"
#include "generation/RunSettings.h"
#include "generation/StopReason.h"
#include "generation/TakenNames.h"

namespace gen {

// Checks on whole candidates that the command-line tool and the page can ask
// for and the window never does: a length, one alphabet per nick, Russian
// spelling, pronounceable letters, names already taken, no nick twice in a
// run, each as its CheckSettings asks. A candidate they refuse is rejected as
// a rule would reject it, so the run's attempt limit applies to them too.
class NickChecks : public CheckSettings {
public:
    struct Rejections {
        std::uint64_t length = 0;
        std::uint64_t mixedScripts = 0;
        std::uint64_t spelling = 0;
        std::uint64_t pronounceable = 0;
        std::uint64_t taken = 0;
        std::uint64_t repeats = 0;
    };

    // The names already taken, read from excludePaths by the program that
    // owns the checks, so that it can word their errors.
    TakenNames taken;

    // Forgets the nicks of an earlier run and the figures, and makes room
    // for the nicks of a run of `count` when unique is on, asking the stop
    // check while it does.
    void startRun(std::int64_t count);
    void setStopCheck(StopCheck stop) { stop_ = stop; }
    // Letter mode, for the rest of the run: the letters were drawn from the
    // pronounceable nicks of the pattern alone and need no judging, or
    // (anySayable false) the pattern has none and every candidate fails.
    void judgedByTheDraw(bool anySayable) { drawn_ = anySayable ? Drawn::Sayable : Drawn::NoneSayable; }
    // The length alone, which the run asks before the rules.
    bool fitsLength(std::string_view candidate)
    {
        // A run in the style of examples keeps its own bounds; these are the
        // same or wider.
        const auto length = static_cast<int>(candidate.size());
        if ((!minLength || length >= *minLength) && (!maxLength || length <= *maxLength))
            return true;
        ++rejections_.length;
        return false;
    }
    // True when the candidate passes every other check that is on. With
    // unique on, a candidate that passes is remembered as made.
    bool accept(std::string_view candidate);

    const Rejections& rejections() const { return rejections_; }
    // The causes of the rejections counted in `r`, in the order a stop names
    // them, each with its advice for a run in `mode`.
    static std::vector<StopReason> stopReasons(Mode mode, const Rejections& r);
    const NickSet& made() const { return made_; }

private:
    NickSet made_;
    Rejections rejections_;
    StopCheck stop_;
    enum class Drawn { Freely, Sayable, NoneSayable };
    Drawn drawn_ = Drawn::Freely;
};

}  // namespace gen
