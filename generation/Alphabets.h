#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "generation/Case.h"

// The character classes of the letter field, as Windows-1251 bytes. A draw k
// (counted from 0) picks the character at index k, so the order matters.
namespace gen {

inline constexpr std::string_view SLatChars = "bcdfghjklmnpqrstvwxz";
inline constexpr std::string_view GLatChars = "aeiouy";
// бвгджзйклмнпрстфхцчшщъь
inline constexpr std::string_view SRusChars =
    "\xE1\xE2\xE3\xE4\xE6\xE7\xE9\xEA\xEB\xEC\xED\xEF\xF0\xF1\xF2\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFC";
// аеёиоуыэюя
inline constexpr std::string_view GRusChars = "\xE0\xE5\xB8\xE8\xEE\xF3\xFB\xFD\xFE\xFF";
inline constexpr std::string_view NumChars = "0123456789";
inline constexpr std::string_view PrepChars = "~!@#$%^&*()_+|`-=\\{}[]:\";<>?,./";

// Rows 1 to 6 of the field, in row order; row 7 ("random") draws from all six.
inline constexpr std::array<std::string_view, 6> Alphabets = {SLatChars, GLatChars, SRusChars,
                                                              GRusChars, NumChars,  PrepChars};

// What a byte is as a letter, in either case: a consonant or a vowel of the
// field's rows, a soft or hard sign (ь, ъ, which the field counts among the
// consonants), or no letter.
enum class LetterClass : std::uint8_t { Other, Consonant, Vowel, Sign };

inline constexpr std::array<LetterClass, 256> LetterClasses = [] {
    std::array<LetterClass, 256> table{};
    const auto mark = [&table](std::string_view letters, LetterClass c) {
        for (const char letter : letters) {
            const auto byte = static_cast<unsigned char>(letter);
            table[byte] = c;
            table[upperCase(byte)] = c;
        }
    };
    mark(SLatChars, LetterClass::Consonant);
    mark(SRusChars, LetterClass::Consonant);
    mark(GLatChars, LetterClass::Vowel);
    mark(GRusChars, LetterClass::Vowel);
    mark("\xFA\xFC", LetterClass::Sign);  // ъ ь
    return table;
}();

constexpr LetterClass letterClass(char c) { return LetterClasses[static_cast<unsigned char>(c)]; }

}  // namespace gen
