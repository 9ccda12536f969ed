#pragma once

#include <cstdint>

#include "generation/CachedFile.h"

// A monotonic clock that moves only when told to.
class ManualClock final : public gen::MonotonicClock {
public:
    std::int64_t nowNs() override { return now_; }
    void advance(std::int64_t ns) { now_ += ns; }
    // Past the interval between two looks at a file.
    void passInterval() { advance(gen::CachedFile::CheckIntervalNs); }

private:
    std::int64_t now_ = 1'000'000'000;
};
