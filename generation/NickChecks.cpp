#include "generation/NickChecks.h"

#include <algorithm>

#include "generation/Pronounce.h"
#include "generation/Script.h"
#include "generation/Spelling.h"

namespace gen {
namespace {

constexpr std::int64_t MaxReserve = 50'000'000;

// A check's cause of rejection and what to change for it, by mode.
struct CheckCause {
    StopCause cause;
    std::uint64_t NickChecks::Rejections::*count;
    StopAdvice letters;
    StopAdvice pieces;
    StopAdvice like;
};

using R = NickChecks::Rejections;
using A = StopAdvice;
constexpr CheckCause CheckCauses[] = {
    {StopCause::Taken, &R::taken, A::FewerTaken, A::FewerTaken, A::FewerTaken},
    {StopCause::Repeats, &R::repeats, A::FewerRepeats, A::FewerRepeats, A::FewerRepeats},
    {StopCause::Length, &R::length, A::WiderLengths, A::WiderLengths, A::WiderLengthsOrOrder},
    {StopCause::MixedScripts, &R::mixedScripts, A::OneScriptMoreOften, A::OneScriptMoreOften, A::OneScriptMoreOften},
    {StopCause::Spelling, &R::spelling, A::SpellingPattern, A::SpellingPieces, A::SpellingOrder},
    {StopCause::Unpronounceable, &R::pronounceable, A::SayablePattern, A::SayablePieces, A::SayableOrder},
};

}  // namespace

void NickChecks::startRun(std::int64_t count)
{
    made_.clear();
    rejections_ = {};
    drawn_ = Drawn::Freely;
    // Growing the table on the way costs more than the run's own work; a
    // huge count gets its room step by step, as far as memory goes.
    if (unique)
        made_.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, MaxReserve)), stop_);
}

std::vector<StopReason> NickChecks::stopReasons(Mode mode, const Rejections& r)
{
    std::vector<StopReason> reasons;
    for (const CheckCause& c : CheckCauses) {
        const StopAdvice advice = mode == Mode::Letters ? c.letters : mode == Mode::Pieces ? c.pieces : c.like;
        reasons.push_back({c.cause, r.*c.count, advice});
    }
    return reasons;
}

bool NickChecks::accept(std::string_view candidate)
{
    if (singleScript && mixesScripts(candidate)) {
        ++rejections_.mixedScripts;
        return false;
    }
    if (russianSpelling && !keepsRussianSpelling(candidate)) {
        ++rejections_.spelling;
        return false;
    }
    if (pronounceable && drawn_ != Drawn::Sayable && (drawn_ == Drawn::NoneSayable || !isPronounceable(candidate))) {
        ++rejections_.pronounceable;
        return false;
    }
    if (!taken.empty() && taken.contains(candidate)) {
        ++rejections_.taken;
        return false;
    }
    // Last, so that only a nick that is really made is remembered.
    if (unique && !made_.insert(candidate)) {
        ++rejections_.repeats;
        return false;
    }
    return true;
}

}  // namespace gen
