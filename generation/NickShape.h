#pragma once

#include <array>
#include <optional>
#include <string>

#include "generation/Case.h"
#include "generation/LetterField.h"

namespace gen {

// How a nick is put together beyond the letter field and the pieces: what the
// command-line tool can ask for and the window never sets. The default shape
// changes nothing, so a run without it makes exactly the nicks it always made.
struct NickShape {
    // Letter mode: a position (index 0..31) with a character here always holds
    // that character, costs no draws and needs no tick.
    std::array<std::optional<char>, FieldPositions> fixed{};
    // The first letter of every candidate in upper case, before the
    // acceptance test, so that it sees the nick as it is written.
    bool capitalize = false;
    // Piece mode: glued between two pieces, counted in the cut to 32.
    std::string separator;
};

// Turns the first Latin or Russian letter of `nick` into upper case; the
// characters before it (digits, punctuation) stay as they are.
inline void capitalizeFirstLetter(std::string& nick)
{
    for (char& c : nick) {
        const auto byte = static_cast<unsigned char>(c);
        if (lowerCase(byte) != upperCase(byte)) {
            c = static_cast<char>(upperCase(byte));
            return;
        }
    }
}

}  // namespace gen
