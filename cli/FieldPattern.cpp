/*
 * Turns a letter field's ticks into one byte per position, and such bytes into pattern text; in
 * both, row r is bit r - 1.
 */
#include "cli/FieldPattern.h"

namespace cli {
namespace {

// The class letter of each row, as parsePattern reads them.
constexpr char16_t RowLetters[gen::FieldRows] = {u'c', u'v', u'C', u'V', u'd', u'p', u'r'};

}  // namespace

std::vector<std::uint8_t> fieldPositions(const gen::LetterField& field)
{
    // A position without ticks keeps its 0, so the result has an entry for every place.
    std::vector<std::uint8_t> positions(field.placeWidth(), 0);
    for (int p = 1; p <= field.placeWidth(); ++p)
        for (int r = 1; r <= gen::FieldRows; ++r)
            if (field.ticked(r, p))
                positions[p - 1] |= static_cast<std::uint8_t>(1u << (r - 1));
    // Rows 1 and 3 give 1 + 4 = 5, which patternText writes as "[cC]".
    return positions;
}

QString patternText(const std::vector<std::uint8_t>& positions)
{
    QString text;
    for (const std::uint8_t rows : positions) {
        QString letters;
        for (int r = 1; r <= gen::FieldRows; ++r)
            if ((rows >> (r - 1)) & 1u)
                letters += QChar(RowLetters[r - 1]);
        text += letters.size() == 1 ? letters : QLatin1Char('[') + letters + QLatin1Char(']');
    }
    return text;
}

}  // namespace cli
