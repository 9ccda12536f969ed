/*
 * Checks two calculations made from settings: whether a run could yield enough nicks under its
 * checks, and which length range a run by examples should use. The shortfall cases build a letter
 * field or load a small pieces file, then compare the kind of shortfall and, where there are too
 * few nicks, the figure and the flags that describe it. Many cases sit in pairs on either side of
 * a limit, so an error of one in the counting or the comparison shows up.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "generation/RunSpace.h"
#include "generation/like/LikeLengths.h"
#include "tests/engine/FakeHost.h"
#include "tests/engine/TempFiles.h"

namespace {

using Kind = gen::ChecksShortfall::Kind;

struct ShortfallCase {
    const char* name;
    // Letter mode: the rows of each position; piece mode when empty.
    std::vector<std::uint8_t> rows;
    // These two and spelling below are the checks switched on for the case; the other flags are
    // expected results.
    bool unique;
    bool singleScript;
    std::int64_t count;
    Kind kind;
    // Compared as text with the number of nicks the settings can make.
    const char* most;  // TooFew
    bool oneScript;
    bool exact;
    bool spelling = false;
    bool spelled = false;
};

void PrintTo(const ShortfallCase& c, std::ostream* os) { *os << c.name; }

class Shortfall : public testing::TestWithParam<ShortfallCase> {};

// Masks in which bit r - 1 stands for row r: 1 is row 1, 4 is row 3, 8 is row 4 and 16 is row 5.
// They can be joined with |.
constexpr std::uint8_t LatinConsonant = 1;
constexpr std::uint8_t RussianConsonant = 4;
constexpr std::uint8_t RussianVowel = 8;
constexpr std::uint8_t Digit = 16;

TEST_P(Shortfall, RefusesOnlyWhatCannotWork)
{
    const ShortfallCase& c = GetParam();
    TempFiles files;
    FakeHost host;
    if (c.rows.size() == 0) {
        // Nine sequences of two pieces, all of them different nicks.
        host.settings().mode = gen::Mode::Pieces;
        ASSERT_EQ(host.pieces().load(files.write("pieces.txt", "a\nb\nab\n")), gen::PiecesFile::LoadResult::Loaded);
    } else {
        host.field().create(static_cast<int>(c.rows.size()));
        int pos = 1;
        for (const std::uint8_t rows : c.rows) {
            // Every row is written, ticked or not, so the position matches the mask exactly. For
            // 16, the shift by 4 leaves a 1 at row 5 alone.
            for (int r = 1; r <= gen::FieldRows; ++r)
                host.switches().setTicked(r, pos, (rows >> (r - 1)) & 1u);
            ++pos;
        }
    }
    host.settings().count = c.count;
    gen::CheckSettings checks;
    checks.unique = c.unique;
    checks.singleScript = c.singleScript;
    checks.russianSpelling = c.spelling;
    const gen::ChecksShortfall shortfall = gen::checksShortfall(host, checks);
    EXPECT_EQ(shortfall.kind, c.kind);
    // The conversion to bool has to agree with the kind, since callers can use it to ask whether
    // there is a shortfall at all.
    EXPECT_EQ(static_cast<bool>(shortfall), c.kind != Kind::None);
    // The figure and its flags are compared for TooFew alone, so what the other cases list for
    // them has no effect.
    if (c.kind != Kind::TooFew)
        return;
    EXPECT_EQ(shortfall.most.toString(), c.most);
    EXPECT_EQ(shortfall.oneScript, c.oneScript);
    EXPECT_EQ(shortfall.exact, c.exact);
    EXPECT_EQ(shortfall.spelled, c.spelled);
}

// Two digits make 10 * 10 = 100 nicks, so 100 passes and 101 is refused. "FewInOneAlphabet" has 20
// Latin and 23 Russian consonants before a digit: (20 + 23) * 10 = 430, and digits belong to
// neither alphabet. In "EveryNickMixes" a Latin letter meets a Russian one in every nick, so even
// a count of 1 fails. The two spelling cases stand on either side of 188, and the last shows that
// the spelling check does not lower the count of pieces.
INSTANTIATE_TEST_SUITE_P(
    Settings, Shortfall,
    testing::Values(
        ShortfallCase{"EnoughDigits", {Digit, Digit}, true, false, 100, Kind::None, "", false, true},
        ShortfallCase{"OneDigitPairTooMany", {Digit, Digit}, true, false, 101, Kind::TooFew, "100", false, true},
        ShortfallCase{"RepeatsAllowed", {Digit}, false, false, 1000, Kind::None, "", false, true},
        ShortfallCase{
            "EveryNickMixes", {LatinConsonant, RussianConsonant}, false, true, 1, Kind::MixedOnly, "", false, true},
        ShortfallCase{
            "MixingWithoutTheCheck", {LatinConsonant, RussianConsonant}, true, false, 20, Kind::None, "", false, true},
        ShortfallCase{"FewInOneAlphabet",
                      {LatinConsonant | RussianConsonant, Digit},
                      true,
                      true,
                      1000,
                      Kind::TooFew,
                      "430",
                      true,
                      true},
        ShortfallCase{"PiecesCountedWhole", {}, true, false, 10, Kind::TooFew, "9", false, true},
        ShortfallCase{"PiecesEnough", {}, true, false, 9, Kind::None, "", false, true},
        // Of the 230 nicks of a Russian consonant and vowel, 204 keep to
        // Russian spelling.
        ShortfallCase{"FewThatKeepToSpelling",
                      {RussianConsonant, RussianVowel},
                      true,
                      false,
                      189,
                      Kind::TooFew,
                      "188",
                      false,
                      true,
                      true,
                      true},
        ShortfallCase{"EnoughThatKeepToSpelling",
                      {RussianConsonant, RussianVowel},
                      true,
                      false,
                      188,
                      Kind::None,
                      "",
                      false,
                      true,
                      true},
        ShortfallCase{"SpellingLeftOutOfPieces", {}, true, false, 9, Kind::None, "", false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LikeLengths, FillWhatIsNotGivenFromTheExamples)
{
    gen::LikeExamples examples;
    for (const char* line : {"abc", "abcdefgh", "abcde"})
        examples.addLine(line);
    struct Case {
        std::optional<int> min, max;
        int wantMin, wantMax;
    };
    // The examples are 3, 8 and 5 long, so with nothing given the range is 3 to 8. A given bound
    // wins over the examples: a maximum of 2 lies below the shortest and pulls the minimum down to
    // 2, and a minimum of 10 lies above the longest and pushes the maximum up to 10. The range
    // therefore never turns upside down.
    for (const Case& c : {Case{{}, {}, 3, 8}, Case{5, {}, 5, 8}, Case{{}, 5, 3, 5}, Case{{}, 2, 2, 2},
                          Case{10, {}, 10, 10}, Case{2, 4, 2, 4}}) {
        const gen::LengthRange range = gen::likeLengths(examples, c.min, c.max);
        // In the failure text a 0 stands for a bound that was not given.
        EXPECT_EQ(range.min, c.wantMin) << c.min.value_or(0) << ' ' << c.max.value_or(0);
        EXPECT_EQ(range.max, c.wantMax) << c.min.value_or(0) << ' ' << c.max.value_or(0);
    }
}

}  // namespace
