/*
 * Checks a grid of tick boxes, 7 rows by 32 positions, whose switches are kept apart from the
 * field that works on them. Creating the field with a width enables the positions up to it, while
 * ticks are a separate state that survives a change of width. The tests act through the field and
 * look at the shared switches, or set ticks there directly and ask the field.
 */
#include <gtest/gtest.h>

#include "generation/LetterField.h"

namespace {

class LetterFieldTest : public testing::Test {
protected:
    gen::GridSwitches sw;
    // Built from sw, so sw has to be declared before it.
    gen::LetterField field{sw};

    // Besides counting the enabled labels, it checks that the boxes of every row agree with the
    // label of their position.
    int enabledPositions() const
    {
        int n = 0;
        for (int p = 1; p <= gen::FieldPositions; ++p) {
            const bool on = sw.labelEnabled(p);
            for (int r = 1; r <= gen::FieldRows; ++r)
                EXPECT_EQ(sw.boxEnabled(r, p), on) << r << "," << p;
            n += on ? 1 : 0;
        }
        return n;
    }
};

TEST_F(LetterFieldTest, StartsUncreatedAndDisabled)
{
    EXPECT_FALSE(field.exists());
    EXPECT_EQ(field.placeWidth(), 0);
    EXPECT_EQ(enabledPositions(), 0);
    EXPECT_EQ(field.firstUntickedPosition(), 0);
}

TEST_F(LetterFieldTest, CreationEnablesTheFirstPositions)
{
    field.create(10);
    EXPECT_TRUE(field.exists());
    EXPECT_EQ(field.placeWidth(), 10);
    EXPECT_EQ(enabledPositions(), 10);
    EXPECT_TRUE(sw.labelEnabled(10));
    EXPECT_FALSE(sw.labelEnabled(11));
}

TEST_F(LetterFieldTest, CreationKeepsTicksOfDisabledPositions)
{
    field.create(10);
    for (int p = 7; p <= 10; ++p)
        sw.setTicked(2, p, true);
    // Positions 7 to 10 fall outside the new width, and their ticks must wait there unseen until
    // the field is widened again.
    field.create(6);
    EXPECT_FALSE(sw.boxEnabled(2, 7));
    EXPECT_TRUE(sw.ticked(2, 7));
    field.create(10);
    EXPECT_TRUE(sw.boxEnabled(2, 10));
    EXPECT_TRUE(sw.ticked(2, 10));
}

TEST_F(LetterFieldTest, WidthIsBroughtIntoRange)
{
    field.create(40);
    EXPECT_EQ(field.placeWidth(), 32);
    field.create(0);
    EXPECT_EQ(field.placeWidth(), 1);
}

TEST_F(LetterFieldTest, RowOperationsCoverAll32PositionsAndEnableNothing)
{
    field.create(5);
    field.tickRow(6);
    for (int p = 1; p <= 32; ++p)
        EXPECT_TRUE(sw.ticked(6, p)) << p;
    EXPECT_FALSE(sw.ticked(5, 1));
    EXPECT_EQ(enabledPositions(), 5);

    field.tickRow(1);
    field.untickRow(6);
    EXPECT_FALSE(sw.ticked(6, 32));
    EXPECT_TRUE(sw.ticked(1, 32));
}

TEST_F(LetterFieldTest, UntickingTheFieldKeepsEnabledStates)
{
    field.create(3);
    for (int r = 1; r <= 7; ++r)
        field.tickRow(r);
    field.untickAll();
    for (int r = 1; r <= 7; ++r)
        for (int p = 1; p <= 32; ++p)
            EXPECT_FALSE(sw.ticked(r, p));
    EXPECT_EQ(enabledPositions(), 3);
    EXPECT_EQ(field.placeWidth(), 3);
}

TEST_F(LetterFieldTest, FindsTheFirstPositionWithoutATick)
{
    field.create(5);
    field.tickRow(1);
    sw.setTicked(1, 2, false);
    sw.setTicked(1, 3, false);
    // Row 1 now lacks ticks at 2 and 3. A tick in any row fills a position, so row 7 settles 2 and
    // row 4 settles 3, after which 0 means none is left.
    EXPECT_EQ(field.firstUntickedPosition(), 2);
    sw.setTicked(7, 2, true);
    EXPECT_EQ(field.firstUntickedPosition(), 3);
    sw.setTicked(4, 3, true);
    EXPECT_EQ(field.firstUntickedPosition(), 0);
    // Positions beyond the width play no part.
    field.untickRow(1);
    field.create(1);
    // Position 1 is the whole width now, so the empty positions 4 and 5 no longer count.
    sw.setTicked(5, 1, true);
    EXPECT_EQ(field.firstUntickedPosition(), 0);
}

}  // namespace
