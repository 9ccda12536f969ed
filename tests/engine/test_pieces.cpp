/*
 * Tests nicks glued from lines of a text file: how the lines are split, counted and decoded, how
 * the run draws them, and what happens when the file changes or goes away. Loading fixes the
 * number of lines, while their text is looked up again later, so a changed file can give new text
 * under the old count. The run tests share a fixture whose random source records its draws or
 * follows a script, and some add a clock moved by hand to decide when the file is looked at again.
 * Errors and early stops are checked by what was drawn and made before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "generation/AppError.h"
#include "generation/CachedFile.h"
#include "generation/Messages.h"
#include "generation/PiecesFile.h"
#include "generation/Random.h"
#include "generation/Run.h"
#include "tests/engine/FakeHost.h"
#include "tests/engine/ManualClock.h"
#include "tests/engine/TempFiles.h"

namespace {

using LoadResult = gen::PiecesFile::LoadResult;

// The program's generator, recording what each draw was asked and gave.
class RecordingRandom : public gen::RandomSource {
public:
    std::vector<std::uint32_t> asked;
    std::vector<std::uint32_t> given;
    // When set, this decides the draws in place of the generator. The draw number counts from 0
    // over the life of the object, not per run.
    std::function<std::uint32_t(std::size_t, std::uint32_t)> script;  // draw number, n

    void reseed(std::uint32_t seed) override { lcg_.reseed(seed); }
    std::uint32_t draw(std::uint32_t n) override
    {
        // The script runs before the draw is recorded, so asked.size() is the number of the
        // current draw. A script can also act on the file or the clock at this moment, before the
        // drawn piece is used.
        const std::uint32_t k = script ? script(asked.size(), n) : lcg_.draw(n);
        asked.push_back(n);
        given.push_back(k);
        return k;
    }

private:
    gen::Lcg lcg_;
};

std::string numbered(std::size_t i) { return "l" + std::to_string(i); }

class PieceRun : public testing::Test {
protected:
    TempFiles files;
    FakeHost host;
    RecordingRandom random;
    gen::RunStats stats;

    void SetUp() override
    {
        host.settings().mode = gen::Mode::Pieces;
        host.record_appends = false;
    }
    void load(std::string_view bytes)
    {
        ASSERT_EQ(host.pieces().load(files.write("pieces.txt", bytes)), LoadResult::Loaded);
    }
    // host.items and the recorded draws carry over from one run to the next, so a test with two
    // runs clears the items between them.
    void run(std::int64_t count, int k)
    {
        host.settings().count = count;
        host.settings().perNick = k;
        gen::FixedClock clock(2024);
        gen::generate(host, random, clock, stats);
    }
    std::set<std::string> distinctNicks() const { return {host.items.begin(), host.items.end()}; }
};

struct LoadCase {
    const char* name;
    std::string bytes;
    LoadResult result;
    std::uint32_t count;
};

class PiecesLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(PiecesLoad, CountsTheLines)
{
    TempFiles files;
    gen::PiecesFile pieces;
    const std::string path = files.write("pieces.txt", GetParam().bytes);
    EXPECT_EQ(pieces.load(path), GetParam().result);
    EXPECT_EQ(pieces.count(), GetParam().count);
    // A file with too few lines must look as if none were loaded: count 0, no path, loaded()
    // false.
    EXPECT_EQ(pieces.loaded(), GetParam().result == LoadResult::Loaded);
    EXPECT_EQ(pieces.path(), pieces.loaded() ? path : "");
}

// At least two lines are needed, and empty ones count. A break at the very end starts no new line,
// so "ab\r\n" is one line. The byte order mark is not text, and the byte \x1A ends the file for
// the reader. Those two literals are split because the letters after the escape are hex digits and
// would be read as part of it.
INSTANTIATE_TEST_SUITE_P(Files, PiecesLoad,
                         testing::Values(LoadCase{"Empty", "", LoadResult::TooFewLines, 0},
                                         LoadCase{"OneLine", "ab", LoadResult::TooFewLines, 0},
                                         LoadCase{"OneLineWithBreak", "ab\r\n", LoadResult::TooFewLines, 0},
                                         LoadCase{"LfBreaks", "ab\ncd\nef\n", LoadResult::Loaded, 3},
                                         LoadCase{"MixedBreaks", "ab\r\ncd\nef\rgh", LoadResult::Loaded, 4},
                                         LoadCase{"ByteOrderMarkAndOneLine",
                                                  "\xEF\xBB\xBF"
                                                  "ab\n",
                                                  LoadResult::TooFewLines, 0},
                                         LoadCase{"SecondLineHiddenByEndMark",
                                                  "ab\r\n\x1A"
                                                  "cd\r\n",
                                                  LoadResult::TooFewLines, 0},
                                         LoadCase{"TwoLines", "ab\r\ncd\r\n", LoadResult::Loaded, 2},
                                         LoadCase{"LastLineWithoutBreak", "ab\r\ncd", LoadResult::Loaded, 2},
                                         LoadCase{"OneEmptyLine", "ab\r\n\r\n", LoadResult::Loaded, 2},
                                         LoadCase{"OnlyEmptyLines", "\r\n\r\n\r\n", LoadResult::Loaded, 3},
                                         LoadCase{"LoneCrs", "a\rb\rc", LoadResult::Loaded, 3}),
                         [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(PiecesFile, GivesLinesByIndexAndEmptyOnesPastTheEnd)
{
    TempFiles files;
    gen::PiecesFile pieces;
    pieces.load(files.write("pieces.txt", "ab\r\n\r\n c \r\n"));
    pieces.refresh();
    EXPECT_EQ(pieces.count(), 3u);
    EXPECT_EQ(pieces.line(0), "ab");
    EXPECT_EQ(pieces.line(1), "");
    // Spaces around a piece belong to it and are kept.
    EXPECT_EQ(pieces.line(2), " c ");
    EXPECT_EQ(pieces.line(3), "");
    // An index far past the end gives an empty piece too. Runs rely on this when a file has shrunk
    // since it was counted.
    EXPECT_EQ(pieces.line(4000000000u), "");
}

TEST(PiecesFile, GivesTheLinesOfEachKindOfBreak)
{
    TempFiles files;
    gen::PiecesFile pieces;
    // CR LF is one break, but LF CR is two, so an empty line stands between "bb" and "ccc". LF CR
    // LF is an LF and then a CR LF, which gives the second empty line.
    pieces.load(files.write("pieces.txt", "a\r\nbb\n\rccc\n\r\ndd"));
    const std::vector<std::string> expected{"a", "bb", "", "ccc", "", "dd"};
    ASSERT_EQ(pieces.count(), expected.size());
    for (std::uint32_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(pieces.line(i), expected[i]) << "line " << i;
}

TEST(PiecesFile, Utf8PiecesBecomeWindows1251)
{
    TempFiles files;
    gen::PiecesFile pieces;
    pieces.load(files.write("pieces.txt", "кот\nпёс\nwolf\n🐱\n"));
    ASSERT_EQ(pieces.count(), 4u);
    EXPECT_EQ(pieces.line(0), "\xEA\xEE\xF2");
    EXPECT_EQ(pieces.line(1), "\xEF\xB8\xF1");
    EXPECT_EQ(pieces.line(2), "wolf");
    // The cat is four bytes in UTF-8 but one character, so it becomes a single "?" and adds one to
    // unmapped.
    EXPECT_EQ(pieces.line(3), "?") << "a character Windows-1251 lacks";
    ASSERT_NE(pieces.facts(), nullptr);
    EXPECT_EQ(pieces.facts()->encoding, gen::Encoding::Utf8);
    EXPECT_EQ(pieces.facts()->unmapped, 1u);
}

TEST(PiecesFile, CountsEveryLineOfALongFile)
{
    TempFiles files;
    gen::PiecesFile pieces;
    // The sizes lie on both sides of 65,536, where a count or index kept in 16 bits would wrap
    // round to 0. Reading the last line checks the index as well as the count.
    for (const std::size_t n : {65535u, 65536u, 65537u, 70000u}) {
        pieces.load(files.write("pieces.txt", linesOf(n, numbered)));
        EXPECT_EQ(pieces.count(), n);
        EXPECT_EQ(pieces.line(static_cast<std::uint32_t>(n - 1)), numbered(n - 1));
    }
}

TEST(PiecesFile, FailedLoadLeavesNoFileLoaded)
{
    TempFiles files;
    gen::PiecesFile pieces;
    ASSERT_EQ(pieces.load(files.write("good.txt", "ab\r\ncd\r\n")), LoadResult::Loaded);
    // The good file loaded before is dropped as well; the object does not fall back to it.
    EXPECT_EQ(pieces.load(files.write("short.txt", "ab\r\n")), LoadResult::TooFewLines);
    EXPECT_FALSE(pieces.loaded());
    EXPECT_EQ(pieces.count(), 0u);
}

TEST(PiecesFile, LoadingAgainCountsAnew)
{
    TempFiles files;
    gen::PiecesFile pieces;
    pieces.load(files.write("pieces.txt", "ab\r\ncd\r\n"));
    files.write("pieces.txt", "ab\r\ncd\r\nef\r\n");
    EXPECT_EQ(pieces.count(), 2u) << "not counted until loaded again";
    pieces.load(files.path("pieces.txt"));
    EXPECT_EQ(pieces.count(), 3u);
}

TEST_F(PieceRun, TwoLinesTwoPiecesGiveTheFourCombinations)
{
    load("ab\r\ncd\r\n");
    run(200, 2);
    EXPECT_EQ(stats.outcome, gen::RunOutcome::Completed);
    EXPECT_EQ(distinctNicks(), (std::set<std::string>{"abab", "abcd", "cdab", "cdcd"}));
    // 200 nicks of two pieces make 400 draws, each among the 2 lines.
    EXPECT_EQ(random.asked, std::vector<std::uint32_t>(400, 2u)) << "one draw per piece, n = count";
}

TEST_F(PieceRun, SixteenPiecesOfTenAreCutToThirtyTwo)
{
    const std::vector<std::string> lines{"0123456789", "abcdefghij", "ABCDEFGHIJ", "klmnopqrst"};
    load(linesOf(lines.size(), [&](std::size_t i) { return lines[i]; }));
    run(50, 16);
    ASSERT_EQ(host.items.size(), 50u);
    // Four pieces already fill the 32 characters, yet all 16 are drawn. Stopping early would
    // change the draws of each later nick.
    ASSERT_EQ(random.given.size(), 50u * 16u) << "pieces past 32 characters are still drawn";
    for (std::size_t nick = 0; nick < 50; ++nick) {
        std::string glued;
        // Rebuilds the nick from the recorded draws, 16 to a nick, and cuts it only at the end.
        for (std::size_t piece = 0; piece < 16; ++piece)
            glued += lines[random.given[nick * 16 + piece]];
        EXPECT_EQ(host.items[nick], glued.substr(0, 32));
    }
}

TEST_F(PieceRun, ShrunkFileGivesEmptyPieces)
{
    load(linesOf(10, numbered));
    files.write("pieces.txt", linesOf(3, numbered));
    run(1000, 1);
    const auto empty = std::count(host.items.begin(), host.items.end(), "");
    EXPECT_EQ(distinctNicks(), (std::set<std::string>{"", "l0", "l1", "l2"}));
    // The count stays 10 while 3 lines are left, so 7 draws in 10 give an empty piece: about 700
    // of 1000, with room on either side for chance.
    EXPECT_GT(empty, 600);
    EXPECT_LT(empty, 800);
}

TEST_F(PieceRun, GrownFileIsDrawnFromItsCountedLines)
{
    load(linesOf(3, numbered));
    files.write("pieces.txt", linesOf(10, [](std::size_t i) { return "new" + std::to_string(i); }));
    run(100, 1);
    // The text is the new one, but indexes are still drawn below the loaded count of 3, so "new3"
    // and later lines never appear.
    EXPECT_EQ(distinctNicks(), (std::set<std::string>{"new0", "new1", "new2"}));
}

TEST_F(PieceRun, ChangedFileIsReadAnewByTheNextRun)
{
    load("ab\r\ncd\r\n");
    run(20, 1);
    EXPECT_EQ(distinctNicks(), (std::set<std::string>{"ab", "cd"}));
    host.items.clear();
    // The new text has as many bytes as the old, so the file's size alone would not show the
    // change.
    files.write("pieces.txt", "xy\r\nzw\r\n");
    run(20, 1);
    EXPECT_EQ(distinctNicks(), (std::set<std::string>{"xy", "zw"}));
}

// The file changes while the run goes on; the clock moves only when the test
// says so.
class PieceRunWithClock : public PieceRun {
protected:
    ManualClock clock;
    void SetUp() override
    {
        PieceRun::SetUp();
        // The clock is set before the load, so that the file's first look is already timed by it.
        host.pieces().setClock(clock);
        load("ab\r\ncd\r\n");
    }
    // Does `change` after the draw of the given nick (one piece per nick).
    void changeAfterNick(std::size_t nick, std::function<void()> change)
    {
        // Copies the arguments because the script is called long after this function returns. Each
        // draw comes from a generator seeded with the draw's own number, so what is drawn does not
        // depend on when the change happens.
        random.script = [=, this](std::size_t draw, std::uint32_t n) {
            if (draw == nick)
                change();
            return gen::Lcg(static_cast<std::uint32_t>(draw)).draw(n);
        };
    }
    // Takes the nicks from `from` up to but not including `to`.
    std::set<std::string> nicks(std::size_t from, std::size_t to) const
    {
        return {host.items.begin() + static_cast<std::ptrdiff_t>(from),
                host.items.begin() + static_cast<std::ptrdiff_t>(to)};
    }
};

TEST_F(PieceRunWithClock, ChangeIsSeenAtTheFirstLookAfterTheInterval)
{
    changeAfterNick(2, [this] {
        files.write("pieces.txt", "xy\r\nzw\r\n");
        clock.advance(gen::CachedFile::CheckIntervalNs / 2);
    });
    // Wraps the earlier script in a copy. A reference to random.script would make the new script
    // call itself without end.
    random.script = [script = random.script, this](std::size_t draw, std::uint32_t n) {
        if (draw == 20)
            clock.advance(gen::CachedFile::CheckIntervalNs / 2);
        return script(draw, n);
    };
    run(40, 1);
    // The second half of the interval passes during draw 20. The file is looked at before a draw,
    // so nick 20 still comes from the old lines and nick 21 is the first from the new ones.
    EXPECT_EQ(nicks(0, 21), (std::set<std::string>{"ab", "cd"})) << "within the interval";
    EXPECT_EQ(nicks(21, 40), (std::set<std::string>{"xy", "zw"}));
}

TEST_F(PieceRunWithClock, RunStartsFromTheFileAsItIs)
{
    files.write("pieces.txt", "xy\r\nzw\r\n");
    // The start of a run looks at the file whatever the interval says, so the change made after
    // SetUp's load is seen.
    run(20, 1);
    EXPECT_EQ(distinctNicks(), (std::set<std::string>{"xy", "zw"})) << "the clock has not moved";
}

struct Disappearance {
    const char* name;
    std::function<void(TempFiles&)> make;
    std::string_view message;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PieceFileGoneDuringARun : public PieceRunWithClock, public testing::WithParamInterface<Disappearance> {};

TEST_P(PieceFileGoneDuringARun, StopsTheRunAtTheNextLook)
{
    changeAfterNick(4, [this] {
        GetParam().make(files);
        clock.passInterval();
    });
    try {
        run(10, 1);
        ADD_FAILURE() << "no error";
    } catch (const gen::AppError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    // The file goes away during draw 4, the fifth. That nick is still made, and the look before
    // the sixth throws.
    EXPECT_EQ(host.items.size(), 5u) << "the nick drawn before the change is made";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PieceFileGoneDuringARun,
    testing::Values(Disappearance{"Deleted", [](TempFiles& f) { f.remove("pieces.txt"); }, gen::msg::FileNotFound},
                    Disappearance{"FolderInItsPlace",
                                  [](TempFiles& f) {
                                      // The file has to go first, since a folder cannot be created
                                      // over it. The path then exists but cannot be read as a
                                      // file, hence a different message.
                                      f.remove("pieces.txt");
                                      std::filesystem::create_directory(f.path("pieces.txt"));
                                  },
                                  gen::msg::FileAccessDenied}),
    [](const testing::TestParamInfo<Disappearance>& info) { return std::string(info.param.name); });

TEST_F(PieceRun, DeletedFileStopsTheRunAtItsFirstPiece)
{
    load("ab\r\ncd\r\n");
    files.remove("pieces.txt");
    try {
        run(5, 2);
        ADD_FAILURE() << "no error";
    } catch (const gen::AppError& e) {
        EXPECT_EQ(std::string(e.what()), gen::msg::FileNotFound);
    }
    EXPECT_TRUE(host.items.empty());
    // The error comes before the first draw, so a failed run uses up no random numbers.
    EXPECT_TRUE(random.asked.empty());
    EXPECT_EQ(host.selected, -1);
    EXPECT_TRUE(host.pieces().loaded()) << "the path stays until another load";
}

TEST_F(PieceRun, AttemptLimitAfterTenThousandCandidates)
{
    load("ab\r\nac\r\n");
    host.rules_switch = true;
    // Both lines contain "a", so the rule refuses each candidate and the run can end only at the
    // limit.
    host.rules().add(files.write("rules.txt", "a\r\n"));
    run(5, 3);
    EXPECT_EQ(stats.outcome, gen::RunOutcome::AttemptLimit);
    EXPECT_EQ(stats.candidates, 10000u);
    // 10,000 candidates of three pieces each.
    EXPECT_EQ(random.asked.size(), 30000u);
    EXPECT_TRUE(host.items.empty());
    EXPECT_EQ(
        std::count(host.transcript.begin(), host.transcript.end(), "error " + std::string(gen::msg::AttemptLimit)), 1);
}

TEST_F(PieceRun, TenThousandthCandidateCanStillBeAccepted)
{
    load("ab\r\ncd\r\n");
    host.rules_switch = true;
    host.rules().add(files.write("rules.txt", "ab\r\n"));
    // Draws 0 to 9998 give "ab", which the rule refuses 9999 times; draw 9999 gives "cd". The
    // limit may stop the run only after the 10,000th candidate has been tested, not before.
    random.script = [](std::size_t draw, std::uint32_t) { return draw < 9999 ? 0u : 1u; };
    run(1, 1);
    EXPECT_EQ(stats.outcome, gen::RunOutcome::Completed);
    EXPECT_EQ(stats.candidates, 10000u);
    EXPECT_EQ(host.items, std::vector<std::string>{"cd"});
}

TEST_F(PieceRun, EarlyStops)
{
    host.record_appends = true;
    // No file has been loaded yet, so the run ends with a message instead of an error.
    run(5, 2);
    EXPECT_EQ(host.transcript.back(), "message " + std::string(gen::msg::NoPiecesFile));

    load("ab\r\ncd\r\n");
    host.rules().add(files.path("PIECES.txt"));
    // Adds the path spelled exactly as it was loaded, beside the one in capitals, so a match does
    // not depend on case being ignored.
    host.rules().add(files.path("pieces.txt"));
    host.transcript.clear();
    run(5, 2);
    EXPECT_EQ(host.transcript.back(), "message " + std::string(gen::msg::PiecesIsRuleFile))
        << "refused with rules off too";
    EXPECT_TRUE(host.items.empty());
    // The record covers both runs: neither stop may come after a draw.
    EXPECT_TRUE(random.asked.empty());
}

}  // namespace
