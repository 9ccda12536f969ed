#include "generation/RunSpace.h"

#include "generation/LetterPlan.h"
#include "generation/RunHost.h"

namespace gen {

NickSpace runSpace(RunHost& host, bool chances, StopCheck stop)
{
    if (host.mode() == Mode::Letters)
        return letterSpace(LetterPlan(host.letterField(), host.nickShape()), chances, stop);
    return pieceSpace(host.piecesFile(), host.piecesPerNick(), host.nickShape().separator, chances, stop);
}

ChecksShortfall checksShortfall(bool unique, bool singleScript, std::int64_t count, const NickSpace& space)
{
    ChecksShortfall shortfall;
    const bool oneScript = singleScript && space.oneScript;
    if (oneScript && space.oneScript->compare(0) == 0) {
        shortfall.kind = ChecksShortfall::Kind::MixedOnly;
        return shortfall;
    }
    const BigCount& most = oneScript ? *space.oneScript : space.distinct;
    if (!unique || most.compare(static_cast<std::uint64_t>(count)) >= 0)
        return shortfall;
    shortfall.kind = ChecksShortfall::Kind::TooFew;
    shortfall.most = most;
    shortfall.oneScript = oneScript;
    shortfall.exact = oneScript || space.distinctExact;
    return shortfall;
}

}  // namespace gen
