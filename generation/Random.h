#pragma once

#include <cstdint>

namespace gen {

// Source of uniform draws in [0, n). The builders take it by reference so that
// tests can script it.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed(std::uint32_t seed) = 0;
    virtual std::uint32_t draw(std::uint32_t n) = 0;
};

// The program's 32-bit linear congruential generator.
class Lcg final : public RandomSource {
public:
    explicit Lcg(std::uint32_t seed = 0) : seed_(seed) {}
    void reseed(std::uint32_t seed) override { seed_ = seed; }
    std::uint32_t draw(std::uint32_t n) override
    {
        seed_ = step(seed_);
        return scale(seed_, n);
    }
    std::uint32_t seed() const { return seed_; }

    // The parts of a draw, for loops that keep the seed in a register.
    static constexpr std::uint32_t step(std::uint32_t seed) { return seed * 134775813u + 1u; }
    static constexpr std::uint32_t scale(std::uint32_t seed, std::uint32_t n)
    {
        return static_cast<std::uint32_t>((std::uint64_t{seed} * n) >> 32);
    }

    // Many steps at the cost of one.
    struct Jump {
        std::uint32_t multiplier = 1;
        std::uint32_t increment = 0;
        constexpr std::uint32_t operator()(std::uint32_t seed) const { return seed * multiplier + increment; }
    };
    static constexpr Jump jump(std::uint32_t steps)
    {
        Jump jump;
        for (std::uint32_t i = 0; i < steps; ++i)
            jump = {step(jump.multiplier) - 1u, step(jump.increment)};
        return jump;
    }

private:
    std::uint32_t seed_;
};

// Where a run takes its seed from: milliseconds since midnight UTC in the
// program, a fixed value in tests and in scripted use.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t seedNow() = 0;
};

class SystemClock final : public Clock {
public:
    std::uint32_t seedNow() override;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(std::uint32_t seed) : seed_(seed) {}
    std::uint32_t seedNow() override { return seed_; }

private:
    std::uint32_t seed_;
};

}  // namespace gen
