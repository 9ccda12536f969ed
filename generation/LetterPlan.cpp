/*
 * Turns a letter field and a nick shape into a plan for each position, then works out the chance
 * of each byte from such a plan. The chances follow the draws of letterFor step by step, so the
 * two must change together.
 */
#include "generation/LetterPlan.h"

namespace gen {

LetterPlan::LetterPlan(const LetterField& field, const NickShape& shape) : width(field.placeWidth())
{
    for (int p = 1; p <= width; ++p) {
        PositionPlan& plan = positions[p - 1];
        plan.fixed = shape.fixed[p - 1];
        // Rows stay empty here because letterFor and chancesOf both look at the fixed character
        // first.
        if (plan.fixed)
            continue;
        for (int r = 1; r <= 6; ++r)
            if (field.ticked(r, p))
                plan.rows[plan.rowCount++] = static_cast<std::uint8_t>(r - 1);
        plan.random = field.ticked(RandomRow, p);
    }
}

std::array<double, 256> chancesOf(const PositionPlan& plan)
{
    // Each candidate letter is equally likely to be chosen, and each is a
    // uniform draw from its alphabet.
    std::array<double, 256> chances{};
    if (plan.fixed) {
        chances[static_cast<unsigned char>(*plan.fixed)] = 1;
        return chances;
    }
    const auto spread = [&chances](std::string_view alphabet, double share) {
        for (const char c : alphabet)
            chances[static_cast<unsigned char>(c)] += share / static_cast<double>(alphabet.size());
    };
    // Random overrides the ticked rows, as letterFor restarts its letters at 0.
    if (plan.random) {
        for (const std::string_view alphabet : Alphabets)
            spread(alphabet, 1.0 / static_cast<double>(Alphabets.size()));
    } else {
        // With two rows, each letter of a 10-letter alphabet adds 1/2/10 = 0.05.
        for (std::uint8_t i = 0; i < plan.rowCount; ++i)
            spread(Alphabets[plan.rows[i]], 1.0 / plan.rowCount);
    }
    return chances;
}

}  // namespace gen
