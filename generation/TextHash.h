#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace gen {

// A 64-bit hash of a short text, eight bytes at a time, for the tables that
// hold nicks and lines.
inline std::uint64_t textHash(std::string_view text)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
    for (std::size_t i = 0; i < text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, std::min<std::size_t>(8, text.size() - i));
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 29);
}

}  // namespace gen
