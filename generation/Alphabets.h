#pragma once

#include <array>
#include <string_view>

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

}  // namespace gen
