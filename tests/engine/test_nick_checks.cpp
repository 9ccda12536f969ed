/*
 * Tests what keeps a candidate nick out of a run: nicks already made, a list of taken names, and
 * checks on script, spelling, pronounceability and length. The first tests call the set, the
 * script test and the name list directly. The later ones set up a host's field, count and checks,
 * run the generator from a fixed seed, and compare the nicks made with the rejection counters. A
 * refused candidate is counted by the check that refused it and in stats.rejected, so with a
 * single check on the two figures must agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "generation/AppError.h"
#include "generation/Messages.h"
#include "generation/NickChecks.h"
#include "generation/NickSet.h"
#include "generation/Pronounce.h"
#include "generation/Run.h"
#include "generation/Script.h"
#include "generation/TakenNames.h"
#include "tests/engine/FakeHost.h"
#include "tests/engine/TempFiles.h"

namespace {

TEST(NickSet, KeepsEachStringOnceThroughGrowth)
{
    gen::NickSet set;
    EXPECT_FALSE(set.contains(""));
    // The length given for "\0b" keeps its zero byte. Without it the string would end at once and
    // be a second "", and its insert would fail.
    std::vector<std::string> strings = {"", "a", std::string(255, 'z'), std::string("\0b", 2)};
    // The largest product is 99,999 * 7919 = 791,892,081, which fits an int, so no two of these
    // strings are equal.
    for (int i = 0; i < 100000; ++i)
        strings.push_back(std::to_string(i * 7919));
    for (const std::string& s : strings)
        EXPECT_TRUE(set.insert(s)) << s;
    EXPECT_EQ(set.size(), strings.size());
    for (const std::string& s : strings) {
        ASSERT_TRUE(set.contains(s)) << s;
        EXPECT_FALSE(set.insert(s)) << s;
    }
    // "\0b" is in the set, but neither its tail "b" nor its lone zero byte is: strings compare by
    // their full length, zero bytes included.
    EXPECT_FALSE(set.contains("b"));
    EXPECT_FALSE(set.contains(std::string("\0", 1)));
    EXPECT_EQ(set.size(), strings.size());
    set.clear();
    EXPECT_EQ(set.size(), 0u);
    EXPECT_FALSE(set.contains("a"));
    // Inserting "a" again must succeed, which shows that clear() empties the lookup as well as the
    // size.
    EXPECT_TRUE(set.insert("a"));
}

// The texts are Windows-1251 bytes. \xA8 and \xB8 are Ё and ё, which lie outside the run \xC0 to
// \xFF of the other Russian letters and so need cases of their own. \xB9 and \xAB are also above
// 0x7F but are signs, not letters, so they do not mix with Latin.
TEST(Script, OnlyLatinTogetherWithRussianLettersMix)
{
    struct Case {
        const char* text;
        bool mixes;
    };
    for (const Case& c : {Case{"", false}, Case{"abc", false}, Case{"\xE0\xE1\xE2", false}, Case{"a1\xE0", true},
                          Case{"Z\xC0", true}, Case{"\xA8x", true}, Case{"q\xB8", true}, Case{"12-!_", false},
                          Case{"x_9", false}, Case{"\xE0_9\xFF", false}, Case{"\xB9\xABok", false}})
        EXPECT_EQ(gen::mixesScripts(c.text), c.mixes) << c.text;
}

TEST(TakenNames, MatchWholeNamesWhateverTheirCase)
{
    TempFiles files;
    gen::TakenNames taken;
    taken.load(files.write("taken.txt",
                           "Vasya\r\n\r\n\xC5\xE6\xE8\xEA\r\n\xA8\xEB\xEA\xE0\r\n"
                           "12345678901234567890123456789012345\r\nlast"));
    // A second load adds to the names of the first: "X_X" and "LAST" are both found below.
    taken.load(files.write("more.txt", "x_x\r\n"));
    struct Case {
        const char* nick;
        bool taken;
    };
    // "\xE5\xEB\xEA\xE0" is "елка" while the file has "Ёлка": case is ignored, but е and ё stay
    // different letters. The last nick is the first 32 characters of the 35-character line, so
    // that line must be dropped whole, not cut to fit.
    for (const Case& c :
         {Case{"vasya", true}, Case{"VASYA", true}, Case{"Vasy", false}, Case{"Vasya1", false},
          Case{"\xE5\xC6\xC8\xCA", true}, Case{"\xB8\xCB\xCA\xC0", true}, Case{"\xE5\xEB\xEA\xE0", false},
          Case{"LAST", true}, Case{"X_X", true}, Case{"", false}, Case{"12345678901234567890123456789012", false}})
        EXPECT_EQ(taken.contains(c.nick), c.taken) << c.nick;
    // The five are Vasya, Ежик, Ёлка, last and x_x; "last" counts although no line break follows
    // it.
    EXPECT_EQ(taken.size(), 5u) << "the empty and the too-long lines take nothing";
}

TEST(TakenNames, AnUnreadableFileThrowsItsMessageAndKeepsEarlierNames)
{
    TempFiles files;
    gen::TakenNames taken;
    taken.load(files.write("a.txt", "one\r\n"));
    try {
        taken.load(files.path("none.txt"));
        FAIL() << "no error";
    } catch (const gen::AppError& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
    // The failed load must leave the list as it was, so a caller that catches the error can go on
    // with the names it had.
    EXPECT_TRUE(taken.contains("ONE"));
}

// A host whose run goes through the checks.
class CheckedHost : public FakeHost {
public:
    // Hands the run the same object that the tests set through checks() and read the counters from
    // afterwards.
    gen::NickChecks* nickChecks() override { return &checks(); }
};

gen::RunStats run(FakeHost& host, std::uint32_t seed = 5) { return runSeeded(host, seed); }

TEST(NickChecks, UniqueRunMakesEveryNickOfASmallPatternOnce)
{
    CheckedHost host;
    host.record_appends = false;
    host.makeField(3, {5});
    // Three digits give 10 * 10 * 10 = 1000 nicks, so the run can finish only by finding each of
    // them, with many repeats refused on the way.
    host.settings().count = 1000;
    host.checks().unique = true;
    const gen::RunStats stats = run(host);
    EXPECT_EQ(stats.outcome, gen::RunOutcome::Completed);
    EXPECT_EQ(std::set<std::string>(host.items.begin(), host.items.end()).size(), 1000u);
    EXPECT_EQ(stats.rejected, host.checks().rejections().repeats);
    // A candidate is either made or rejected, so the two must add up to the number tried.
    EXPECT_EQ(stats.candidates, 1000 + stats.rejected);

    // A second run starts with nothing made.
    host.items.clear();
    // The first run used up all 1000 nicks. If its set were kept, even these ten could not be
    // made.
    host.settings().count = 10;
    EXPECT_EQ(run(host, 6).outcome, gen::RunOutcome::Completed);
}

// Each case turns on one check against a field that can never satisfy it, or, for repeats, can
// satisfy it only 100 times. The set-up lambdas capture nothing, so they convert to plain function
// pointers, and the counter is a pointer to member, so one loop can read a different counter for
// each case.
TEST(NickChecks, EachCheckRejectsAsARuleWouldUpToTheAttemptLimit)
{
    using Rejections = gen::NickChecks::Rejections;
    struct Case {
        const char* name;
        void (*setUp)(CheckedHost&);
        std::int64_t made;  // before the limit
        std::uint64_t Rejections::*counter;
    };
    const Case cases[] = {
        {"MixedScripts",
         [](CheckedHost& h) {
             // setTicked takes the row, then the position counted from 1, whereas shape().fixed
             // below counts positions from 0.
             h.field().create(2);
             h.switches().setTicked(1, 1, true);  // a Latin consonant, then a Russian one
             h.switches().setTicked(3, 2, true);
             h.checks().singleScript = true;
         },
         0, &Rejections::mixedScripts},
        {"Taken",
         [](CheckedHost& h) {
             h.makeField(2, {5});
             for (char d = '0'; d <= '9'; ++d)
                 for (char e = '0'; e <= '9'; ++e)
                     h.checks().taken.add(std::string{d, e});
         },
         0, &Rejections::taken},
        {"Repeats",
         [](CheckedHost& h) {
             h.makeField(2, {5});
             h.checks().unique = true;
         },
         100, &Rejections::repeats},
        {"Spelling",
         [](CheckedHost& h) {
             h.makeField(2, {4});
             h.shape().fixed[0] = '\xFA';  // every nick begins with ъ
             h.checks().russianSpelling = true;
         },
         0, &Rejections::spelling},
        {"PronounceableWithNoSayableNick",
         [](CheckedHost& h) {
             h.makeField(5, {1});  // five Latin consonants in a row
             h.checks().pronounceable = true;
         },
         0, &Rejections::pronounceable},
        {"Length",
         [](CheckedHost& h) {
             h.makeField(2, {5});
             h.checks().minLength = 3;
         },
         0, &Rejections::length},
    };
    for (const Case& c : cases) {
        CheckedHost host;
        host.record_appends = false;
        // One more than the 100 nicks of two digits, so that the repeats case makes 100 and then
        // hits the limit looking for the 101st.
        host.settings().count = 101;
        c.setUp(host);
        const gen::RunStats stats = run(host);
        EXPECT_EQ(stats.outcome, gen::RunOutcome::AttemptLimit) << c.name;
        EXPECT_NE(
            std::find(host.transcript.begin(), host.transcript.end(), "error " + std::string(gen::msg::AttemptLimit)),
            host.transcript.end())
            << c.name;
        EXPECT_EQ(host.checks().rejections().*c.counter, stats.rejected) << c.name;
        // At least, not exactly: the repeats case also collects rejections while it is still
        // finding its 100 nicks, before the final fruitless stretch.
        EXPECT_GE(stats.rejected, gen::LetterAttemptLimit) << c.name;
        EXPECT_EQ(stats.made, static_cast<std::uint64_t>(c.made)) << c.name;
    }
}

TEST(NickChecks, PronounceableLetterModeWastesNoDraw)
{
    CheckedHost host;
    host.record_appends = false;
    host.makeField(6, {3});
    // Positions 2 and 4 change from row 3, Russian consonants, to row 4, so consonants do not fill
    // the whole nick and a sayable one exists.
    host.switches().setTicked(3, 2, false);
    host.switches().setTicked(4, 2, true);
    host.switches().setTicked(3, 4, false);
    host.switches().setTicked(4, 4, true);
    host.settings().count = 2000;
    host.checks().pronounceable = true;
    host.checks().russianSpelling = true;
    const gen::RunStats stats = run(host);
    EXPECT_EQ(stats.outcome, gen::RunOutcome::Completed);
    // Zero is asked of this counter alone: the letters are drawn so that the nick can be said,
    // instead of being drawn freely and refused later. The spelling check is on too and may still
    // refuse candidates.
    EXPECT_EQ(host.checks().rejections().pronounceable, 0u);
    for (const std::string& nick : host.items)
        EXPECT_TRUE(gen::isPronounceable(nick)) << nick;
}

TEST(NickChecks, SingleScriptKeepsNicksOfOneAlphabet)
{
    CheckedHost host;
    host.record_appends = false;
    host.makeField(6, {2, 4, 5});
    host.settings().count = 500;
    host.checks().singleScript = true;
    EXPECT_EQ(run(host).outcome, gen::RunOutcome::Completed);
    for (const std::string& nick : host.items)
        EXPECT_FALSE(gen::mixesScripts(nick)) << nick;
    // Shows that mixed candidates did come up; otherwise the loop above could pass with the check
    // doing nothing.
    EXPECT_GT(host.checks().rejections().mixedScripts, 0u);
}

TEST(NickChecks, AHostWithoutChecksMakesTheSameNicksAsWithNoneOn)
{
    FakeHost plain;
    CheckedHost checked;
    // The cast gives both pointers one type, which a braced list in a range loop needs.
    for (FakeHost* host : {&plain, static_cast<FakeHost*>(&checked)}) {
        host->makeField(8, {7});
        host->settings().count = 200;
        run(*host, 123);
    }
    EXPECT_EQ(plain.items, checked.items);
    // The transcripts must match as well, so having checks with none turned on may not change
    // which host calls are recorded or their order.
    EXPECT_EQ(plain.transcript, checked.transcript);
}

}  // namespace
