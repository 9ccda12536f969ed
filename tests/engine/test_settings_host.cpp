/*
 * Checks a host that is filled from a RunSettings value: what it hands to a run, what a run makes
 * from it, and the figures worked out from it. KeepingHost adds the output side by storing nicks
 * and messages in vectors, and letters() builds the settings for letter mode. The last test needs
 * no host and checks how rejection counts become a short, ordered list of reasons for a stopped
 * run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFiles.h"
#include "generation/Random.h"
#include "generation/Run.h"
#include "generation/RunFigures.h"
#include "generation/SettingsHost.h"
#include "generation/StopCauses.h"

namespace {

// A run served from settings, keeping the nicks it is given.
class KeepingHost final : public gen::SettingsHost {
public:
    using SettingsHost::SettingsHost;
    std::vector<std::string> nicks;
    // Plain messages and errors land in the same list, in the order they come.
    std::vector<std::string> messages;

    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    void showError(std::string_view text) override { messages.emplace_back(text); }
    // The gauge and the selection are dropped, as no test here looks at them.
    void setGaugeMax(std::int64_t) override {}
    void setGaugeProgress(std::int64_t) override {}
    // The view is copied into a string of its own, so the nick outlives the call.
    void appendNick(std::string_view nick) override { nicks.emplace_back(nick); }
    // Has to follow the stored nicks, because the host is asked for the size of its list and a
    // fixed answer would not match it.
    std::int64_t itemCount() override { return static_cast<std::int64_t>(nicks.size()); }
    void setSelectedIndex(std::int64_t) override {}
};

gen::RunSettings letters(std::vector<std::uint8_t> pattern)
{
    gen::RunSettings s;
    s.pattern = std::move(pattern);
    // The size is taken from s.pattern because the parameter has been moved from by now. The
    // entries start empty, one per position, so a test can assign fixed[i] directly.
    s.fixed.resize(s.pattern.size());
    return s;
}

// Row 1 gives 1, row 3 gives 4 and row 7 gives 64. Rows count from 1, and r = 0 would shift by a
// negative amount.
constexpr std::uint8_t Row(int r) { return static_cast<std::uint8_t>(1u << (r - 1)); }

TEST(SettingsHost, LaysOutTheFieldTheShapeAndTheChecks)
{
    gen::RunSettings s = letters({Row(1), static_cast<std::uint8_t>(Row(2) | Row(3)), 0});
    // Index 2 is the third position, whose pattern is 0: nothing is ticked there and the fixed
    // character fills it. It still counts towards the width of 3.
    s.fixed[2] = '7';
    s.capitalize = true;
    s.checks.unique = true;
    s.checks.minLength = 2;
    s.count = 9;
    KeepingHost host(s);
    const gen::LetterField& field = host.letterField();
    EXPECT_EQ(field.placeWidth(), 3);
    EXPECT_TRUE(field.ticked(1, 1));
    // The mask of one position must not leak into its neighbour: row 2 is ticked at position 2 but
    // not at position 1.
    EXPECT_FALSE(field.ticked(2, 1));
    EXPECT_TRUE(field.ticked(2, 2));
    EXPECT_TRUE(field.ticked(3, 2));
    EXPECT_EQ(host.nickShape().fixed[2], '7');
    EXPECT_TRUE(host.nickShape().capitalize);
    // An assertion, since the next lines read through the pointer.
    ASSERT_NE(host.nickChecks(), nullptr);
    EXPECT_TRUE(host.nickChecks()->unique);
    EXPECT_EQ(host.nickChecks()->minLength, 2);
    EXPECT_EQ(host.count(), 9);
    EXPECT_EQ(host.likeRun(), nullptr);
}

TEST(SettingsHost, HasNoChecksUnlessAsked)
{
    KeepingHost host(letters({Row(1)}));
    // With no check asked for there is no object at all, so a caller must test for null before it
    // reads a setting.
    EXPECT_EQ(host.nickChecks(), nullptr);
    EXPECT_FALSE(host.rulesOn());
}

TEST(SettingsHost, MakesTheNicksOfItsSettings)
{
    gen::RunSettings s = letters({Row(1), Row(2)});
    s.count = 5;
    KeepingHost host(s);
    gen::Lcg random;
    gen::FixedClock clock(1);
    gen::RunStats stats;
    gen::generate(host, random, clock, stats);
    EXPECT_EQ(stats.outcome, gen::RunOutcome::Completed);
    ASSERT_EQ(host.nicks.size(), 5u);
    for (const std::string& nick : host.nicks)
        EXPECT_EQ(nick.size(), 2u);
}

// The figures of the three kinds of settings, as the tool's --stats and the
// page show them.
struct FiguresCase {
    const char* name;
    std::vector<std::uint8_t> pattern;  // letter mode when not empty
    std::string pieces;                 // piece mode otherwise
    int perNick;
    bool russianSpelling;
    bool singleScript;
    std::string distinct;
    bool exact;
    // Compared as text; an empty one expects the optional figure to be absent, which differs from
    // a count of "0".
    std::string spelled;  // "" when not counted
};

class Figures : public testing::TestWithParam<FiguresCase> {};

TEST_P(Figures, CountWhatTheSettingsCanMake)
{
    const FiguresCase& c = GetParam();
    TempFiles files;
    gen::RunSettings s = c.pattern.empty() ? gen::RunSettings{} : letters(c.pattern);
    if (c.pattern.empty()) {
        s.mode = gen::Mode::Pieces;
        s.piecesPath = files.write("pieces.txt", c.pieces);
        s.perNick = c.perNick;
    }
    s.checks.russianSpelling = c.russianSpelling;
    s.checks.singleScript = c.singleScript;
    KeepingHost host(s);
    // The figures are counted from loaded pieces, so the file named in the settings is read here
    // first.
    if (s.mode == gen::Mode::Pieces) {
        ASSERT_EQ(host.pieces().load(s.piecesPath), gen::PiecesFile::LoadResult::Loaded);
    }
    const gen::RunFigures figures = gen::runFigures(host, 100, s.checks);
    // A Latin consonant and vowel make 20 * 6 = 120 nicks, the Russian pair 23 * 10 = 230, and two
    // out of three pieces 3 * 3 = 9. The spelling check leaves this number alone: the Russian pair
    // still has 230 here and gets its 188 as a separate figure.
    EXPECT_EQ(figures.space.distinct.toString(), c.distinct);
    EXPECT_EQ(figures.space.distinctExact, c.exact);
    EXPECT_EQ(figures.spelled ? figures.spelled->toString() : "", c.spelled);
    // Spelling is counted for letters but not for pieces, so the flag is due when the check is on
    // in piece mode.
    EXPECT_EQ(figures.spellingLeftOut, c.russianSpelling && c.pattern.empty());
}

// Latin consonants (row 1) and vowels (row 2), Russian consonants (row 3) and
// vowels (row 4), as the tool's --stats counts them.
const FiguresCase figuresCases[] = {
    {"LatinPair", {Row(1), Row(2)}, "", 0, false, false, "120", true, ""},
    {"RussianPairSpelled", {Row(3), Row(4)}, "", 0, true, false, "230", true, "188"},
    {"PiecesTwoOfThree", {}, "ба\nву\nга\n", 2, false, false, "9", true, ""},
    {"PiecesSpellingLeftOut", {}, "a\nab\nb\n", 2, true, false, "9", true, ""},
};

INSTANTIATE_TEST_SUITE_P(SettingsHost, Figures, testing::ValuesIn(figuresCases),
                         [](const testing::TestParamInfo<FiguresCase>& info) { return info.param.name; });

TEST(StopReasons, TheMostCommonFirstAtMostThreeWithTheirAdvice)
{
    gen::RunStats stats;
    stats.rejectedRules = 5;
    stats.rejectedExamples = 0;
    gen::NickChecks::Rejections checks;
    checks.repeats = 9;
    checks.taken = 5;
    checks.spelling = 1;
    checks.mixedScripts = 2;
    const std::vector<gen::StopReason> reasons = gen::stopReasons(gen::Mode::Like, true, stats, checks);
    // Five causes have counts above zero: 9, 5, 5, 2 and 1. The first three stay, while mixed
    // scripts and spelling are cut. An assertion is used because the lines below index up to 2.
    ASSERT_EQ(reasons.size(), 3u);
    EXPECT_EQ(reasons[0].cause, gen::StopCause::Repeats);
    EXPECT_EQ(reasons[1].cause, gen::StopCause::Rules);  // ties keep their order
    EXPECT_EQ(reasons[1].advice, gen::StopAdvice::FewerRulesOrCase);
    EXPECT_EQ(reasons[2].cause, gen::StopCause::Taken);
    // With nothing rejected the list is empty, so a caller cannot count on a first entry.
    EXPECT_TRUE(gen::stopReasons(gen::Mode::Letters, false, {}, {}).empty());
    // A single rejection is enough to be listed, and in piece mode the spelling cause carries
    // advice of its own.
    EXPECT_EQ(gen::stopReasons(gen::Mode::Pieces, false, {}, {.spelling = 1})[0].advice,
              gen::StopAdvice::SpellingPieces);
}

}  // namespace
