#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generation/LetterField.h"

namespace cli {

// A letter pattern such as "cv[cd]Vr{_2}": one class letter or a bracketed
// group of them per position, or text in braces, each character of which is
// one position holding that character. Each class position becomes a set of
// field rows, bit r-1 standing for row r (c 1, v 2, C 3, V 4, d 5, p 6, r 7);
// a text position has no rows and its Windows-1251 byte in `fixed`.
struct PatternResult {
    std::vector<std::uint8_t> positions;
    std::vector<std::optional<char>> fixed;  // one per position
    std::string error;  // UTF-8; empty when the pattern is good

    bool ok() const { return error.empty(); }
};

PatternResult parsePattern(QStringView pattern);

// Text given on the command line as the Windows-1251 bytes a nick holds.
// Nothing when a character has no such byte or is a control character;
// `error` then names it.
std::optional<std::string> nickText(QStringView text, QString& error);

// Creates the field with one position per entry and ticks exactly the rows
// the entries name.
void applyPattern(const std::vector<std::uint8_t>& positions, gen::LetterField& field);

}  // namespace cli
