#pragma once

#include <algorithm>
#include <cstddef>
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

    // Asks once every Every calls: cheap enough for a loop over small items
    // (a count down and a branch). An item that costs as much as `weight`
    // small ones counts as many.
    void tick(std::uint32_t weight = 1)
    {
        left_ -= static_cast<std::int64_t>(weight);
        if (left_ <= 0) [[unlikely]]
            askAfterTicks();
    }

    static constexpr std::uint32_t Every = 4096;

private:
    void askAfterTicks()
    {
        left_ = Every;
        (*this)();
    }

    void (*poll_)() = nullptr;
    std::int64_t left_ = Every;
};

// Calls each(i) for every i below n, asking `stop` before each Every of
// them: for the hottest loops, where even a tick per item shows.
template <typename Each> void forEachAsking(std::size_t n, StopCheck& stop, Each&& each)
{
    for (std::size_t first = 0; first < n; first += StopCheck::Every) {
        stop();
        const std::size_t end = std::min(n, first + StopCheck::Every);
        for (std::size_t i = first; i < end; ++i)
            each(i);
    }
}

// Makes `table` `size` value-initialised elements (zeros, for numbers), or
// `size` copies of `value`, a megabyte at a time, asking `stop` in between:
// the first touch of a large table's memory takes a while. Zeros are written
// as fast as memory takes them; another value, element by element.
template <typename T, typename... Value>
requires(sizeof...(Value) <= 1) void fillAsking(std::vector<T>& table, std::size_t size, StopCheck& stop,
                                                const Value&... value)
{
    constexpr std::size_t stretch = std::max<std::size_t>(1, (std::size_t{1} << 20) / sizeof(T));
    table.clear();
    table.reserve(size);
    while (table.size() < size) {
        stop();
        table.resize(std::min(size, table.size() + stretch), value...);
    }
}

}  // namespace gen
