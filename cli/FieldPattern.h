#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "generation/LetterField.h"

namespace cli {

// The other way round from parsePattern: the ticked rows of positions
// 1..PlaceWidth, each a set of rows as parsePattern gives them.
std::vector<std::uint8_t> fieldPositions(const gen::LetterField& field);

// The pattern text of such positions: a class letter for a position with one
// row, a bracketed group in row order for several. parsePattern reads it back
// as the same positions; a position without rows has no text and makes "[]".
QString patternText(const std::vector<std::uint8_t>& positions);

}  // namespace cli
