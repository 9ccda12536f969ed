/*
 * Checks the arithmetic of a progress gauge with no window involved: progress is kept between 0
 * and the maximum, the percentage follows from both, and the setters' return values tell whether
 * anything shown has changed.
 */
#include <gtest/gtest.h>

#include "generation/GaugeModel.h"

namespace {

TEST(Gauge, StartsAtZeroOfHundred)
{
    gen::GaugeModel gauge;
    EXPECT_EQ(gauge.max(), 100);
    EXPECT_EQ(gauge.percent(), 0);
}

TEST(Gauge, ShowsTheLastRunAgainstANewMaximum)
{
    gen::GaugeModel gauge;
    gauge.setMax(50);
    gauge.setProgress(50);
    EXPECT_TRUE(gauge.setMax(100));
    // The progress of 50 outlives the new maximum, so a full gauge falls back to 50 percent.
    EXPECT_EQ(gauge.percent(), 50);
    gauge.setProgress(1);
    EXPECT_EQ(gauge.percent(), 1);
}

TEST(Gauge, LowersTheProgressWithTheMaximum)
{
    gen::GaugeModel gauge;
    gauge.setMax(1000);
    gauge.setProgress(1000);
    gauge.setMax(50);
    EXPECT_EQ(gauge.progress(), 50);
    EXPECT_EQ(gauge.percent(), 100);
    gauge.setProgress(1);
    EXPECT_EQ(gauge.percent(), 2);
}

TEST(Gauge, SameMaximumChangesNothing)
{
    gen::GaugeModel gauge;
    gauge.setProgress(40);
    EXPECT_FALSE(gauge.setMax(100));
    EXPECT_EQ(gauge.progress(), 40);
}

TEST(Gauge, ClampsTheProgress)
{
    gen::GaugeModel gauge;
    gauge.setProgress(500);
    EXPECT_EQ(gauge.progress(), 100);
    gauge.setProgress(-3);
    EXPECT_EQ(gauge.progress(), 0);
}

TEST(Gauge, AsksForARepaintOnlyWhenThePercentageMoves)
{
    gen::GaugeModel gauge;
    gauge.setMax(10000);
    int repaints = 0;
    for (int made = 1; made <= 10000; ++made)
        repaints += gauge.setProgress(made) ? 1 : 0;
    // Going from 0 to 100 percent takes 100 changes, so 9900 of the 10000 steps ask for nothing.
    EXPECT_EQ(repaints, 100);
    EXPECT_EQ(gauge.percent(), 100);
}

}  // namespace
