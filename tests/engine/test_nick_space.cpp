/*
 * Checks the computed figures for a nick space (distinct nicks, collision bits, expected repeats)
 * against figures found another way. For small settings EveryDraw drives the generator through
 * every possible sequence of draws, enumerate() adds up each nick's chance, and expectSame()
 * compares the resulting table with letterSpace() or pieceSpace(). Spaces too big to walk are
 * checked against hand-worked formulas or a binomial series. Where the engine gives only bounds,
 * the tests ask that the bounds hold the true value and say that they are not exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "generation/BigCount.h"
#include "generation/LetterPlan.h"
#include "generation/NickSpace.h"
#include "generation/Run.h"
#include "tests/engine/FakeHost.h"
#include "tests/engine/TempFiles.h"

namespace {

// Walks through every sequence of draws a run can take, one run per call,
// and knows the chance of the sequence it gave.
class EveryDraw : public gen::RandomSource {
public:
    // The product of 1/n over the draws of the current sequence. It must be read before next(),
    // which sets it back to 1.
    long double chance = 1;

    // Does nothing, so that a reseed cannot disturb the place in the walk.
    void reseed(std::uint32_t) override {}
    std::uint32_t draw(std::uint32_t n) override
    {
        // Up to the end of the path the earlier choices are replayed; past it a new step starts at
        // 0. This relies on the generator asking for the same n whenever the draws before it were
        // the same.
        if (at_ == path_.size())
            path_.push_back({0, n});
        chance /= n;
        return path_[at_++].value;
    }
    // Moves on to the next sequence; false after the last one.
    bool next()
    {
        // Works like an odometer: steps the last run did not reach are dropped, then steps at
        // their last value, and the deepest step left moves up by one. With draws of n = 2 and
        // then n = 3 the walk gives 00, 01, 02, 10, 11, 12 and stops, each with chance 1/6.
        path_.resize(at_);
        while (!path_.empty() && path_.back().value + 1 == path_.back().n)
            path_.pop_back();
        if (path_.empty())
            return false;
        ++path_.back().value;
        at_ = 0;
        chance = 1;
        return true;
    }

private:
    struct Step {
        std::uint32_t value;
        std::uint32_t n;
    };
    std::vector<Step> path_;
    std::size_t at_ = 0;
};

// Every nick the host's settings can make, with its chance, found by running
// the generator through every sequence of draws.
std::map<std::string, long double> enumerate(FakeHost& host)
{
    // One nick per run, so that one sequence of draws stands for exactly one nick.
    host.settings().count = 1;
    host.record_appends = false;
    std::map<std::string, long double> nicks;
    EveryDraw random;
    gen::FixedClock clock(0);
    do {
        host.items.clear();
        host.transcript.clear();
        gen::RunStats stats;
        gen::generate(host, random, clock, stats);
        EXPECT_EQ(host.items.size(), 1u);
        // Adds instead of assigning, because different sequences can give the same nick, as "ab" +
        // "c" and "a" + "bc" do.
        nicks[host.items.front()] += random.chance;
    } while (random.next());
    return nicks;
}

// Minus log2 of the chance that two independent nicks are equal, which is the sum of the squared
// chances. Four equally likely nicks give 4 * (1/4)^2 = 1/4, so 2 bits.
long double collisionBits(const std::map<std::string, long double>& nicks)
{
    long double squares = 0;
    for (const auto& [nick, q] : nicks)
        squares += q * q;
    return -std::log2(squares);
}

// n minus the expected number of distinct nicks among n.
long double repeats(const std::map<std::string, long double>& nicks, std::int64_t n)
{
    // A nick of chance q turns up at least once among n with chance 1 - (1 - q)^n, and the sum of
    // these is the expected number of distinct nicks. For ten equal nicks and n = 2 that is 10 *
    // 0.19 = 1.9, so 0.1 repeats.
    long double distinct = 0;
    for (const auto& [nick, q] : nicks)
        distinct += 1 - std::pow(1 - q, static_cast<long double>(n));
    return static_cast<long double>(n) - distinct;
}

// The expected repeats of a space whose figures are exact.
long double exactRepeats(const gen::NickSpace& space, std::int64_t n)
{
    // expectedRepeats gives a low and a high figure; an exact space must bring them together, so
    // either can be returned.
    const gen::Repeats r = gen::expectedRepeats(space, n);
    EXPECT_EQ(r.low, r.high) << n << " nicks";
    return r.low;
}

void expectSame(const gen::NickSpace& space, const std::map<std::string, long double>& nicks)
{
    EXPECT_EQ(space.distinct.toString(), std::to_string(nicks.size()));
    EXPECT_NEAR(static_cast<double>(space.collisionBits), static_cast<double>(collisionBits(nicks)), 1e-9);
    for (std::int64_t n : {1, 2, 10, 1000}) {
        const long double want = repeats(nicks, n);
        // The tolerance is relative, plus a tiny fixed part for n = 1, where the expected value is
        // zero up to rounding.
        EXPECT_NEAR(static_cast<double>(exactRepeats(space, n)), static_cast<double>(want),
                    1e-9 * static_cast<double>(want) + 1e-15)
            << n << " nicks";
    }
}

struct LetterCase {
    const char* name;
    std::vector<std::vector<int>> rows;  // ticked rows of each position
};

// gtest calls this to print the parameter, so a failing test shows the case's name.
void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.name; }

class LetterStats : public testing::TestWithParam<LetterCase> {};

TEST_P(LetterStats, MatchEveryNickTheRunCanMake)
{
    FakeHost host;
    host.field().create(static_cast<int>(GetParam().rows.size()));
    // The rows are listed from position 0, but setTicked counts positions from 1.
    for (std::size_t p = 0; p < GetParam().rows.size(); ++p)
        for (int r : GetParam().rows[p])
            host.switches().setTicked(r, static_cast<int>(p) + 1, true);
    const auto nicks = enumerate(host);
    const gen::NickSpace space = gen::letterSpace(gen::LetterPlan(host.field()));
    EXPECT_TRUE(space.distinctExact && space.collisionExact && space.groupsExact);
    expectSame(space, nicks);

    // Counts the nicks that do not hold both alphabets. Those without letters, such as two digits,
    // count as well, and the engine's oneScript must agree.
    std::size_t oneScript = 0;
    for (const auto& [nick, q] : nicks) {
        bool latin = false, russian = false;
        // unsigned char is needed: with a signed char the Russian bytes would be negative and
        // never reach 0xB8. That bound is ё, the lowest of the small Russian letters here.
        for (unsigned char c : nick) {
            latin = latin || (c >= 'a' && c <= 'z');
            russian = russian || c >= 0xB8;
        }
        oneScript += !(latin && russian);
    }
    EXPECT_EQ(space.oneScript->toString(), std::to_string(oneScript));
}

// The patterns stay small because each is walked draw by draw. UnevenClasses joins rows of 20 and
// 6 letters with ten digits, so 26 * 10 = 260 nicks, while MixedScripts has nicks of one alphabet
// and of both, which makes oneScript smaller than distinct.
INSTANTIATE_TEST_SUITE_P(Patterns, LetterStats,
                         testing::Values(LetterCase{"Digits", {{5}, {5}}}, LetterCase{"UnevenClasses", {{1, 2}, {5}}},
                                         LetterCase{"ThreeClassesThenPunctuation", {{3, 4, 5}, {6}}},
                                         LetterCase{"MixedScripts", {{2, 4}, {2, 4}, {5}}},
                                         LetterCase{"LatinAndRussianConsonants", {{1, 3}, {2}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LetterStats, AFixedCharacterIsOneNickWideAndCertain)
{
    FakeHost host;
    host.makeField(3, {1, 5});
    gen::LetterPlan plan(host.field());
    // The plan is changed directly and letterFor is called for each position, so this checks the
    // plan and its figures without a whole run.
    plan.positions[1].fixed = '_';
    std::map<std::string, long double> nicks;
    EveryDraw random;
    do {
        std::string nick;
        for (int p = 0; p < plan.width; ++p)
            nick.push_back(gen::letterFor(plan.positions[p], random));
        nicks[nick] += random.chance;
    } while (random.next());
    // Rows 1 and 5 hold 20 + 10 = 30 characters, so the nicks number 30 * 1 * 30 = 900. The fixed
    // position multiplies the count and the chances by one.
    EXPECT_EQ(nicks.size(), 900u);
    EXPECT_EQ(nicks.begin()->first[1], '_');
    expectSame(gen::letterSpace(plan), nicks);
}

TEST(LetterStats, RandomRowGivesEachClassOneSixth)
{
    // Too many draws to walk through: the figures worked out by hand.
    FakeHost host;
    // Row 2 is ticked beside the random row 7, yet the figures are those of row 7 alone: the six
    // classes keep equal shares.
    host.makeField(2, {2, 7});
    const gen::NickSpace space = gen::letterSpace(gen::LetterPlan(host.field()));
    EXPECT_EQ(space.distinct.toString(), "10000");
    // A character in a class of s has chance 1 / (6s), so the class adds s * (1 / (6s))^2 = 1 /
    // (36s) to the collision chance. The six sizes add up to 100, which gives the 100 * 100 =
    // 10,000 nicks above.
    const long double perPosition = (1.0L / 20 + 1.0L / 6 + 1.0L / 23 + 1.0L / 10 + 1.0L / 10 + 1.0L / 31) / 36;
    // The positions are independent, so their collision chances multiply and their bits add: twice
    // the bits of one.
    EXPECT_NEAR(static_cast<double>(space.collisionBits), static_cast<double>(-2 * std::log2(perPosition)), 1e-12);
}

TEST(LetterStats, BigPatternsCountInFull)
{
    FakeHost host;
    host.makeField(32, {7});
    const gen::NickSpace space = gen::letterSpace(gen::LetterPlan(host.field()));
    // 100 characters at 32 positions make 100^32 = 10^64 nicks, far beyond a 64-bit integer, so
    // the count must be kept in full.
    EXPECT_EQ(space.distinct.toString(), "1" + std::string(64, '0'));
    EXPECT_NEAR(static_cast<double>(space.distinct.log2()), 64 * std::log2(10.0), 1e-9);
    // A million nicks form about 5 * 10^11 pairs, each with a tiny chance of matching. Subtracting
    // the distinct count from n in floating point can leave rounding noise far above 1e-30, so the
    // figure has to be reached in another way.
    EXPECT_NEAR(static_cast<double>(exactRepeats(space, 1000000)), 0, 1e-30);
}

TEST(LetterStats, RepeatsOfAFewDigitsAreTheBirthdayFigures)
{
    FakeHost host;
    host.makeField(1, {5});
    const gen::NickSpace space = gen::letterSpace(gen::LetterPlan(host.field()));
    // Ten equal nicks drawn 50 times: about 9.95 distinct ones are expected, which leaves about
    // 40.05 repeats.
    EXPECT_NEAR(static_cast<double>(exactRepeats(space, 50)), 50 - 10 * (1 - std::pow(0.9, 50)), 1e-12);
    // A single nick cannot repeat anything, so the result must be exactly zero, with no tolerance.
    EXPECT_EQ(static_cast<double>(exactRepeats(space, 1)), 0);
}

struct PieceCase {
    const char* name;
    const char* text;
    int perNick;
};

void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

class PieceStats : public testing::TestWithParam<PieceCase> {};

TEST_P(PieceStats, MatchEveryNickTheRunCanMake)
{
    TempFiles files;
    FakeHost host;
    host.settings().mode = gen::Mode::Pieces;
    host.settings().perNick = GetParam().perNick;
    // ASSERT, since without loaded lines there would be no nick to enumerate.
    ASSERT_EQ(host.pieces().load(files.write("pieces.txt", GetParam().text)), gen::PiecesFile::LoadResult::Loaded);
    const auto nicks = enumerate(host);
    const gen::NickSpace space = gen::pieceSpace(host.pieces(), GetParam().perNick);
    // expectSame also demands exact repeat figures, so files this small must not fall back to
    // bounds.
    expectSame(space, nicks);
}

// In RepeatedLines "ab" is three of four lines and has chance 3/4. In GluedTwoWays "abc" comes
// about in two ways, so 16 sequences give 15 nicks. EmptyLine gives the strings of x and y up to
// three long: 1 + 2 + 4 + 8 = 15 from 27 sequences. In CutAtThirtyTwo two long lines make 46
// characters, and LongLineAlone is cut with no second piece.
INSTANTIATE_TEST_SUITE_P(
    Files, PieceStats,
    testing::Values(PieceCase{"Plain", "ab\r\ncd\r\nef\r\n", 3},
                    PieceCase{"RepeatedLines", "ab\r\nab\r\nab\r\ncd\r\n", 2},
                    PieceCase{"GluedTwoWays", "ab\r\nc\r\na\r\nbc\r\n", 2}, PieceCase{"EmptyLine", "x\r\n\r\ny\r\n", 3},
                    PieceCase{"CutAtThirtyTwo", "0123456789abcdefghij\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nz\r\n", 3},
                    PieceCase{"LongLineAlone", "0123456789abcdefghij0123456789abcdefghij\r\nab\r\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PieceStats, ASeparatorKeepsGluedPiecesApart)
{
    TempFiles files;
    gen::PiecesFile pieces;
    ASSERT_EQ(pieces.load(files.write("p.txt", "a\r\n\r\nab\r\n")), gen::PiecesFile::LoadResult::Loaded);
    // Nine sequences, but "a" comes from "a" + "" and "" + "a", and "ab" likewise twice, which
    // leaves 7. With the dash, "a-" and "-a" differ, so all 9 count.
    EXPECT_EQ(gen::pieceSpace(pieces, 2).distinct.toString(), "7");
    EXPECT_EQ(gen::pieceSpace(pieces, 2, "-").distinct.toString(), "9");
    // Too many sequences to glue one by one: a bound, of the sequences up to
    // the cut (3^16 without it).
    EXPECT_EQ(gen::pieceSpace(pieces, 16, "-").distinct.toString(), "32583073");
    // The caller must be able to tell that the figure above is a bound.
    EXPECT_FALSE(gen::pieceSpace(pieces, 16, "-").distinctExact);
}

// Lines that reach the cut end their nick: whatever follows them is never
// seen, and is not counted.
TEST(PieceStats, TheCutMergesWhatFollowsALongLine)
{
    TempFiles files;
    // Numbers from 1000 keep each line at 12 + 4 + 22 = 38 characters. The number lies within the
    // first 32, so the cut lines still differ and the count is 400 whatever perNick is.
    const std::string longLines = linesOf(
        400, [](std::size_t i) { return "line number " + std::to_string(1000 + i) + " of the long ones here"; });
    gen::PiecesFile pieces;
    ASSERT_EQ(pieces.load(files.write("p.txt", longLines)), gen::PiecesFile::LoadResult::Loaded);
    for (const int perNick : {2, 5, 16})
        EXPECT_EQ(gen::pieceSpace(pieces, perNick, "-").distinct.toString(), "400") << perNick;
}

TEST(PieceStats, ManySequencesGiveBoundsUnlessTheyCannotMeet)
{
    TempFiles files;
    // The lines run from "a0" to "j9": 100 different ones, each two characters long.
    const std::string sameLength = linesOf(100, [](std::size_t i) {
        return std::string{static_cast<char>('a' + i / 10), static_cast<char>('0' + i % 10)};
    });
    const std::string mixed = sameLength + "a\r\nb\r\n";
    // The lines run from "x00" to "x99"; taking the first digit off 100 + i keeps the leading
    // zero.
    const std::string threeLetters =
        linesOf(100, [](std::size_t i) { return "x" + std::to_string(100 + i).substr(1); });
    struct Case {
        const std::string* text;
        int perNick;
        bool exact;
        int lines;  // distinct
        const char* distinct;
    };
    // Sixteen lines of two characters fill 32 exactly, so nothing is cut and 100^16 = 10^32 is
    // exact. Eleven of three make 33, so the cut takes the last digit and 100^11 = 10^22 is only a
    // bound. The mixed file has lines of two lengths, and its 102^4 = 108,243,216 is also given as
    // a bound.
    for (const Case& c :
         {Case{&sameLength, 16, true, 100, "100000000000000000000000000000000"},
          Case{&threeLetters, 11, false, 100, "10000000000000000000000"}, Case{&mixed, 4, false, 102, "108243216"}}) {
        gen::PiecesFile pieces;
        ASSERT_EQ(pieces.load(files.write("p.txt", *c.text)), gen::PiecesFile::LoadResult::Loaded);
        const gen::NickSpace space = gen::pieceSpace(pieces, c.perNick);
        EXPECT_EQ(space.distinct.toString(), c.distinct);
        EXPECT_EQ(space.distinctExact, c.exact) << c.distinct;
        EXPECT_EQ(space.groupsExact, c.exact);
        // Lines of equal chance give log2(lines) bits per piece, and independent pieces add up.
        EXPECT_NEAR(static_cast<double>(space.collisionBits), c.perNick * std::log2(static_cast<double>(c.lines)),
                    1e-9);
    }
}

// The expected repeats among n of the sequences of k lines drawn from lines
// of the given counts: the sum of C(n, j) (-1)^j S_j^k for j = 2..n, S_j the
// sum of the j-th powers of the lines' chances. Its terms fall fast while n
// times the likeliest sequence's chance stays small.
long double binomialRepeats(const std::vector<int>& counts, int k, std::int64_t n)
{
    long double lines = 0;
    for (int c : counts)
        lines += c;
    long double sum = 0;
    long double choose = 1;  // C(n, j)
    for (std::int64_t j = 1; j <= n; ++j) {
        // C(n, j) comes from C(n, j - 1) by the factor (n - j + 1) / j, starting from C(n, 0) = 1.
        // The pass for j = 1 must run for this step although it adds no term.
        choose = choose * static_cast<long double>(n - j + 1) / static_cast<long double>(j);
        if (j < 2)
            continue;
        long double power = 0;
        for (int c : counts)
            power += std::pow(c / lines, static_cast<long double>(j));
        // A sequence's chance is the product of its lines' chances, so the sum over all sequences
        // of the j-th powers is the one-line sum raised to k. For n = 2 the only term is the
        // chance that the two sequences are equal.
        const long double term = choose * std::pow(power, static_cast<long double>(k));
        sum += j % 2 == 0 ? term : -term;
        // The terms alternate in sign, so once they are this small beside the sum the rest can no
        // longer change it noticeably.
        if (term < std::fabs(sum) * 1e-25L)
            break;
    }
    return sum;
}

TEST(PieceStats, ManyRepeatCountsGiveExactFiguresOrBoundsThatHoldThem)
{
    // 80 two-letter lines that come 1 to 80 times: 3,240 lines in 80 classes,
    // and sequences of up to 16 lines that never reach the cut, so that every
    // sequence is a nick of its own.
    TempFiles files;
    std::vector<int> counts;
    std::string text;
    for (int c = 1; c <= 80; ++c) {
        counts.push_back(c);
        // c / 26 changes the capital from A to D as the small letter comes round again, so the 80
        // lines are all different.
        const std::string line{static_cast<char>('a' + c % 26), static_cast<char>('A' + c / 26)};
        for (int i = 0; i < c; ++i)
            text += line + "\r\n";
    }
    gen::PiecesFile pieces;
    ASSERT_EQ(pieces.load(files.write("p.txt", text)), gen::PiecesFile::LoadResult::Loaded);
    const long double likeliest = 80.0L / 3240;
    int bounded = 0;
    for (int k : {1, 2, 3, 4, 8, 16}) {
        SCOPED_TRACE(k);
        // The last argument turns off the grouping of chances: the distinct count must still be
        // right while groups stays empty.
        const gen::NickSpace counted = gen::pieceSpace(pieces, k, {}, false);
        const gen::NickSpace space = gen::pieceSpace(pieces, k);
        gen::BigCount distinct(1);
        // 80^16 is about 2.8 * 10^30, too big for a 64-bit integer, so the expected count is built
        // as a BigCount too.
        for (int i = 0; i < k; ++i)
            distinct *= 80;
        EXPECT_EQ(counted.distinct.toString(), distinct.toString());
        EXPECT_TRUE(counted.groups.empty());
        EXPECT_EQ(space.distinct.toString(), distinct.toString());
        EXPECT_TRUE(space.distinctExact && space.collisionExact && space.groupsExact);
        EXPECT_LE(space.groups.size(), gen::ChanceProduct::GroupBudget);
        // Each group holds a share of the total chance. The shares must add up to 1 even where
        // chances were merged to stay within the budget.
        long double shares = 0;
        for (const gen::ChanceGroup& g : space.groups)
            shares += g.share;
        EXPECT_NEAR(static_cast<double>(shares), 1, 1e-12);
        bounded += !space.chancesExact;

        for (std::int64_t n : {2, 40, 1000, 100000, 10000000}) {
            // The likeliest line has chance 80 / 3240, about 0.025. For k = 1, n = 40 gives about
            // 0.99 and is tested, while n = 1000 gives about 25 and is skipped.
            if (n * std::pow(likeliest, k) > 2)
                continue;  // beyond the reach of the binomial sum
            const auto want = static_cast<double>(binomialRepeats(counts, k, n));
            const gen::Repeats r = gen::expectedRepeats(space, n);
            const auto low = static_cast<double>(r.low);
            const auto high = static_cast<double>(r.high);
            if (space.chancesExact) {
                EXPECT_NEAR(low, want, want * 1e-9) << n;
                EXPECT_EQ(r.low, r.high);
            } else {
                // The small slack covers rounding in the series. The last check keeps the bounds
                // useful: they may lie at most one percent of the upper one apart.
                EXPECT_LE(low, want * (1 + 1e-9)) << n;
                EXPECT_GE(high, want * (1 - 1e-9)) << n;
                EXPECT_LE(high - low, high * 0.01) << n;
            }
        }
    }
    // At least one k must have gone over the budget, or the branch for bounds would never have
    // run.
    EXPECT_GT(bounded, 0) << "too few chances to reach the budget";
}

// The values are chosen to carry and borrow a long way: adding 7 turns ...5999999993 into
// ...6000000000, and the subtraction leaves 10^18 - 1, a row of eighteen nines. compare() gives
// -1, 0 or 1.
TEST(BigCount, MultipliesAddsAndSubtractsAcrossLimbs)
{
    gen::BigCount a(999'999'999);
    a *= 1'000'000'007u;
    EXPECT_EQ(a.toString(), "1000000005999999993");
    a += gen::BigCount(7);
    EXPECT_EQ(a.toString(), "1000000006000000000");
    a -= gen::BigCount(6'000'000'001ull);
    EXPECT_EQ(a.toString(), "999999999999999999");
    EXPECT_EQ(a.compare(999'999'999'999'999'999ull), 0);
    EXPECT_EQ(a.compare(1'000'000'000'000'000'000ull), -1);
    EXPECT_EQ(a.compare(5), 1);
    EXPECT_EQ(gen::BigCount().toString(), "0");
    gen::BigCount b(1);
    // Multiplying by zero must give the same zero as a new BigCount, both in compare() and in
    // print.
    b *= 0;
    EXPECT_EQ(b.compare(0), 0);
    EXPECT_EQ(b.toString(), "0");
}

}  // namespace
