/*
 * Derives a run's seed from the system clock's time of day.
 */
#include "generation/Random.h"

#include <chrono>

namespace gen {

std::uint32_t SystemClock::seedNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceMidnight = now - floor<days>(now);
    // Below 86,400,000, so the cast loses nothing: 00:01:00.250 gives 60250.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(sinceMidnight).count());
}

}  // namespace gen
