/*
 * Checks the two steps that turn a pattern into a letter field. cli::parsePattern reads the text
 * into one byte per position, whose bits name the rows to tick, or gives an error and no
 * positions. cli::applyPattern then sets a field to those bytes, replacing its former width and
 * ticks. The two tables cover the accepted and the refused texts, and the last test checks each
 * cell of a field.
 */
#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

#include "LetterField.h"
#include "Pattern.h"

namespace {

struct GoodCase {
    const char* name;
    const char* pattern;
    // One mask per position: c is 1, v 2, C 4, V 8, d 16, p 32 and r 64. A group is the OR of its
    // letters, so "[cd]" gives 1 | 16 = 17.
    std::vector<std::uint8_t> positions;
};

void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class GoodPattern : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodPattern, GivesOneSetOfRowsPerPosition)
{
    const auto result = cli::parsePattern(QString::fromUtf8(GetParam().pattern));
    // An ASSERT, as comparing positions after a failed parse would only hide the parser's own
    // message.
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.positions, GetParam().positions);
}

// The limit of 32 counts positions, not characters: 32 groups of "[cv]" take 128 characters and
// still pass, each giving 1 | 2 = 3.
INSTANTIATE_TEST_SUITE_P(
    Patterns, GoodPattern,
    testing::Values(
        GoodCase{"EachClassAlone", "cvCVdpr", {1, 2, 4, 8, 16, 32, 64}},
        GoodCase{"GroupIsOnePosition", "cv[cd]Vr", {1, 2, 1 | 16, 8, 64}},
        GoodCase{"RepeatInGroupCountsOnce", "[ccc]", {1}},
        GoodCase{"GroupOfAllClasses", "[rpdVCvc]", {127}},
        GoodCase{"ThirtyTwoPositions", "dddddddddddddddddddddddddddddddd",
                 std::vector<std::uint8_t>(32, 16)},
        GoodCase{"ThirtyTwoGroups", "[cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv]"
                                    "[cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv]",
                 std::vector<std::uint8_t>(32, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    const char* pattern;
    const char* error;  // a part of the message
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadPattern : public testing::TestWithParam<BadCase> {};

TEST_P(BadPattern, IsRefusedWithAMessageThatSaysWhere)
{
    const auto result = cli::parsePattern(QString::fromUtf8(GetParam().pattern));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
    // A refused pattern must leave no half-read positions behind for a caller to use.
    EXPECT_TRUE(result.positions.empty());
}

// Places are counted from 1 in characters, not bytes: the two-byte Cyrillic letter after "c" is at
// character 2. An empty group is reported at its closing bracket, an unclosed one at its opening
// bracket.
INSTANTIATE_TEST_SUITE_P(
    Patterns, BadPattern,
    testing::Values(
        BadCase{"Empty", "", "has 0 positions"},
        BadCase{"ThirtyThreePositions", "ddddddddddddddddddddddddddddddddd", "has 33 positions"},
        BadCase{"UnknownLetter", "cvx", "unknown class letter 'x' at character 3"},
        BadCase{"CyrillicLetter", "c\xD0\x96", "unknown class letter '\xD0\x96' at character 2"},
        BadCase{"Blank", "c v", "unknown class letter ' ' at character 2"},
        BadCase{"UnknownLetterInGroup", "[cq]", "unknown class letter 'q' at character 3"},
        BadCase{"EmptyGroup", "c[]v", "empty group at character 3"},
        BadCase{"UnclosedGroup", "c[cv", "'[' at character 2 of the pattern is never closed"},
        BadCase{"CloseWithoutOpen", "cv]", "']' without '[' at character 3"},
        BadCase{"NestedGroup", "[c[v]]", "'[' inside a group at character 3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyPattern, TicksExactlyTheNamedRowsOfAFieldThatWide)
{
    gen::GridSwitches switches;
    gen::LetterField field(switches);
    field.create(32);
    field.tickRow(5);  // left over from before: must not survive

    // Bit r - 1 stands for row r: 1 ticks row 1 at the first position, and 2 | 64 ticks rows 2 and
    // 7 at the second.
    cli::applyPattern({1, 2 | 64}, field);

    EXPECT_EQ(field.placeWidth(), 2);
    EXPECT_TRUE(field.exists());
    // Goes over all positions, not just the two in use, so a tick left beyond the new width fails
    // too.
    for (int r = 1; r <= gen::FieldRows; ++r)
        for (int p = 1; p <= gen::FieldPositions; ++p) {
            const bool expected = (p == 1 && r == 1) || (p == 2 && (r == 2 || r == 7));
            EXPECT_EQ(field.ticked(r, p), expected) << "row " << r << " position " << p;
        }
    // Positions start at 1, so 0 means that each position in use has a tick.
    EXPECT_EQ(field.firstUntickedPosition(), 0);
}

}  // namespace
