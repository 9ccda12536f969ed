#pragma once

#include <cstdint>
#include <optional>

#include "generation/BigCount.h"
#include "generation/NickSpace.h"
#include "generation/RunHost.h"
#include "generation/RunSettings.h"
#include "generation/RunSpace.h"
#include "generation/StopCheck.h"

namespace gen {

// What the letter or piece settings on a host can make, as the tool's
// --stats and the page's figures show it.
struct RunFigures {
    NickSpace space;
    // Letter mode with Russian spelling: how many nicks keep to it, counted
    // among those in one alphabet when spellingInOneScript.
    std::optional<BigCount> spelled;
    bool spellingInOneScript = false;
    // With pronounceable nicks asked: in letter mode how many are, passing
    // the other checks above too (exact); in piece mode the share of them
    // among SayableSample nicks drawn (an estimate).
    std::optional<BigCount> sayable;
    std::optional<double> sayableShare;
    // Letter mode: the figures below are of the nicks left by the checks
    // above (every one as likely as any other), not of the pattern alone.
    bool sayableCounted = false;
    static constexpr int SayableSample = 20000;
    // Repeats expected among `count` nicks.
    Repeats repeats;
    // Which checks the figures leave out, beside the rules and taken names.
    bool spellingLeftOut = false;  // Russian spelling outside letter mode
    bool lengthsLeftOut = false;   // lengths outside letter mode
};

RunFigures runFigures(RunHost& host, std::int64_t count, const CheckSettings& checks, StopCheck stop = {});

}  // namespace gen
