#pragma once

#include <array>
#include <cstdint>

#include "generation/Case.h"
#include "generation/Script.h"

namespace gen {

// Letters as the tables of scripts/pronounce-tables number them: 0 for
// anything else (and for the start and end of a word), then 1..26 for a..z
// and 1..33 for а..я with ё after е, capitals as their small letters.
// Other letters of Windows-1251 (і, ў, ђ ...) have index 0 and script
// Russian.
struct LetterIndex {
    Script script = Script::Neither;
    std::uint8_t index = 0;
};

inline constexpr int LatinLetters = 26;
inline constexpr int RussianLetters = 33;

constexpr LetterIndex letterIndex(unsigned char byte)
{
    const unsigned char c = lowerCase(byte);
    if (c >= 'a' && c <= 'z')
        return {Script::Latin, static_cast<std::uint8_t>(c - 'a' + 1)};
    if (c == 0xB8)
        return {Script::Russian, 7};
    if (c >= 0xE0)
        return {Script::Russian, static_cast<std::uint8_t>(c - 0xE0 + (c <= 0xE5 ? 1 : 2))};
    return {scriptOf(byte), 0};
}

inline constexpr auto LetterIndexes = [] {
    std::array<LetterIndex, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = letterIndex(static_cast<unsigned char>(c));
    return t;
}();

// The small letter of an index of a script.
constexpr char letterOf(Script script, int index)
{
    if (script == Script::Latin)
        return static_cast<char>('a' + index - 1);
    return static_cast<char>(index == 7 ? 0xB8 : index < 7 ? 0xE0 + index - 1 : 0xE0 + index - 2);
}

}  // namespace gen
