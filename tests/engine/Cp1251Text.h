#pragma once

#include <string>
#include <string_view>

#include "generation/TextCodec.h"

// The Windows-1251 bytes of UTF-8 text whose every character has a
// Windows-1251 form (test words), through the engine's own converter.
inline std::string cp1251(std::string_view utf8)
{
    std::string bytes;
    while (!utf8.empty()) {
        const gen::Utf8Character c = gen::decodeUtf8Character(utf8);
        bytes += gen::windows1251Byte(c.character).value_or('?');
        utf8.remove_prefix(c.length);
    }
    return bytes;
}
