#include "generation/Spelling.h"

#include <array>
#include <cstdint>
#include <vector>

#include "generation/LetterPlan.h"
#include "generation/Letters.h"
#include "generation/PronounceTables.h"

namespace gen {
namespace {

constexpr std::size_t States = RussianLetters + 1;  // the last Russian letter, or 0

// A byte's Russian letter index, 0 for any other byte.
constexpr auto RussianIndex = [] {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t c = 0; c < 256; ++c)
        t[c] = LetterIndexes[c].script == Script::Russian ? LetterIndexes[c].index : 0;
    return t;
}();

constexpr bool pairHeld(std::size_t a, std::size_t b)
{
    const std::size_t bit = a * States + b;
    return (tables::RussianPairs[bit / 8] >> (bit % 8) & 1) != 0;
}

// PairOk[a][b]: b may follow a, 0 standing for the edges of a run.
constexpr auto PairOk = [] {
    std::array<std::array<bool, States>, States> ok{};
    for (std::size_t a = 0; a < States; ++a)
        for (std::size_t b = 0; b < States; ++b)
            ok[a][b] = (a == 0 && b == 0) || pairHeld(a, b);
    return ok;
}();

std::string lettersWhere(auto&& refused)
{
    std::string letters;
    for (int b = 1; b <= RussianLetters; ++b)
        if (refused(b))
            letters += letterOf(Script::Russian, b);
    return letters;
}

}  // namespace

bool russianPairAllowed(int before, int after)
{
    return PairOk[static_cast<std::size_t>(before)][static_cast<std::size_t>(after)];
}

bool keepsRussianSpelling(std::string_view text)
{
    std::uint8_t last = 0;
    bool ok = true;
    for (const char c : text) {
        const std::uint8_t index = RussianIndex[static_cast<unsigned char>(c)];
        ok &= PairOk[last][index];
        last = index;
    }
    return ok && PairOk[last][0];
}

std::string neverFirst()
{
    return lettersWhere([](int b) { return !PairOk[0][b]; });
}

std::string neverLast()
{
    return lettersWhere([](int b) { return !PairOk[b][0]; });
}

std::string neverAfter(char letter)
{
    const std::uint8_t a = RussianIndex[static_cast<unsigned char>(letter)];
    return lettersWhere([a](int b) { return !PairOk[a][b]; });
}

BigCount spelledNicks(const LetterPlan& plan, bool oneScript)
{
    // The number of distinct beginnings for each last Russian letter and
    // each set of alphabets met so far (bit 0 Latin, bit 1 Russian).
    constexpr std::size_t Sets = 4;
    std::vector<BigCount> ways(States * Sets);
    ways[0] = BigCount(1);
    for (int p = 0; p < plan.width; ++p) {
        // The position's characters, as many as there are of each Russian
        // letter index and alphabet.
        std::array<std::array<std::uint32_t, 3>, States> letters{};
        const std::array<double, 256> chance = chancesOf(plan.positions[p]);
        for (int c = 0; c < 256; ++c)
            if (chance[c] > 0)
                ++letters[RussianIndex[c]][static_cast<int>(scriptOf(static_cast<unsigned char>(c)))];
        std::vector<BigCount> next(ways.size());
        for (std::size_t s = 0; s < States; ++s)
            for (std::size_t set = 0; set < Sets; ++set) {
                const BigCount& from = ways[s * Sets + set];
                if (from.compare(0) == 0)
                    continue;
                for (std::size_t to = 0; to < States; ++to)
                    for (std::size_t script = 0; script < 3; ++script) {
                        const std::uint32_t n = letters[to][script];
                        // Script::Latin is 1 and Script::Russian 2, as the bits.
                        const std::size_t toSet = set | script;
                        if (n == 0 || !PairOk[s][to] || (oneScript && toSet == 3))
                            continue;
                        BigCount added = from;
                        added *= n;
                        next[to * Sets + toSet] += added;
                    }
            }
        ways = std::move(next);
    }
    BigCount total;
    for (std::size_t s = 0; s < States; ++s)
        if (PairOk[s][0])
            for (std::size_t set = 0; set < Sets; ++set)
                total += ways[s * Sets + set];
    return total;
}

}  // namespace gen
