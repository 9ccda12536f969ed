#include "generation/Spelling.h"

#include <array>
#include <cstdint>
#include <vector>

#include "generation/LetterPlan.h"
#include "generation/Script.h"

namespace gen {
namespace {

// What the rules tell apart. Other is any character but a Russian letter, and
// stands for the start and the end of a run of Russian letters too.
enum Kind : std::uint8_t {
    Other,
    Vowel,     // а и о у э
    IotatedE,  // е ё
    Yu,        // ю
    Ya,        // я
    Yery,      // ы
    Short,     // й
    Hard,      // ъ
    Soft,      // ь
    Hushing,   // ж ш
    ChShch,    // ч щ
    Consonant, // the other consonants
    Kinds
};

// The states of a text read a character at a time, for counting: the kind of
// the last character, or a й that follows a consonant, or a rule broken.
constexpr std::uint8_t ShortAfterConsonant = Kinds;
constexpr std::uint8_t Broken = Kinds + 1;
constexpr std::size_t States = Kinds + 2;

constexpr Kind kindOf(unsigned char byte)
{
    switch (lowerCase(byte)) {
    case 0xE0: case 0xE8: case 0xEE: case 0xF3: case 0xFD: return Vowel;
    case 0xE5: case 0xB8: return IotatedE;
    case 0xFE: return Yu;
    case 0xFF: return Ya;
    case 0xFB: return Yery;
    case 0xE9: return Short;
    case 0xFA: return Hard;
    case 0xFC: return Soft;
    case 0xE6: case 0xF8: return Hushing;
    case 0xF7: case 0xF9: return ChShch;
    default: return scriptOf(byte) == Script::Russian ? Consonant : Other;
    }
}

constexpr bool isVowel(Kind k) { return k == Vowel || k == IotatedE || k == Yu || k == Ya || k == Yery; }
constexpr bool isConsonant(Kind k) { return k == Hushing || k == ChShch || k == Consonant; }

// The rules on neighbours, as the header states them.
constexpr bool mayFollow(Kind before, Kind after)
{
    if (before == Other)
        return after != Hard && after != Soft && after != Yery;
    if ((after == Hard || after == Soft)
        && (isVowel(before) || before == Short || before == Hard || before == Soft))
        return false;
    if (before == Hard)
        return after == IotatedE || after == Yu || after == Ya;
    if (before == Hushing)
        return after != Yery;
    if (before == ChShch)
        return after != Yu && after != Ya;
    return true;
}

constexpr Kind lastKind(std::uint8_t state) { return state == ShortAfterConsonant ? Short : Kind(state); }

constexpr std::uint8_t step(std::uint8_t state, Kind next)
{
    if (state == Broken || !mayFollow(lastKind(state), next)
        || (state == ShortAfterConsonant && isConsonant(next)))
        return Broken;
    return next == Short && isConsonant(lastKind(state)) ? ShortAfterConsonant : std::uint8_t{next};
}

// The rules as tables. The check reads a byte's kind and looks its pair
// with the kind before it up; no lookup waits for the one before, so the
// processor does them side by side.
constexpr auto KindOf = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (int c = 0; c < 256; ++c)
        kinds[c] = kindOf(static_cast<unsigned char>(c));
    return kinds;
}();

constexpr auto PairOk = [] {
    std::array<std::array<bool, Kinds>, Kinds> ok{};
    for (std::size_t a = 0; a < Kinds; ++a)
        for (std::size_t b = 0; b < Kinds; ++b)
            ok[a][b] = mayFollow(Kind(a), Kind(b));
    return ok;
}();

constexpr auto Consonantal = [] {
    std::array<bool, Kinds> consonant{};
    for (std::size_t k = 0; k < Kinds; ++k)
        consonant[k] = isConsonant(Kind(k));
    return consonant;
}();

constexpr auto EndsWell = [] {
    std::array<bool, States> ends{};
    for (std::size_t s = 0; s < States; ++s)
        ends[s] = s != Broken && mayFollow(lastKind(static_cast<std::uint8_t>(s)), Other);
    return ends;
}();

}  // namespace

bool keepsRussianSpelling(std::string_view text)
{
    std::uint8_t before = Other;
    std::uint8_t last = Other;
    bool ok = true;
    for (const char c : text) {
        const std::uint8_t kind = KindOf[static_cast<unsigned char>(c)];
        ok &= PairOk[last][kind];
        ok &= !(last == Short && Consonantal[before] && Consonantal[kind]);
        before = last;
        last = kind;
    }
    return ok && PairOk[last][Other];
}

BigCount spelledNicks(const LetterPlan& plan, bool oneScript)
{
    // The number of distinct beginnings for each state of the check and each
    // set of alphabets met so far (bit 0 Latin, bit 1 Russian).
    constexpr std::size_t Sets = 4;
    std::vector<BigCount> ways(States * Sets);
    ways[Other * Sets] = BigCount(1);
    for (int p = 0; p < plan.width; ++p) {
        // The position's letters, as many as there are of each kind and alphabet.
        std::array<std::array<std::uint32_t, 3>, Kinds> letters{};
        const std::array<double, 256> chance = chancesOf(plan.positions[p]);
        for (int c = 0; c < 256; ++c)
            if (chance[c] > 0)
                ++letters[kindOf(static_cast<unsigned char>(c))]
                         [static_cast<int>(scriptOf(static_cast<unsigned char>(c)))];
        std::vector<BigCount> next(ways.size());
        for (std::size_t s = 0; s < States; ++s)
            for (std::size_t set = 0; set < Sets; ++set) {
                const BigCount& from = ways[s * Sets + set];
                if (from.compare(0) == 0)
                    continue;
                for (std::size_t k = 0; k < Kinds; ++k)
                    for (std::size_t script = 0; script < 3; ++script) {
                        const std::uint32_t n = letters[k][script];
                        const std::uint8_t to = step(static_cast<std::uint8_t>(s), static_cast<Kind>(k));
                        // Script::Latin is 1 and Script::Russian 2, as the bits.
                        const std::size_t toSet = set | script;
                        if (n == 0 || to == Broken || (oneScript && toSet == 3))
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
        if (EndsWell[s])
            for (std::size_t set = 0; set < Sets; ++set)
                total += ways[s * Sets + set];
    return total;
}

}  // namespace gen
