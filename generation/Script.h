#pragma once

#include <string_view>

#include "generation/Case.h"

// Which alphabet a Windows-1251 byte belongs to. Digits, punctuation and
// every other byte belong to neither and go with both.
namespace gen {

enum class Script { Neither, Latin, Russian };

constexpr Script scriptOf(unsigned char c)
{
    if (lowerCase(c) == upperCase(c))
        return Script::Neither;
    return c < 0x80 ? Script::Latin : Script::Russian;
}

// True when the text holds a Latin letter and a Russian letter.
constexpr bool mixesScripts(std::string_view text)
{
    bool latin = false;
    bool russian = false;
    for (const char c : text) {
        const Script s = scriptOf(static_cast<unsigned char>(c));
        latin = latin || s == Script::Latin;
        russian = russian || s == Script::Russian;
    }
    return latin && russian;
}

}  // namespace gen
