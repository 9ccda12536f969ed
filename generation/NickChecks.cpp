#include "generation/NickChecks.h"

#include <algorithm>

#include "generation/Pronounce.h"
#include "generation/Script.h"
#include "generation/Spelling.h"

namespace gen {
namespace {

constexpr std::int64_t MaxReserve = 50'000'000;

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
