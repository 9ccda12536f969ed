/*
 * Works out how many nicks the settings can make, and from that decides before a run whether the
 * requested checks can be met. The shortfall check counts the plain space first, then narrows it
 * by alphabet, pronounceability and spelling, returning at the first of these that leaves nothing.
 * Only after them is the number left compared with the count asked for.
 */
#include "generation/RunSpace.h"

#include <optional>

#include "generation/LetterPlan.h"
#include "generation/Pronounce.h"
#include "generation/RunHost.h"
#include "generation/Spelling.h"

namespace gen {

NickSpace runSpace(RunHost& host, bool chances, StopCheck stop)
{
    if (host.mode() == Mode::Letters)
        return letterSpace(LetterPlan(host.letterField(), host.nickShape()), chances, stop);
    return pieceSpace(host.piecesFile(), host.piecesPerNick(), host.nickShape().separator, chances, stop);
}

ChecksShortfall checksShortfall(RunHost& host, const CheckSettings& checks, StopCheck stop)
{
    ChecksShortfall shortfall;
    const Mode mode = host.mode();
    const bool spelling = checks.russianSpelling && mode == Mode::Letters;
    const bool sayable = checks.pronounceable && mode == Mode::Letters;
    if (mode == Mode::Like || !(checks.unique || checks.singleScript || spelling || sayable))
        return shortfall;
    const NickSpace space = runSpace(host, false, stop);
    // True only if the space carries a one-alphabet count, which guards the later dereferences of
    // it.
    const bool oneScript = checks.singleScript && space.oneScript;
    if (oneScript && space.oneScript->compare(0) == 0) {
        shortfall.kind = ChecksShortfall::Kind::MixedOnly;
        return shortfall;
    }
    std::optional<BigCount> said;
    if (sayable) {
        // The full number is needed only for the comparison with the count of unique nicks;
        // otherwise it is enough to know whether one such nick exists.
        const LetterPlan plan(host.letterField(), host.nickShape());
        if (checks.unique)
            said = sayableNicks(plan, spelling, oneScript, stop);
        if (said ? said->compare(0) == 0 : !anySayable(plan, spelling, oneScript, stop)) {
            shortfall.kind = ChecksShortfall::Kind::Unsayable;
            shortfall.oneScript = oneScript;
            shortfall.spelled = spelling;
            return shortfall;
        }
    }
    std::optional<BigCount> spelled;
    if (spelling) {
        spelled = spelledNicks(LetterPlan(host.letterField(), host.nickShape()), oneScript);
        if (spelled->compare(0) == 0) {
            shortfall.kind = ChecksShortfall::Kind::Unspellable;
            shortfall.oneScript = oneScript;
            return shortfall;
        }
    }
    // The narrowest figure worked out is used: said already takes in spelling and alphabet,
    // spelled takes in alphabet. If it is 40, a count of 50 falls short and a count of 40 does
    // not.
    const BigCount& most = said ? *said : spelled ? *spelled : oneScript ? *space.oneScript : space.distinct;
    if (!checks.unique || most.compare(static_cast<std::uint64_t>(host.count())) >= 0)
        return shortfall;
    shortfall.kind = ChecksShortfall::Kind::TooFew;
    shortfall.most = most;
    shortfall.oneScript = oneScript;
    shortfall.spelled = spelled.has_value();
    shortfall.sayable = said.has_value();
    shortfall.exact = said || spelled || oneScript || space.distinctExact;
    return shortfall;
}

}  // namespace gen
