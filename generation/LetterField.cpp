/*
 * Switches a letter field's labels and boxes on and off through FieldSwitches and looks up which
 * positions hold a tick. Ticks live behind that interface; only the width is kept here, and it is
 * 0 until create has run.
 */
#include "generation/LetterField.h"

#include <algorithm>

namespace gen {

void LetterField::create(int n)
{
    n = std::clamp(n, 1, FieldPositions);
    for (int p = 1; p <= FieldPositions; ++p)
        sw_.setLabelEnabled(p, false);
    for (int r = 1; r <= FieldRows; ++r)
        for (int p = 1; p <= FieldPositions; ++p)
            sw_.setBoxEnabled(r, p, false);
    for (int p = 1; p <= n; ++p)
        sw_.setLabelEnabled(p, true);
    for (int r = 1; r <= FieldRows; ++r)
        for (int p = 1; p <= n; ++p)
            sw_.setBoxEnabled(r, p, true);
    placeWidth_ = static_cast<std::uint8_t>(n);
}

void LetterField::untickAll()
{
    for (int r = 1; r <= FieldRows; ++r)
        setRow(r, false);
}

void LetterField::setRow(int row, bool on)
{
    // Covers all 32 positions, so ticks beyond the current width change too.
    for (int p = 1; p <= FieldPositions; ++p)
        sw_.setTicked(row, p, on);
}

bool LetterField::anyTicked(int pos) const
{
    for (int r = 1; r <= FieldRows; ++r)
        if (sw_.ticked(r, pos))
            return true;
    return false;
}

int LetterField::firstUntickedPosition() const
{
    // With width 3 and ticks at positions 1 and 3, the answer is 2.
    for (int p = 1; p <= placeWidth_; ++p)
        if (!anyTicked(p))
            return p;
    return 0;
}

}  // namespace gen
