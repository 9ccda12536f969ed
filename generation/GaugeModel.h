#pragma once

#include <cstdint>

namespace gen {

// The progress gauge's numbers: a range 0..max with a progress clamped into
// it, shown as a whole percentage. The setters answer whether the picture
// changed, so that a view repaints only then.
class GaugeModel {
public:
    bool setMax(std::int64_t max);
    bool setProgress(std::int64_t progress);

    std::int64_t max() const { return max_; }
    std::int64_t progress() const { return progress_; }
    int percent() const;

private:
    std::int64_t max_ = 100;
    std::int64_t progress_ = 0;
};

}  // namespace gen
