#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gen {

// Long preparation steps (reading files, building a model, working out the
// figures of a run) ask it every so often whether the program is to stop. A
// program that can be interrupted gives one that throws its own exception;
// the default never stops.
class StopCheck {
public:
    StopCheck() = default;
    explicit StopCheck(void (*poll)()) : poll_(poll) {}

    // Asks now.
    void operator()() const
    {
        if (poll_)
            poll_();
    }

    // Asks once every Every calls: cheap enough for a loop over small items.
    // An item that costs as much as `weight` small ones counts as many.
    void tick(std::uint32_t weight = 1)
    {
        if (poll_ && (ticks_ += weight) >= Every) {
            ticks_ = 0;
            poll_();
        }
    }

    static constexpr std::uint32_t Every = 4096;

private:
    void (*poll_)() = nullptr;
    std::uint32_t ticks_ = 0;
};

// Makes `table` `size` copies of `value`, a megabyte at a time, asking `stop`
// in between: the first touch of a large table's memory takes a while.
template <typename T> void fillAsking(std::vector<T>& table, std::size_t size, const T& value, StopCheck& stop)
{
    constexpr std::size_t stretch = std::max<std::size_t>(1, (std::size_t{1} << 20) / sizeof(T));
    table.clear();
    table.reserve(size);
    while (table.size() < size) {
        stop();
        table.resize(std::min(size, table.size() + stretch), value);
    }
}

}  // namespace gen
