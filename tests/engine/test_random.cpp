/*
 * Pins the seeded generator to exact seeds and results, so a change in its arithmetic shows at
 * once, and checks the range of the clock. The alphabets are held to their sizes, a few bytes and
 * having no byte in common.
 */
#include <gtest/gtest.h>

#include "generation/Alphabets.h"
#include "generation/Random.h"

namespace {

TEST(Lcg, StepsTheSeedBeforeEachDraw)
{
    gen::Lcg lcg(0);
    EXPECT_EQ(lcg.draw(10), 0u);
    EXPECT_EQ(lcg.seed(), 1u);

    // The step is seed * 134775813 + 1 modulo 2^32: 0 gives 1, and 5 gives 673879066.
    lcg.reseed(0xFFFFFFFFu);  // wraps modulo 2^32
    lcg.draw(2);
    EXPECT_EQ(lcg.seed(), 4160191484u);
    lcg.reseed(5);
    lcg.draw(2);
    EXPECT_EQ(lcg.seed(), 673879066u);
}

TEST(Lcg, DrawIsTheHighPartOfSeedTimesN)
{
    gen::Lcg lcg(4160191483u);
    const std::uint32_t n = 31;
    const std::uint32_t value = lcg.draw(n);
    // The product needs 64 bits, or its high half would be lost. As the seed is below 2^32, the
    // result is below n.
    EXPECT_EQ(value, static_cast<std::uint32_t>((std::uint64_t{lcg.seed()} * n) >> 32));
    EXPECT_LT(value, n);
}

TEST(Lcg, DrawStaysBelowNForEveryN)
{
    gen::Lcg lcg(123);
    for (std::uint32_t n : {1u, 2u, 6u, 31u, 65535u, 65536u, 4294967295u})
        for (int i = 0; i < 1000; ++i)
            ASSERT_LT(lcg.draw(n), n) << n;
}

TEST(SystemClock, GivesMillisecondsSinceMidnight)
{
    gen::SystemClock clock;
    EXPECT_LT(clock.seedNow(), 24u * 60 * 60 * 1000);
}

TEST(Alphabets, HoldTheirLettersInOrder)
{
    EXPECT_EQ(gen::SLatChars.size(), 20u);
    EXPECT_EQ(gen::GLatChars.size(), 6u);
    EXPECT_EQ(gen::SRusChars.size(), 23u);
    EXPECT_EQ(gen::GRusChars.size(), 10u);
    EXPECT_EQ(gen::NumChars.size(), 10u);
    ASSERT_EQ(gen::PrepChars.size(), 31u);
    // A few bytes checked by value: ё is B8 in Windows-1251, ь closes the
    // Russian consonants, the quotation mark and the backslash are signs.
    EXPECT_EQ(static_cast<unsigned char>(gen::GRusChars[2]), 0xB8);
    EXPECT_EQ(static_cast<unsigned char>(gen::SRusChars.back()), 0xFC);
    EXPECT_EQ(gen::PrepChars[17], '\\');
    EXPECT_EQ(gen::PrepChars[23], '"');
    EXPECT_EQ(gen::PrepChars.find(' '), std::string_view::npos);
    // No byte belongs to two classes.
    int seen[256] = {};
    // The unsigned cast keeps Cyrillic bytes from giving a negative index. A byte repeated within
    // one alphabet fails here too.
    for (std::string_view alphabet : gen::Alphabets)
        for (char c : alphabet)
            EXPECT_EQ(++seen[static_cast<unsigned char>(c)], 1) << int(static_cast<unsigned char>(c));
}

}  // namespace
