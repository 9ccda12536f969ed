/*
 * Tests how a nick is shaped beyond the random draw: fixed characters, a capital first letter, and
 * a separator between pieces. Most tests compare a shaped run with a plain one from the same seed,
 * nick by nick. That works only while shaping takes no random draws, since one extra draw would
 * shift every later nick. The rest pin the order of steps: capitals come after gluing and before
 * the rules, and the separator counts towards the 32-character cut.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generation/Messages.h"
#include "generation/NickShape.h"
#include "generation/Random.h"
#include "generation/Run.h"
#include "tests/engine/FakeHost.h"
#include "tests/engine/TempFiles.h"

namespace {

// The seed reaches the run through the clock, so two hosts run with the same seed get the same
// draws. The comparisons between hosts below depend on it.
void run(FakeHost& host, std::uint32_t seed = 99)
{
    gen::Lcg random;
    gen::FixedClock clock(seed);
    gen::RunStats stats;
    gen::generate(host, random, clock, stats);
}

// The nicks of a field ticked with `rows` at every position, without shape.
std::vector<std::string> plainNicks(int width, std::initializer_list<int> rows, int count, std::uint32_t seed = 99)
{
    FakeHost host;
    host.settings().count = count;
    host.makeField(width, rows);
    run(host, seed);
    return host.items;
}

TEST(FixedLetters, CostNoDrawsAndStandWhereTheyAreSet)
{
    // "_", two digits, "и": the digits are those of a two-position field.
    FakeHost host;
    host.settings().count = 200;
    // Ticks count positions from 1 and fixed characters from 0: digits stand at positions 2 and 3,
    // and fixed[0] and fixed[3] are positions 1 and 4.
    host.field().create(4);
    host.switches().setTicked(5, 2, true);
    host.switches().setTicked(5, 3, true);
    host.shape().fixed[0] = '_';
    host.shape().fixed[3] = '\xE8';
    run(host);
    const std::vector<std::string> digits = plainNicks(2, {5}, 200);
    // The sizes must match before the loop, which indexes both lists.
    ASSERT_EQ(host.items.size(), digits.size());
    for (std::size_t i = 0; i < digits.size(); ++i)
        EXPECT_EQ(host.items[i], "_" + digits[i] + "\xE8");
}

TEST(FixedLetters, WinOverTicksAndNeedNone)
{
    FakeHost host;
    host.settings().count = 3;
    host.makeField(2, {7});  // the random row ticked at the fixed position too
    host.shape().fixed[1] = '!';
    run(host);
    for (const std::string& nick : host.items)
        EXPECT_EQ(nick[1], '!');

    // With every position fixed, no row needs a tick. Both nicks come out the same, and that is no
    // error.
    FakeHost allFixed;
    allFixed.settings().count = 2;
    allFixed.field().create(3);
    for (int p = 0; p < 3; ++p)
        allFixed.shape().fixed[p] = "abc"[p];
    run(allFixed);
    EXPECT_EQ(allFixed.items, (std::vector<std::string>{"abc", "abc"}));
}

TEST(FixedLetters, APositionWithNeitherIsStillNamed)
{
    FakeHost host;
    host.field().create(3);
    host.shape().fixed[0] = 'x';
    // Position 1 has a fixed character and position 3 a tick, which leaves position 2 as the one
    // the message must name, counted from 1.
    host.switches().setTicked(1, 3, true);
    run(host);
    EXPECT_EQ(host.transcript,
              (std::vector<std::string>{"gaugeMax 50", "message " + std::string(gen::msg::NothingTicked) + "2"}));
}

// Digits and signs before the first letter are skipped. Russian capitals lie 0x20 below their
// small letters (\xFF to \xDF), except ё, which lies 0x10 above Ё (\xB8 to \xA8) and needs its own
// case.
TEST(Capitalize, TurnsTheFirstLetterOnly)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"abc", "Abc"},
        {"Abc", "Abc"},
        {"12_ab", "12_Ab"},
        {"\xB8\xE6", "\xA8\xE6"},    // ёж -> Ёж
        {"\xFF", "\xDF"},            // я -> Я
        {"9\xE0\xE1", "9\xC0\xE1"},  // 9аб -> 9Аб
        {"!?-", "!?-"},
    };
    for (const Case& c : cases) {
        std::string nick = c.in;
        gen::capitalizeFirstLetter(nick);
        EXPECT_EQ(nick, c.out) << c.in;
    }
}

TEST(Capitalize, KeepsTheDrawsAndComesBeforeTheRules)
{
    TempFiles files;
    FakeHost host;
    host.settings().count = 100;
    host.makeField(1, {1});
    host.shape().capitalize = true;
    // Every capital consonant but Z is forbidden: only a test of the written
    // nick can leave nothing but "Z".
    host.rules().add(files.write("caps.txt", "B\rC\rD\rF\rG\rH\rJ\rK\rL\rM\rN\rP\rQ\rR\rS\rT\rV\rW\rX\r"));
    host.rules_switch = true;
    run(host);
    EXPECT_EQ(host.items, std::vector<std::string>(100, "Z"));

    FakeHost plain;
    plain.settings().count = 50;
    plain.makeField(3, {3, 4, 5});
    plain.shape().capitalize = true;
    run(plain);
    // Capitalizing the plain nicks afterwards must give the same list, so the option may change
    // letters but not draws. The digits of row 5 put the first letter at different places.
    std::vector<std::string> expected = plainNicks(3, {3, 4, 5}, 50);
    for (std::string& nick : expected)
        gen::capitalizeFirstLetter(nick);
    EXPECT_EQ(plain.items, expected);
}

class Separator : public testing::Test {
protected:
    TempFiles files;

    // Builds a new host for each call and runs it with the default seed, so two calls with the
    // same lines and k draw the same pieces and differ only in separator and capitals.
    std::vector<std::string> nicks(const std::string& lines, int k, const std::string& separator,
                                   bool capitalize = false)
    {
        FakeHost host;
        host.settings().mode = gen::Mode::Pieces;
        host.settings().count = 100;
        host.settings().perNick = k;
        host.shape().separator = separator;
        host.shape().capitalize = capitalize;
        // EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_EQ(host.pieces().load(files.write("pieces.txt", lines)), gen::PiecesFile::LoadResult::Loaded);
        run(host);
        return host.items;
    }
};

TEST_F(Separator, StandsBetweenPiecesWithTheSameDraws)
{
    const std::vector<std::string> plain = nicks("ab\rcd\r", 3, "");
    const std::vector<std::string> glued = nicks("ab\rcd\r", 3, "-+");
    ASSERT_EQ(glued.size(), plain.size());
    // The plain nick is six characters, two per piece, so "abcdab" must become "ab-+cd-+ab".
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(glued[i], plain[i].substr(0, 2) + "-+" + plain[i].substr(2, 2) + "-+" + plain[i].substr(4, 2));
    EXPECT_EQ(nicks("ab\rcd\r", 1, "-"), nicks("ab\rcd\r", 1, "")) << "one piece, no separator";
}

TEST_F(Separator, CountsInTheCutToThirtyTwo)
{
    // 16 pieces of ten with "==": the cut falls inside the third separator.
    for (const std::string& nick : nicks("0123456789\rabcdefghij\r", 16, "==")) {
        ASSERT_EQ(nick.size(), 32u);
        EXPECT_EQ(nick.substr(10, 2), "==");
        EXPECT_EQ(nick.substr(22, 2), "==");
        // A piece and its separator take 12 bytes, so the third piece starts at 24 and only 8 of
        // its 10 bytes fit: 10 + 2 + 10 + 2 + 8 = 32.
        EXPECT_EQ(nick.substr(24, 8).find('='), std::string::npos);
    }
    // A long separator: piece, separator, piece, and the first byte of the next one.
    for (const std::string& nick : nicks("0123456789\rabcdefghij\r", 16, "----------=")) {
        ASSERT_EQ(nick.size(), 32u);
        EXPECT_EQ(nick.substr(10, 11), "----------=");
        // 10 + 11 + 10 = 31, so byte 31 is the first dash of the second separator.
        EXPECT_EQ(nick.substr(31), "-");
    }
}

TEST_F(Separator, CapitalizeSeesTheWholeNick)
{
    // "аб" twice must give "Аб_аб": capitalizing each piece before gluing would raise the second
    // one too. In "12_Аб" the first letter is in the second piece.
    for (const std::string& nick : nicks("12\r\xE0\xE1\r", 2, "_", true))
        EXPECT_TRUE(nick == "12_12" || nick == "12_\xC0\xE1" || nick == "\xC0\xE1_12" || nick == "\xC0\xE1_\xE0\xE1")
            << nick;
}

}  // namespace
