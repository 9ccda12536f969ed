/*
 * Runs the command-line tool and compares its exit status, standard output and standard error with
 * values worked out here. The rejection tests draw the same seeded candidates from a model, drop
 * those a predicate refuses, and expect the tool to print exactly the remaining nicks in the same
 * order. The refusal and figures tests are tables of arguments and expected text, chosen so that
 * the counts and chances can be checked by hand. Input files are made in a temporary folder inside
 * the test that needs them. An option, its masks and its predicate describe one behaviour
 * together, so a change to one of them needs the others changed too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/cli/Harness.h"
#include "tests/cli/Model.h"

namespace {

using tooltest::linesOf;
using tooltest::Result;

// The model's nicks for the seed, leaving out every candidate `reject` refuses
// (it sees the nicks kept so far).
using Reject = std::function<bool(const std::string&, const std::vector<std::string>&)>;

// Draws candidates until `count` of them are kept, so the masks must allow that many nicks past
// `reject`; otherwise the loop never ends.
std::vector<std::string> nicks(std::uint32_t seed, const std::vector<unsigned>& masks, int count, const Reject& reject)
{
    // One generator serves the whole list, and a refused candidate has used up its draws like a
    // kept one. That is why a rejection leaves a gap in the sequence and does not change the nicks
    // after it.
    model::Lcg g{seed};
    std::vector<std::string> kept;
    while (static_cast<int>(kept.size()) < count) {
        std::string nick = model::letterNick(g, masks);
        if (!reject(nick, kept))
            kept.push_back(nick);
    }
    return kept;
}

// Compares with the nicks kept so far only, so the first of several equal candidates stays and the
// later ones go.
bool repeat(const std::string& nick, const std::vector<std::string>& kept)
{
    return std::find(kept.begin(), kept.end(), nick) != kept.end();
}

// True only when both scripts occur. A digit sets neither flag, so a nick such as "b7" does not
// count as mixed.
bool mixes(const std::string& nick)
{
    bool latin = false, russian = false;
    // The bytes must be read as unsigned: where plain char is signed, a Russian letter would be
    // negative and fail the comparison with 0xB8. Only lower-case Latin letters are looked for, so
    // this fits the model's nicks and not text with capitals.
    for (unsigned char c : nick) {
        latin = latin || (c >= 'a' && c <= 'z');
        russian = russian || c >= 0xB8;
    }
    return latin && russian;
}

TEST(Unique, MakesEveryNickOfASmallPatternOnceAndRefusesOneMore)
{
    // Three digits make 10 * 10 * 10 = 1000 nicks, so this count can be met only by making each of
    // them exactly once.
    const Result all = tooltest::run({"--field", "ddd", "--count", "1000", "--unique", "--seed", "4"});
    EXPECT_EQ(all.status, 0) << all.err;
    const std::vector<std::string> lines = linesOf(all.out);
    EXPECT_EQ(lines.size(), 1000u);
    // A set drops duplicates, so 1000 entries from 1000 lines prove that none came twice.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), 1000u);

    tooltest::Folder folder;
    // The output file already has text in it, to show that a refused run leaves an existing file
    // as it was.
    const std::string out = folder.file("nicks.txt", "keep me\r\n");
    const Result more =
        tooltest::run({"--field", "ddd", "--count", "1001", "--unique", "--output", out, "--seed", "4"});
    EXPECT_EQ(more.status, 2);
    EXPECT_EQ(more.out, "");
    EXPECT_EQ(more.err,
              "klichkoplet-cli: --unique: these settings make only 1000 distinct nicks, "
              "fewer than the 1001 asked\n");
    EXPECT_EQ(tooltest::Folder::read(out), "keep me\r\n");
}

TEST(Unique, CountsPiecesGluedTwoWaysOnce)
{
    // "a" + "" and "" + "a" are one nick, as are "ab" + "" and "" + "ab":
    // nine sequences of two lines make seven nicks.
    tooltest::Folder folder;
    // The middle line is empty and counts as a piece of its own, which is what makes two different
    // sequences give one nick.
    const std::string pieces = folder.file("pieces.txt", "a\r\n\r\nab\r\n");
    const Result seven = tooltest::run({"--pieces", pieces, "--count", "7", "--unique", "--raw"});
    EXPECT_EQ(seven.status, 0) << seven.err;
    const std::vector<std::string> lines = linesOf(seven.out);
    // The entries end in a carriage return because the lines are split at the line feed only; the
    // lone "\r" is the empty nick. Seven different entries from a run of seven nicks leave no room
    // for a repeat.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()),
              (std::set<std::string>{"\r", "a\r", "aa\r", "ab\r", "aab\r", "aba\r", "abab\r"}));
    // One more than can be made: a count of sequences rather than of nicks would find nine and let
    // this run start.
    const Result eight = tooltest::run({"--pieces", pieces, "--count", "8", "--unique"});
    EXPECT_EQ(eight.status, 2);
    EXPECT_NE(eight.err.find("only 7 distinct nicks, fewer than the 8 asked"), std::string::npos) << eight.err;
}

TEST(Unique, CountsNoPieceAfterTheCut)
{
    // 400 lines of 40 characters: the first line fills a nick, whatever
    // follows it, so two lines a nick make 400 nicks, not 160,000.
    tooltest::Folder folder;
    std::string text;
    // Starting at 1000 keeps the numbers four digits long, so the lines are equally long and
    // differ early, well before the cut.
    for (int i = 0; i < 400; ++i)
        text += "line number " + std::to_string(1000 + i) + " of the long ones here\r\n";
    const std::string pieces = folder.file("pieces.txt", text);
    // 401 is one above the 400 nicks possible and far below 160,000, so the run is refused only if
    // the pieces after the cut are left out of the count.
    const Result r = tooltest::run({"--pieces", pieces, "--per-nick", "2", "--count", "401", "--unique"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("at most 400 distinct nicks"), std::string::npos) << r.err;
}

// One set of options with the model's account of it: the masks stand for the --field pattern and
// `reject` for the checks switched on.
struct CheckCase {
    const char* name;
    tooltest::Args options;  // besides the seed, the count and --raw
    // One mask for each position of the pattern, with the bits added up: c is 1, v is 2, C is 4, V
    // is 8 and d is 16. So "[cd][vd]" becomes {1 | 16, 2 | 16}.
    std::vector<unsigned> masks;
    Reject reject;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would show the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class Checks : public testing::TestWithParam<CheckCase> {};

TEST_P(Checks, LeaveOutWhatTheyRejectAndKeepTheOtherNicksInOrder)
{
    tooltest::Folder folder;
    // The first and third names are in capitals, while `taken` lists them in lower case: the names
    // have to be matched without regard to case in both alphabets.
    folder.file("taken.txt", "BA\r\nbe\r\n\xC1\xC0\r\nzz\r\n");
    // Serves as a list of taken names in one case and as a rule file in another.
    folder.file("more.txt", "mo\r\n");
    // The seed and the count must equal those given to `nicks` below. --verbose is there for the
    // line about repeats that is checked last.
    tooltest::Args arguments = {"--seed", "9", "--count", "300", "--raw", "--verbose"};
    // The table is built before the folder exists, so it holds bare file names; an option ending
    // in .txt is turned into a path in the folder here.
    for (const std::string& o : GetParam().options)
        arguments << (o.ends_with(".txt") ? folder.path(o) : o);
    const Result r = tooltest::run(arguments);
    EXPECT_EQ(r.status, 0) << r.err;
    // Compares the whole output, so a wrong order, a missing nick or a wrong line end fails as
    // surely as a nick that should have been rejected.
    EXPECT_EQ(r.out, model::nickFile(nicks(9, GetParam().masks, 300, GetParam().reject)));
    // Both sides are booleans: the line about repeats must appear when --unique is among the
    // options and must be absent when it is not.
    EXPECT_EQ(r.err.find("rejected as repeats: ") != std::string::npos,
              std::count(GetParam().options.begin(), GetParam().options.end(), "--unique") > 0)
        << r.err;
}

// The names of both files in lower case, matched as whole nicks. The case that excludes only
// taken.txt may use it as well, since "mo" is refused there by the rule file anyway.
bool taken(const std::string& nick)
{
    for (const char* name : {"ba", "be", "\xE1\xE0", "zz", "mo"})
        if (nick == name)
            return true;
    return false;
}

// Each predicate repeats what its options ask for. The digit at the end of the SingleScript
// pattern belongs to no alphabet, so only the first two positions decide there. In the last case a
// candidate goes if one check refuses it, and only nicks that passed the other checks too count as
// earlier ones for `repeat`.
INSTANTIATE_TEST_SUITE_P(
    Options, Checks,
    testing::Values(CheckCase{"Unique",
                              {"--field", "[cd][vd]", "--unique"},
                              {1 | 16, 2 | 16},
                              [](const std::string& n, const auto& kept) { return repeat(n, kept); }},
                    CheckCase{"Exclude",
                              {"--field", "[cC][vV]", "--exclude", "taken.txt", "--exclude", "more.txt"},
                              {1 | 4, 2 | 8},
                              [](const std::string& n, const auto&) { return taken(n); }},
                    CheckCase{"SingleScript",
                              {"--field", "[cC][vV]d", "--single-script"},
                              {1 | 4, 2 | 8, 16},
                              [](const std::string& n, const auto&) { return mixes(n); }},
                    CheckCase{"AllTogetherWithRules",
                              {"--field", "[cC][vV]", "--unique", "--exclude", "taken.txt", "--single-script",
                               "--rules", "more.txt"},
                              {1 | 4, 2 | 8},
                              [](const std::string& n, const auto& kept) {
                                  return n.find("mo") != std::string::npos || mixes(n) || taken(n) || repeat(n, kept);
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

// Arguments the tool must turn down, with the exit status and a part of the message.
struct RefusalCase {
    const char* name;
    tooltest::Args arguments;
    // 2 when the arguments cannot be carried out as given, 1 when a file they name cannot be used.
    int status;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusal : public testing::TestWithParam<RefusalCase> {};

// Standard output must be empty, so the refusal has to come before the first nick is written and
// not after some of them.
TEST_P(Refusal, StopsBeforeAnyNickWithItsMessage)
{
    const Result r = tooltest::run(GetParam().arguments);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// The 929 is 20 * 20 + 23 * 23: both letters from one alphabet or both from the other. Mixed pairs
// would add 2 * 20 * 23 = 920 more, so 930 is too many only when --single-script is taken into
// account.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Refusal,
    testing::Values(RefusalCase{"EveryNickMixesScripts",
                                {"--field", "cC", "--single-script"},
                                2,
                                "--single-script: every nick these settings make mixes Latin and Russian"},
                    RefusalCase{"TooFewInOneAlphabet",
                                {"--field", "[cC][cC]", "--count", "930", "--unique", "--single-script"},
                                2,
                                "only 929 distinct nicks in one alphabet, fewer than the 930 asked"},
                    RefusalCase{
                        "ExcludeWithoutName", {"--field", "c", "--exclude", ""}, 2, "--exclude needs a file name"},
                    RefusalCase{"StatsToAFile",
                                {"--field", "c", "--stats", "--output", "x.txt"},
                                2,
                                "--stats makes no nicks, so it takes no --output"},
                    RefusalCase{"MissingTakenNames",
                                {"--field", "c", "--exclude", "/nonexistent/taken.txt"},
                                1,
                                "/nonexistent/taken.txt: there is no folder /nonexistent; check the path.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two digits make 100 equally likely nicks, hence log2(100) = 6.64 and a chance of 1 in 100 that
// two are equal. Among 50 nicks, 100 * (1 - 0.99^50) = 39.5 different ones are expected, which
// leaves 10.5 repeats. Digits mix no alphabets, so the count for one alphabet is 100 too.
TEST(Stats, PrintTheFiguresOfAPatternAndMakeNoNicks)
{
    const Result r = tooltest::run({"--stats", "--field", "dd", "--count", "50", "--single-script"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "Distinct nicks: 100 (exact)\n"
              "log2 of the distinct nicks: 6.64\n"
              "Of them in one alphabet, not mixing Latin and Russian letters: 100 (exact; the "
              "figures below leave --single-script out)\n"
              "Collision entropy: 6.64 bits (exact); two nicks are equal with a chance of 0.01\n"
              "Nicks expected to repeat an earlier one among 50: 10.5 (exact)\n"
              "Rules and taken names are left out of these figures.\n");
}

TEST(Stats, OfManyPiecesAreBoundsAndSaySo)
{
    tooltest::Folder folder;
    // Two lines of one letter and 90 of three make 92 pieces; two a nick give 92 * 92 = 8464.
    std::string text = "a\r\nb\r\n";
    for (int i = 10; i < 100; ++i)
        text += "x" + std::to_string(i) + "\r\n";
    const std::string pieces = folder.file("pieces.txt", text);
    const Result few = tooltest::run({"--stats", "--pieces", pieces, "--per-nick", "2"});
    EXPECT_NE(few.out.find("Distinct nicks: 8464 (exact)"), std::string::npos) << few.out;
    // Sixteen lines of up to three letters reach the cut: only the sequences
    // up to it are counted (92^16 without it).
    const Result many = tooltest::run({"--stats", "--pieces", pieces, "--per-nick", "16"});
    EXPECT_EQ(many.status, 0) << many.err;
    // Sequences that end as the same nick only raise the chance of a repeat, so the entropy is
    // bounded from above and the repeats from below. 16 * log2(92) is about 104.4, and the 50 * 49
    // / 2 = 1225 pairs divided by 92^16 give 4.651e-29. The run names no count, so the 50 is the
    // tool's default.
    for (const char* part : {"Distinct nicks: at most 974493674441951679379456 (", "log2 of the distinct nicks: 79.69",
                             "Collision entropy: at most 104.", "among 50: at least 4.651e-29\n"})
        EXPECT_NE(many.out.find(part), std::string::npos) << part << "\n" << many.out;
}

// 80 two-letter lines that come 1 to 80 times (3,240 lines): too many repeat
// counts for --stats to add up every chance of three pieces one by one. With
// mixedLengths every other line has a third letter, so pieces can glue to
// one nick in two ways.
std::string manyRepeatCounts(bool mixedLengths)
{
    std::string text;
    for (int c = 1; c <= 80; ++c) {
        // The remainder and the quotient by 26 together give back c, so the 80 lines all differ; c
        // = 27, for example, makes "bB".
        std::string line{static_cast<char>('a' + c % 26), static_cast<char>('A' + c / 26)};
        if (mixedLengths && c % 2 == 0)
            line += 'x';
        // Line c comes c times, so a random pick takes it with a chance of c / 3240.
        for (int i = 0; i < c; ++i)
            text += line + "\r\n";
    }
    return text;
}

// Options for a pieces file made by `manyRepeatCounts`, with the text the run must print.
struct FiguresCase {
    const char* name;
    bool mixedLengths;
    tooltest::Args options;
    int status;
    std::vector<std::string> parts;  // of standard output, or of standard error
};

void PrintTo(const FiguresCase& c, std::ostream* os) { *os << c.name; }

class ManyRepeatCounts : public testing::TestWithParam<FiguresCase> {};

TEST_P(ManyRepeatCounts, GiveExactFiguresAndLabelledBounds)
{
    tooltest::Folder folder;
    const std::string pieces = folder.file("pieces.txt", manyRepeatCounts(GetParam().mixedLengths));
    const Result r = tooltest::run(tooltest::Args{"--pieces", pieces} + GetParam().options);
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    // Both streams are searched as one text, so the same table can hold figures from standard
    // output and refusals from standard error.
    for (const std::string& part : GetParam().parts)
        EXPECT_NE((r.out + r.err).find(part), std::string::npos) << part << "\n" << r.out << r.err;
}

// The 80 different lines give 80^2 = 6400, 80^3 = 512000 and 80^16 nicks, however often a line
// comes. The repeats count in the chances: two picks are equal with 173880 / 3240^2 = 0.01656, the
// sum of the squares of 1 to 80 over all pairs. Squared, that is the 0.0002744 for two pieces.
// Each piece adds 5.916 bits, so three give 17.75 and sixteen 94.65. The refusals ask for 512001,
// one more than three pieces can make.
INSTANTIATE_TEST_SUITE_P(
    Options, ManyRepeatCounts,
    testing::Values(FiguresCase{"TwoPiecesExact",
                                false,
                                {"--stats", "--per-nick", "2", "--count", "1000"},
                                0,
                                {"Distinct nicks: 6400 (exact)\n",
                                 "Collision entropy: 11.83 bits (exact); two nicks are equal with a chance of "
                                 "0.0002744\n",
                                 "among 1000: 122.6 (exact)\n"}},
                    FiguresCase{"ThreePiecesBounded",
                                false,
                                {"--stats", "--per-nick", "3", "--count", "100000"},
                                0,
                                {"Distinct nicks: 512000 (exact)\n", "Collision entropy: 17.75 bits (exact)",
                                 "among 100000: between 1.863e+04 and 1.865e+04 (bounds: the nicks fall into "
                                 "too many groups of equal chance to add up one by one)\n"}},
                    // The bounds agree to the four digits printed.
                    FiguresCase{"SixteenPiecesBoundsThatAgree",
                                false,
                                {"--stats", "--per-nick", "16", "--count", "1000000000000"},
                                0,
                                {"Distinct nicks: 2814749767106560000000000000000 (exact)\n",
                                 "Collision entropy: 94.65 bits (exact)", "among 1000000000000: 1.605e-05 (exact)\n"}},
                    FiguresCase{"GluedTwoWaysAtLeast",
                                true,
                                {"--stats", "--per-nick", "3", "--count", "100000"},
                                0,
                                {"Distinct nicks: at most 512000 (", "Collision entropy: at most 17.75 bits",
                                 "among 100000: at least 1.863e+04\n"}},
                    FiguresCase{"UniqueRefusesOneTooMany",
                                false,
                                {"--unique", "--per-nick", "3", "--count", "512001"},
                                2,
                                {"--unique: these settings make only 512000 distinct nicks, fewer than the "
                                 "512001 asked\n"}},
                    FiguresCase{"UniqueRefusesBeyondTheBound",
                                true,
                                {"--unique", "--per-nick", "3", "--count", "512001"},
                                2,
                                {"--unique: these settings make at most 512000 distinct nicks"}},
                    FiguresCase{"UniqueAndSingleScriptAtSixteenPieces",
                                false,
                                {"--unique", "--single-script", "--per-nick", "16", "--count", "3", "--seed", "1"},
                                0,
                                {"oAxCkBqBoCtBgBxBbCxAdCvAwCuAsBzC\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One way of reading input for --stats, combined with one failing file.
struct StatsErrorCase {
    const char* name;
    const char* mode;  // "--field", "--pieces" or "--like"
    bool unreadable;   // the input file is /proc/self/mem, else standard output is /dev/full
    std::string err;   // standard error after the file's path
};

void PrintTo(const StatsErrorCase& c, std::ostream* os) { *os << c.name; }

class StatsErrors : public testing::TestWithParam<StatsErrorCase> {};

// Compares standard error in full, so a second message or a missing path fails the test.
TEST_P(StatsErrors, AreReportedAsARunReportsThem)
{
    const StatsErrorCase& c = GetParam();
    tooltest::Folder folder;
    // For --field this is the pattern itself; the other modes get the path of a file instead.
    std::string input = std::string("cvcv");
    if (c.mode != std::string("--field"))
        input = folder.file("names.txt", "anna\r\nboris\r\nvera\r\n");
    // Replaces the input by a link to the reading process's own memory. It opens, but nothing is
    // mapped at address zero, so the first read fails with an input/output error. This suits only
    // the modes that take a file.
    if (c.unreadable) {
        input = folder.path("mem");
        ASSERT_EQ(::symlink("/proc/self/mem", input.c_str()), 0);
    }
    // /dev/full accepts being opened and fails each write for lack of space, so the error shows up
    // only if the tool checks its writes.
    const Result r =
        tooltest::runToFile({"--stats", c.mode, input}, c.unreadable ? std::string() : std::string("/dev/full"));
    EXPECT_EQ(r.status, 1);
    // An input error starts with the file's path, an output error with no path at all.
    EXPECT_EQ(r.err, (c.unreadable ? input : std::string()) + c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StatsErrors,
    testing::Values(StatsErrorCase{"PatternToAFullDisk", "--field", false,
                                   "Cannot write to standard output: No space left on device.\n"},
                    StatsErrorCase{"PiecesToAFullDisk", "--pieces", false,
                                   "Cannot write to standard output: No space left on device.\n"},
                    StatsErrorCase{"ExamplesToAFullDisk", "--like", false,
                                   "Cannot write to standard output: No space left on device.\n"},
                    StatsErrorCase{"UnreadablePieces", "--pieces", true, ": cannot be read: Input/output error.\n"},
                    StatsErrorCase{"UnreadableExamples", "--like", true, ": cannot be read: Input/output error.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The example with --unique is matched across its line break, so the backslash and the indent of
// eight spaces are part of what is checked.
TEST(Help, ShowsTheChecksWithExamples)
{
    const Result r = tooltest::run({"--help"});
    for (const char* part :
         {"--unique", "--exclude <FILE>", "--single-script", "--stats", "bytes each",
          "--unique \\\n        --exclude taken.txt --single-script", "--stats --count 10000 --field cvcvcv"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

}  // namespace
