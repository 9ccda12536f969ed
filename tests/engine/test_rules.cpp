/*
 * Follows rule files from the list of paths through matching and rereading to whole runs. A
 * candidate is refused when it holds a line of one of the files, which are tried in the order they
 * were added. Rereading is tested on real temporary files with a clock moved by hand, the cached
 * text and the line lookup are tested by themselves, and the last tests pass the rules to the
 * generator through a fake host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "generation/AppError.h"
#include "generation/CachedFile.h"
#include "generation/Messages.h"
#include "generation/Random.h"
#include "generation/RuleFiles.h"
#include "generation/RuleSet.h"
#include "generation/Run.h"
#include "generation/TextFile.h"
#include "tests/engine/FakeHost.h"
#include "tests/engine/ManualClock.h"
#include "tests/engine/TempFiles.h"

namespace {

using namespace std::string_literals;

// Returns the message of the AppError and drops the verdict, so "no error" stands for a match as
// well as for none. Other exceptions pass through and fail the test.
std::string errorOf(gen::RuleFiles& rules, std::string_view candidate)
{
    try {
        rules.matches(candidate);
    } catch (const gen::AppError& e) {
        return e.what();
    }
    return "no error";
}

TEST(RuleList, AddsEachPathOnceByItsBytes)
{
    gen::RuleFiles rules;
    EXPECT_TRUE(rules.empty());
    EXPECT_TRUE(rules.add("/tmp/a.txt"));
    EXPECT_FALSE(rules.add("/tmp/a.txt"));
    EXPECT_TRUE(rules.add("/tmp/A.txt")) << "letter case makes another entry";
    EXPECT_TRUE(rules.add("/tmp/missing/never-opened.txt")) << "adding does not open the file";
    EXPECT_EQ(rules.paths(), (std::vector<std::string>{"/tmp/a.txt", "/tmp/A.txt", "/tmp/missing/never-opened.txt"}));
    EXPECT_TRUE(rules.contains("/tmp/A.txt"));
    EXPECT_FALSE(rules.contains("/tmp/b.txt"));

    rules.clear();
    EXPECT_TRUE(rules.empty());
    EXPECT_TRUE(rules.add("/tmp/a.txt")) << "a cleared list takes the path again";
}

struct MatchCase {
    const char* name;
    std::string file;
    std::string candidate;
    // True when some line of the file occurs anywhere in the candidate.
    bool rejected;
    bool ignoreCase = false;
};

class RuleMatching : public testing::TestWithParam<MatchCase> {};

TEST_P(RuleMatching, RejectsCandidatesHoldingALine)
{
    TempFiles files;
    gen::RuleFiles rules;
    // The path goes in before any file is opened; reading happens inside matches.
    rules.add(files.write("rules.txt", GetParam().file));
    rules.setIgnoreCase(GetParam().ignoreCase);
    EXPECT_EQ(rules.matches(GetParam().candidate), GetParam().rejected);
}

// Serves as a candidate and as a line: a line of 32 bytes just fits a candidate of 32, and one of
// 33 cannot.
const std::string line32(32, 'q');

// Files may be in either encoding: \xC0\xE1 is not valid UTF-8 and stands for itself, while
// \xD0\xB1\xD0\xB0 is compared as \xE1\xE0. The literal with the byte order mark is split in two
// because "ab" are hex digits and would be taken into the \xBF escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleMatching,
    testing::Values(
        MatchCase{"LineInTheMiddle", "abc\r\n", "xxabcxx", true}, MatchCase{"LineAtTheStart", "abc\r\n", "abcxx", true},
        MatchCase{"LineAtTheEnd", "abc\r\n", "xxabc", true}, MatchCase{"WholeCandidate", "abc\r\n", "abc", true},
        MatchCase{"NoLineInside", "abc\r\nxyz\r\n", "axbyc", false},
        MatchCase{"LatinCaseCounts", "Ab\r\n", "ab", false}, MatchCase{"LatinSameCase", "Ab\r\n", "xAb", true},
        // "Аб" does not forbid "аб" (Windows-1251).
        MatchCase{"CyrillicCaseCounts", "\xC0\xE1\r\n", "\xE0\xE1", false},
        MatchCase{"CyrillicSameCase", "\xC0\xE1\r\n", "\xE0\xC0\xE1", true},
        MatchCase{"LeadingBlankBelongsToTheLine", " a\r\n", "ba", false},
        MatchCase{"LineWithBlankMatchesWithBlank", " a\r\n", "b a", true},
        MatchCase{"TabBelongsToTheLine", "a\tb\r\n", "a b", false},
        MatchCase{"EmptyLineForbidsNothing", "ab\r\n\r\ncd\r\n", "xxyy", false},
        MatchCase{"LineAfterAnEmptyOne", "ab\r\n\r\ncd\r\n", "xxcd", true},
        MatchCase{"OnlyEmptyLines", "\r\n\r\n\r\n", "abc", false}, MatchCase{"EmptyFile", "", "abc", false},
        MatchCase{"EmptyCandidate", "a\r\n", "", false}, MatchCase{"LfBreaks", "ab\ncd\n", "xcdx", true},
        MatchCase{"LfBreaksFirstLine", "ab\ncd\n", "xabx", true},
        MatchCase{"MixedBreaks", "ab\r\ncd\nef\rgh", "xghx", true},
        // "ба" in UTF-8 forbids "ба" in Windows-1251.
        MatchCase{"Utf8LineMatchesItsWindows1251Form", "\xD0\xB1\xD0\xB0\n", "x\xE1\xE0", true},
        MatchCase{"Utf8WithByteOrderMark",
                  "\xEF\xBB\xBF"
                  "ab\n",
                  "xab", true},
        // A line with a character Windows-1251 lacks can never occur in a
        // nick; not even the "?" that stands for it in the text matches.
        MatchCase{"LineWithoutAWindows1251Form", "a\xF0\x9F\x90\xB1\n\xD0\xB1\n", "xa?x", false},
        MatchCase{"LineAfterOneWithoutAForm", "a\xF0\x9F\x90\xB1\n\xD0\xB1\n", "x\xE1", true},
        MatchCase{"EndMarkHidesLaterLines", "ab\r\n\x1A\r\ncd\r\n", "xcdx", false},
        MatchCase{"LineBeforeEndMark", "ab\r\n\x1A\r\ncd\r\n", "xabx", true},
        MatchCase{"LastLineWithoutBreak", "ab\r\ncd", "xcd", true}, MatchCase{"LoneCrBreaks", "ab\rcd", "xcd", true},
        MatchCase{"TabInsideALine", "a\tb\r\n", "xa\tbx", true}, MatchCase{"TabIsNotAnyByte", "a\tb\r\n", "axb", false},
        MatchCase{"ByteNinetyEight", "\x98\r\n", "ab\x98", true},
        MatchCase{"LineLongerThanCandidate", "abcd\r\n", "abc", false},
        MatchCase{"LineOfThirtyTwoBytes", line32 + "\r\n", line32, true},
        MatchCase{"LineOfThirtyThreeBytes", line32 + "q\r\n", line32, false},
        MatchCase{"DuplicateLines", "ab\r\nab\r\nab\r\n", "ab", true},
        MatchCase{"ManyLengths", "aaaaaaa\r\nb\r\nxyz\r\n", "aaaaaa", false},
        // Ignoring case: Latin and Russian letters, Ё and ё, whichever side
        // holds the capital; other bytes stay themselves.
        MatchCase{"IgnoringCaseLatin", "Ab\r\n", "xaB", true, true},
        MatchCase{"IgnoringCaseRussian", "\xC0\xE1\r\n", "\xE0\xC1x", true, true},
        MatchCase{"IgnoringCaseYo", "\xB8\xE6\r\n", "\xA8\xC6", true, true},
        MatchCase{"IgnoringCaseYoIsNotYe", "\xA8\r\n", "\xE5\xC5", false, true},
        MatchCase{"IgnoringCaseOneLetterLine", "Q\r\n", "xq", true, true},
        MatchCase{"IgnoringCaseOtherBytesStay", "\xB2\r\n", "\xB3", false, true},
        MatchCase{"IgnoringCaseUtf8Line", "\xD0\x91\xD0\xB0\n", "x\xE1\xC0", true, true},
        MatchCase{"IgnoringCaseLineWithoutAWindows1251Form", "a\xF0\x9F\x90\xB1\n", "xA?x", false, true},
        MatchCase{"IgnoringCaseLongLine", std::string(40, 'Z') + "\r\n", "x" + std::string(40, 'z'), true, true}),
    [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

class RuleFileOrder : public testing::Test {
protected:
    // Must stay above the two paths, whose initialisers use it; members are initialised in order
    // of declaration.
    TempFiles files;
    std::string a = files.write("a.txt", "abc\r\n");
    // Only a path: no file is there until a test writes it.
    std::string missing = files.path("b.txt");
};

TEST_F(RuleFileOrder, FileAfterTheFirstMatchIsNotOpened)
{
    gen::RuleFiles rules;
    rules.add(a);
    rules.add(missing);
    // The match in A ends the search, so the missing B goes unnoticed here.
    EXPECT_TRUE(rules.matches("qabcq"));
    EXPECT_EQ(errorOf(rules, "qwerty"), gen::msg::FileNotFound) << "no match in A reaches B";
}

TEST_F(RuleFileOrder, MissingFileBeforeTheMatchStopsTheTest)
{
    gen::RuleFiles rules;
    rules.add(missing);
    rules.add(a);
    // A would refuse this candidate, but the files are taken in order and the error comes first.
    EXPECT_EQ(errorOf(rules, "qabcq"), gen::msg::FileNotFound);
    // A failed look is not remembered: the next use tries the file again, with no interval to wait
    // for.
    files.write("b.txt", "xyz\r\n");
    EXPECT_TRUE(rules.matches("qabcq")) << "the file, once there, is read";
    EXPECT_TRUE(rules.matches("xyz"));
}

// Starts each test with one rule file in the list and a clock that moves only when told, so the
// interval between looks passes without sleeping.
class RuleFileChanges : public testing::Test {
protected:
    TempFiles files;
    std::string path = files.write("rules.txt", "abc\r\n");
    gen::RuleFiles rules;
    ManualClock clock;
    void SetUp() override
    {
        rules.add(path);
        // Set before the first match, so that first look is already timed by the manual clock.
        rules.setClock(clock);
    }
    // What matches says after the interval between two looks has passed.
    bool matchesLater(std::string_view candidate)
    {
        clock.passInterval();
        return rules.matches(candidate);
    }
    std::string errorLater(std::string_view candidate)
    {
        clock.passInterval();
        return errorOf(rules, candidate);
    }
};

TEST_F(RuleFileChanges, ChangeOfTheSameSizeAppliesAtTheNextLook)
{
    EXPECT_TRUE(rules.matches("abc"));
    // Both texts are five bytes long, so the size alone cannot give the change away.
    files.write("rules.txt", "xyz\r\n");
    EXPECT_TRUE(rules.matches("abc")) << "not looked at again within the interval";
    EXPECT_FALSE(matchesLater("abc"));
    EXPECT_TRUE(rules.matches("xyz"));
}

TEST_F(RuleFileChanges, AddedLineAppliesAtTheNextLook)
{
    EXPECT_FALSE(rules.matches("def"));
    files.write("rules.txt", "abc\r\ndef\r\n");
    EXPECT_TRUE(matchesLater("def"));
}

TEST_F(RuleFileChanges, LookAskedForIsMadeAtOnce)
{
    EXPECT_TRUE(rules.matches("abc"));
    files.write("rules.txt", "xyz\r\n");
    // The clock has not moved, so only this request can bring the new text in.
    rules.checkAtNextUse();
    EXPECT_TRUE(rules.matches("xyz"));
}

TEST_F(RuleFileChanges, ReplacedFileIsReadAnew)
{
    EXPECT_TRUE(rules.matches("abc"));
    const std::string other = files.write("other.txt", "xyz\r\n");
    // Renaming puts another file under the same path without writing to the old one, and again the
    // size is equal.
    std::filesystem::rename(other, path);
    EXPECT_FALSE(matchesLater("abc"));
    EXPECT_TRUE(rules.matches("xyz"));
}

TEST_F(RuleFileChanges, DeletedFileStopsTheNextLook)
{
    EXPECT_TRUE(rules.matches("abc"));
    files.remove("rules.txt");
    EXPECT_TRUE(rules.matches("abc")) << "not looked at again within the interval";
    // Once a look has found the file gone, the rules read earlier no longer answer, and the second
    // call fails without the clock moving again.
    EXPECT_EQ(errorLater("abc"), gen::msg::FileNotFound);
    EXPECT_EQ(errorOf(rules, "abc"), gen::msg::FileNotFound) << "and every test after it";
}

TEST_F(RuleFileChanges, FolderInItsPlaceIsRefused)
{
    EXPECT_TRUE(rules.matches("abc"));
    // The file has to go first, since a directory cannot be made over it. A folder gives another
    // message than a missing file.
    files.remove("rules.txt");
    std::filesystem::create_directory(path);
    EXPECT_EQ(errorLater("abc"), gen::msg::FileAccessDenied);
}

// Refreshes until the file is no longer read again. A file changed in the
// clock tick of its reading is read at every use until that tick has passed,
// a matter of milliseconds; two seconds cover file systems that keep whole
// seconds only.
bool settle(gen::CachedFile& cache, const std::string& path)
{
    // A steady clock keeps the limit right if the system time is changed meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // refresh returns true when it has read the file, so the loop ends at the first use that finds
    // the kept text good.
    while (cache.refresh(path))
        if (std::chrono::steady_clock::now() > until)
            return false;
    return true;
}

TEST(CachedFile, SettledFileIsNotReadAgain)
{
    TempFiles files;
    const std::string path = files.write("rules.txt", "abc\r\n");
    gen::CachedFile cache;
    EXPECT_TRUE(cache.refresh(path));
    // Without settling, the next refresh could still fall in the clock tick of the reading and
    // rightly return true.
    ASSERT_TRUE(settle(cache, path));
    EXPECT_FALSE(cache.refresh(path));
    EXPECT_EQ(cache.text(), "abc\r\n");
    files.write("rules.txt", "xyz\r\n");
    EXPECT_TRUE(cache.refresh(path));
    EXPECT_EQ(cache.text(), "xyz\r\n");
}

TEST(CachedFile, FileDatedInTheFutureSettles)
{
    TempFiles files;
    const std::string path = files.write("rules.txt", "abc\r\n");
    // The two entries are the access and the modification time. A file dated ahead of the clock
    // would never settle if settling meant waiting for the clock to pass its date.
    const timespec times[2] = {{4000000000, 0}, {4000000000, 0}};  // the year 2096
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    gen::CachedFile cache;
    EXPECT_TRUE(settle(cache, path));
    // Writing dates the file back to the present, earlier than the date seen before, so any
    // difference in time has to count as a change, not just a newer one.
    files.write("rules.txt", "xyz\r\n");
    EXPECT_TRUE(cache.refresh(path)) << "a change is still seen";
    EXPECT_EQ(cache.text(), "xyz\r\n");
}

// The hash table must answer exactly as scanning every line does.
bool scanLines(std::string_view text, std::string_view candidate)
{
    // Lines come from gen::LineReader, so this is a reference for the search; how texts break into
    // lines is fixed by the matching cases above.
    for (gen::LineReader lines(text); !lines.atEnd();) {
        const std::string_view line = lines.next();
        // An empty line is found in every string, at position 0, and would otherwise forbid
        // everything.
        if (!line.empty() && candidate.find(line) != std::string_view::npos)
            return true;
    }
    return false;
}

TEST(RuleSetLookup, AgreesWithScanningEveryLine)
{
    gen::Lcg random(12345);
    const std::string_view bytes("ab\r\n\x1A", 5);  // a small alphabet makes matches frequent
    auto randomText = [&](std::size_t maxLength) {
        // The length runs from 0 to maxLength, both included, so empty texts occur as well.
        std::string s(random.draw(static_cast<std::uint32_t>(maxLength) + 1), ' ');
        // Seven times in eight the byte is a or b; otherwise it is any of the five. CR, LF and the
        // end mark thus each come about once in forty bytes, which leaves lines long enough to be
        // worth searching.
        for (char& c : s)
            c = bytes[random.draw(random.draw(8) == 0 ? 5 : 2)];
        return s;
    };
    int rejected = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string text = randomText(200);
        gen::RuleSet set;
        set.build(text);
        for (int c = 0; c < 20; ++c) {
            // Fifteen of the twenty candidates have at most 32 bytes and the rest up to 80, so
            // short and long ones are both looked up.
            std::string candidate = randomText(c < 15 ? 32 : 80);
            std::erase(candidate, '\x1A');
            const bool expected = scanLines(text, candidate);
            ASSERT_EQ(set.matches(candidate), expected) << "text of " << text.size() << " bytes";
            rejected += expected;
        }
    }
    // Of 300 * 20 = 6000 candidates, more than 100 must be refused and more than 100 passed, or
    // the agreement would prove little.
    EXPECT_GT(rejected, 100);
    EXPECT_LT(rejected, 5900);
}

TEST(RuleSetLookup, LongCandidateFindsLongLines)
{
    // Longer than 32 bytes: the line must be found inside 42 bytes and must not match 39 of its
    // own letters.
    const std::string longLine(40, 'z');
    const std::string text = "ab\r\n" + longLine + "\r\n";
    gen::RuleSet set;
    set.build(text);
    EXPECT_TRUE(set.matches("x" + longLine + "x"));
    EXPECT_FALSE(set.matches(std::string(39, 'z')));
}

TEST(RuleRun, RejectedCandidatesAreMadeAnew)
{
    TempFiles files;
    FakeHost host;
    host.makeField(1, {5});  // digits only
    host.rules_switch = true;
    // Forbids every digit but 9. Refused candidates do not use up the count, so the run still ends
    // with 20 nicks.
    host.rules().add(files.write("rules.txt", "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"));
    host.settings().count = 20;
    const gen::RunStats stats = runSeeded(host, 99);
    EXPECT_EQ(stats.outcome, gen::RunOutcome::Completed);
    EXPECT_EQ(host.items, std::vector<std::string>(20, "9"));
    EXPECT_GT(stats.rejected, 0u);
    // Equal totals show that no other check refused anything.
    EXPECT_EQ(stats.rejectedRules, stats.rejected);
}

TEST(RuleRun, CapitalsPassSmallLetterRulesUnlessTheHostIgnoresCase)
{
    TempFiles files;
    FakeHost host;
    host.makeField(1, {2});  // a Latin vowel, capitalised
    host.shape().capitalize = true;
    host.rules_switch = true;
    host.rules().add(files.write("rules.txt", "a\r\ne\r\ni\r\no\r\nu\r\n"));
    host.settings().count = 20;
    gen::RunStats stats = runSeeded(host, 7);
    // The rules see the nick after capitalising: "A" does not hold "a", so nothing is refused, and
    // the check below makes sure that vowels other than Y came up.
    EXPECT_EQ(stats.rejected, 0u);
    EXPECT_NE(std::count(host.items.begin(), host.items.end(), "Y"), 20);

    // The same run, and the same files in memory, with case ignored.
    host.items.clear();
    host.settings().rulesIgnoreCase = true;
    stats = runSeeded(host, 7);
    // With case ignored the five lines refuse A, E, I, O and U, and Y alone is left.
    EXPECT_EQ(host.items, std::vector<std::string>(20, "Y"));
    EXPECT_EQ(stats.rejectedRules, stats.rejected);
    EXPECT_GT(stats.rejected, 0u);

    host.items.clear();
    // Switching back must undo it, so lines folded for the run before may not linger in memory.
    host.settings().rulesIgnoreCase = false;
    stats = runSeeded(host, 7);
    EXPECT_EQ(stats.rejected, 0u);
}

TEST(RuleRun, RulesOffOpenNoFile)
{
    FakeHost host;
    host.makeField(2, {5});
    host.rules_switch = false;
    // Opening this path would stop the run with an error, so five finished nicks show that it was
    // left alone.
    host.rules().add("/nonexistent/rules.txt");
    host.settings().count = 5;
    runSeeded(host, 1);
    EXPECT_EQ(host.items.size(), 5u);
}

TEST(RuleRun, MissingRuleFileStopsTheRunBeforeAnyNick)
{
    FakeHost host;
    host.makeField(2, {5});
    host.rules_switch = true;
    host.rules().add("/nonexistent/rules.txt");
    gen::Lcg random;
    gen::FixedClock clock(1);
    gen::RunStats stats;
    // The inner catch checks the message and throws again; without the rethrow EXPECT_THROW would
    // see no exception and fail.
    EXPECT_THROW(
        {
            try {
                gen::generate(host, random, clock, stats);
            } catch (const gen::AppError& e) {
                // The folder itself is absent here. A missing file in an existing folder gave
                // FileNotFound in the tests above.
                EXPECT_EQ(std::string(e.what()), gen::msg::InvalidFilename);
                throw;
            }
        },
        gen::AppError);
    EXPECT_TRUE(host.items.empty());
    EXPECT_EQ(host.selected, -1) << "no final selection";
}

}  // namespace
