#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/Cp1251.h"
#include "formats/Language.h"
#include "generation/LetterField.h"

// The letter pattern, the text form of a letter field: "cv[cd]Vr{_2}". Each
// class letter, or a bracketed group of them, is one position; text in braces
// stands as it is, one position for each character. The command-line tool
// reads it, the window copies its field as one and makes a field from one.
namespace formats {

// The class letter of each row of the field, row 1 first.
inline constexpr char ClassLetters[gen::FieldRows] = {'c', 'v', 'C', 'V', 'd', 'p', 'r'};

// The row of a class letter, or 0.
int rowOfLetter(char32_t letter);

// Why a pattern cannot be read.
struct PatternError {
    enum class Kind {
        None,
        BracketInGroup,    // '[' inside a group
        CloseWithoutOpen,  // ']' without '['
        EmptyGroup,
        BraceInGroup,  // '{' inside a group
        BraceNeverClosed,
        BracketNeverClosed,
        BadText,        // a character of the braced text; see text
        UnknownLetter,  // see letter
        PositionCount,  // see positions
    };
    Kind kind = Kind::None;
    std::size_t at = 0;         // the character of the pattern it concerns, from 1
    std::string letter;         // UnknownLetter: the character, UTF-8
    TextError text;             // BadText
    std::size_t positions = 0;  // PositionCount

    explicit operator bool() const { return kind != Kind::None; }
    std::string message(Language language) const;
};

// A pattern read: each position's rows (bit r-1 for row r); a position of
// fixed text has no rows and its Windows-1251 byte in `fixed`.
struct Pattern {
    std::vector<std::uint8_t> positions;
    std::vector<std::optional<char>> fixed;  // one per position
    PatternError error;

    bool ok() const { return !error; }
    bool hasFixedText() const;
};

// Reads a pattern given as UTF-8; a pattern must have 1 to 32 positions.
Pattern parsePattern(std::string_view text);

// The text of positions as parsePattern gives them: a class letter for a
// position with one row, a bracketed group in row order for several.
// parsePattern reads it back as the same positions; a position without rows
// has no text and makes "[]".
std::string patternText(const std::vector<std::uint8_t>& positions);

// The same with fixed text: each run of fixed positions in braces, as UTF-8.
// A "}" that would end the text early opens braces of its own ("{}}").
std::string patternText(const std::vector<std::uint8_t>& positions, const std::vector<std::optional<char>>& fixed);

// The ticked rows of positions 1..placeWidth of a field.
std::vector<std::uint8_t> fieldPositions(const gen::LetterField& field);

// Creates the field with one position per entry and ticks exactly the rows
// the entries name.
void applyPattern(const std::vector<std::uint8_t>& positions, gen::LetterField& field);

// Why a text cannot stand in a nick, in a sentence.
std::string textErrorMessage(const TextError& error, Language language);

}  // namespace formats
