#pragma once

// A second, deliberately naive description of the generator, so that the
// tool's output can be checked against numbers worked out independently.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace model {

struct Lcg {
    std::uint32_t seed;
    std::uint32_t draw(std::uint32_t n)
    {
        seed = seed * 134775813u + 1u;
        return static_cast<std::uint32_t>((std::uint64_t{seed} * n) >> 32);
    }
};

// Rows 1..6 in Windows-1251 bytes.
inline const std::array<std::string, 6> Alphabets = {
    "bcdfghjklmnpqrstvwxz",
    "aeiouy",
    "\xE1\xE2\xE3\xE4\xE6\xE7\xE9\xEA\xEB\xEC\xED\xEF\xF0\xF1\xF2\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFC",
    "\xE0\xE5\xB8\xE8\xEE\xF3\xFB\xFD\xFE\xFF",
    "0123456789",
    "~!@#$%^&*()_+|`-=\\{}[]:\";<>?,./",
};

// masks: per position, bit r-1 for row r (bit 6: random).
inline std::string letterNick(Lcg& g, const std::vector<unsigned>& masks)
{
    std::string nick;
    for (unsigned mask : masks) {
        std::vector<char> letters;
        for (int r = 0; r < 6; ++r)
            if (mask & (1u << r))
                letters.push_back(Alphabets[r][g.draw(Alphabets[r].size())]);
        if (mask & 64u) {
            letters.clear();
            for (int r = 0; r < 6; ++r)
                letters.push_back(Alphabets[r][g.draw(Alphabets[r].size())]);
        }
        nick.push_back(letters[g.draw(letters.size())]);
    }
    return nick;
}

inline std::string pieceNick(Lcg& g, const std::vector<std::string>& lines, int k)
{
    std::string nick;
    for (int i = 0; i < k; ++i) {
        const std::string& piece = lines[g.draw(lines.size())];
        nick += piece.substr(0, 32 - nick.size());
    }
    return nick;
}

inline bool containsAny(std::string_view nick, const std::vector<std::string>& rules)
{
    for (const std::string& rule : rules)
        if (!rule.empty() && nick.find(rule) != std::string_view::npos)
            return true;
    return false;
}

// The bytes of a nick file: CR LF after every nick.
inline std::string nickFile(const std::vector<std::string>& nicks)
{
    std::string out;
    for (const std::string& nick : nicks)
        out += nick + "\r\n";
    return out;
}

// Windows-1251 to UTF-8 for the characters the alphabets use.
inline std::string utf8(std::string_view cp1251)
{
    std::string out;
    for (unsigned char b : cp1251) {
        unsigned code = b < 0x80 ? b : b == 0xB8 ? 0x451 : 0x430 + (b - 0xE0);
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

}  // namespace model
