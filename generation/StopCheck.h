#pragma once

#include <cstdint>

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
    void tick()
    {
        if (poll_ && (++ticks_ & (Every - 1)) == 0)
            poll_();
    }

    static constexpr std::uint32_t Every = 4096;

private:
    void (*poll_)() = nullptr;
    std::uint32_t ticks_ = 0;
};

}  // namespace gen
