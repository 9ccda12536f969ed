/*
 * Keeps a progress value within its maximum and reports through the return value whether the
 * change matters to a view.
 */
#include "generation/GaugeModel.h"

#include <algorithm>

namespace gen {

bool GaugeModel::setMax(std::int64_t max)
{
    max = std::max<std::int64_t>(max, 0);
    if (max == max_)
        return false;
    max_ = max;
    progress_ = std::min(progress_, max_);
    return true;
}

bool GaugeModel::setProgress(std::int64_t progress)
{
    progress = std::clamp<std::int64_t>(progress, 0, max_);
    if (progress == progress_)
        return false;
    const int before = percent();
    progress_ = progress;
    // With a maximum of 1000, moving from 10 to 19 is stored but stays at 1 percent, giving false.
    return percent() != before;
}

int GaugeModel::percent() const { return max_ == 0 ? 0 : static_cast<int>(progress_ * 100 / max_); }

}  // namespace gen
