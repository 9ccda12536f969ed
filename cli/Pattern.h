#pragma once

#include <QStringView>

#include <cstdint>
#include <string>
#include <vector>

#include "LetterField.h"

namespace cli {

// A letter pattern such as "cv[cd]Vr": one class letter or a bracketed group
// of them per position. Each position becomes a set of field rows, bit r-1
// standing for row r (c 1, v 2, C 3, V 4, d 5, p 6, r 7).
struct PatternResult {
    std::vector<std::uint8_t> positions;
    std::string error;  // UTF-8; empty when the pattern is good

    bool ok() const { return error.empty(); }
};

PatternResult parsePattern(QStringView pattern);

// Creates the field with one position per entry and ticks exactly the rows
// the entries name.
void applyPattern(const std::vector<std::uint8_t>& positions, gen::LetterField& field);

}  // namespace cli
