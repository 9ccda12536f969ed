#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "generation/Alphabets.h"
#include "generation/LetterField.h"
#include "generation/NickShape.h"
#include "generation/Random.h"

namespace gen {

// Which rows a position draws from, taken from the field once the checks
// have passed: nothing can change the field while a run goes on.
struct PositionPlan {
    std::array<std::uint8_t, 6> rows{};  // alphabet indexes 0..5 of ticked rows 1..6
    std::uint8_t rowCount = 0;
    bool random = false;
    std::optional<char> fixed;  // drawn from nothing: always this character
};

struct LetterPlan {
    std::array<PositionPlan, FieldPositions> positions{};
    int width = 0;

    explicit LetterPlan(const LetterField& field, const NickShape& shape = NickShape{});
};

inline char letterFor(const PositionPlan& plan, RandomSource& random)
{
    if (plan.fixed)
        return *plan.fixed;
    std::array<char, 6> letters{};
    std::uint32_t n = 0;
    for (std::uint8_t i = 0; i < plan.rowCount; ++i) {
        const std::string_view alphabet = Alphabets[plan.rows[i]];
        letters[n++] = alphabet[random.draw(static_cast<std::uint32_t>(alphabet.size()))];
    }
    if (plan.random) {
        n = 0;
        for (const std::string_view alphabet : Alphabets)
            letters[n++] = alphabet[random.draw(static_cast<std::uint32_t>(alphabet.size()))];
    }
    return letters[random.draw(n)];
}

// The chance of every byte at the position, as letterFor draws it.
std::array<double, 256> chancesOf(const PositionPlan& plan);

}  // namespace gen
