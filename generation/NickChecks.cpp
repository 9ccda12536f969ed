#include "NickChecks.h"

#include "Script.h"

namespace gen {

void NickChecks::startRun()
{
    made_.clear();
    rejections_ = {};
}

bool NickChecks::accept(std::string_view candidate)
{
    if (singleScript && mixesScripts(candidate)) {
        ++rejections_.mixedScripts;
        return false;
    }
    if (taken.contains(candidate)) {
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
