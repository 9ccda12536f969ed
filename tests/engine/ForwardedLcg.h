#pragma once

#include <cstdint>

#include "generation/Random.h"

// The program's generator behind the interface alone, so that code which
// draws from a gen::Lcg directly cannot tell it is one: both must give the
// same draws.
class ForwardedLcg : public gen::RandomSource {
public:
    explicit ForwardedLcg(std::uint32_t seed = 0) : lcg(seed) {}
    void reseed(std::uint32_t seed) override { lcg.reseed(seed); }
    std::uint32_t draw(std::uint32_t n) override { return lcg.draw(n); }

    gen::Lcg lcg;
};
