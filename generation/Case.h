#pragma once

#include <array>
#include <string>
#include <string_view>

// Letter case of Windows-1251 bytes, for the Latin and Russian letters
// (Ё and ё included). Every other byte is its own upper and lower case.
namespace gen {

constexpr unsigned char lowerCase(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF))
        return static_cast<unsigned char>(c + 0x20);
    if (c == 0xA8)  // Ё
        return 0xB8;
    return c;
}

constexpr unsigned char upperCase(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || c >= 0xE0)
        return static_cast<unsigned char>(c - 0x20);
    if (c == 0xB8)  // ё
        return 0xA8;
    return c;
}

// lowerCase as a table, for loops over many characters.
inline constexpr std::array<unsigned char, 256> LowerCases = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = lowerCase(static_cast<unsigned char>(c));
    return table;
}();

// The text with every Latin and Russian letter in lower case.
inline std::string foldCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = static_cast<char>(lowerCase(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace gen
