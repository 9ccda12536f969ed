// --pronounceable through the tool: what it keeps in every mode, how letter
// mode counts it, and what the tool says when it stops or refuses a run.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "formats/Cp1251.h"
#include "generation/Pronounce.h"
#include "tests/cli/Harness.h"

namespace {

using tooltest::linesOf;
using tooltest::Result;

// Counts the nicks that the generator's own judge refuses. The tool writes UTF-8 by default, so
// each nick is converted back before it is judged.
int unsayable(const std::vector<std::string>& nicks)
{
    int n = 0;
    for (const std::string& nick : nicks)
        n += !gen::isPronounceable(formats::fromUtf8(nick));
    return n;
}

TEST(Pronounceable, KeepsOnlySayableNicksInEveryMode)
{
    tooltest::Folder folder;
    const std::string pieces = folder.file("pieces.txt", "ка\nзз\nto\nqx\nма\nли\n");
    const std::string examples = folder.file("names.txt", "мария\nанна\nольга\nирина\nтатьяна\nелена\n");
    // Each mode runs twice with the same seed and count, the second time with --pronounceable.
    for (const tooltest::Args& mode :
         {tooltest::Args{"--field", "CVCCVC"}, tooltest::Args{"--field", "[cC][vV]dcvc"},
          tooltest::Args{"--pieces", pieces, "--per-nick", "2"}, tooltest::Args{"--like", examples, "--order", "1"}}) {
        const Result plain = tooltest::run(mode + tooltest::Args{"--count", "500", "--seed", "2"});
        ASSERT_EQ(plain.status, 0) << plain.err;
        // Without the option some nicks must be unsayable; otherwise the zero expected below would
        // prove nothing about the filter.
        EXPECT_GT(unsayable(linesOf(plain.out)), 0) << mode.front() + ' ' + mode[1];
        const Result said = tooltest::run(mode + tooltest::Args{"--count", "500", "--seed", "2", "--pronounceable"});
        ASSERT_EQ(said.status, 0) << said.err;
        // Refused nicks have to be replaced by further draws, not just left out, so the full count
        // is still due.
        EXPECT_EQ(linesOf(said.out).size(), 500u);
        EXPECT_EQ(unsayable(linesOf(said.out)), 0) << mode.front() + ' ' + mode[1];
    }
}

TEST(Pronounceable, CountedExactlyInLetterModeAndEveryOneMade)
{
    // Every nick of the pattern, judged one by one.
    std::set<std::string> sayable;
    // These letters have to be the ones the classes c and v draw from, "y" among the vowels. They
    // give 6 * 20 * 6 = 720 candidates for "vcv", and a letter too many or too few would upset the
    // count.
    const std::string consonants = "bcdfghjklmnpqrstvwxz", vowels = "aeiouy";
    for (const char a : vowels)
        for (const char b : consonants)
            for (const char c : vowels)
                if (gen::isPronounceable(std::string{a, b, c}))
                    sayable.insert(std::string{a, b, c});
    const std::string n = std::to_string(sayable.size());
    const Result stats = tooltest::run({"--stats", "--field", "vcv", "--pronounceable"});
    EXPECT_NE(stats.out.find("Of them pronounceable, passing the checks above too: " + n + " (exact;"),
              std::string::npos)
        << stats.out;

    // Asks for as many distinct nicks as exist, so the run can only succeed by making each of
    // them. Comparing sets shows that none is missing and none is foreign.
    const Result all = tooltest::run({"--field", "vcv", "--pronounceable", "--unique", "--count", n});
    ASSERT_EQ(all.status, 0) << all.err;
    const std::vector<std::string> made = linesOf(all.out);
    EXPECT_EQ(std::set<std::string>(made.begin(), made.end()), sayable);
    // One more than exists cannot be met, and the tool has to say so as a usage error with both
    // numbers.
    const std::string more = std::to_string(sayable.size() + 1);
    const Result refused = tooltest::run({"--field", "vcv", "--pronounceable", "--unique", "--count", more});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "klichkoplet-cli: --unique: these settings make only " + n
                  + " distinct pronounceable nicks that pass the other checks, fewer than the " + more + " asked\n");
}

TEST(Pronounceable, RefusesAPatternWithNoSayableNickAndNamesItselfAtTheAttemptLimit)
{
    // In letter mode the tool can count what passes, so a pattern with nothing sayable is refused
    // outright with status 2.
    const Result none = tooltest::run({"--field", "CCCCCCCCCCCC", "--pronounceable"});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err,
              "klichkoplet-cli: --pronounceable: no nick these settings make is pronounceable and "
              "passes the other checks\n");

    tooltest::Folder folder;
    // Two pieces from which no sayable nick comes. In pieces mode the run is not refused at the
    // start: it draws until 10000 nicks have been rejected, then stops and names the option to
    // leave out.
    const std::string pieces = folder.file("pieces.txt", "qx\nzzk\n");
    const Result stopped = tooltest::run({"--pieces", pieces, "--pronounceable", "--count", "3"});
    EXPECT_NE(stopped.err.find("  as unpronounceable: 10000"), std::string::npos) << stopped.err;
    EXPECT_NE(stopped.err.find("leave out --pronounceable"), std::string::npos) << stopped.err;

    // Letter mode gives an exact count, pieces mode a share estimated from 20000 draws. As none of
    // them passes here, the share is 0.00 %.
    const Result stats = tooltest::run({"--stats", "--pieces", pieces, "--pronounceable"});
    EXPECT_NE(stats.out.find("Of them pronounceable: about 0.00 % (an estimate from 20000 nicks drawn;"),
              std::string::npos)
        << stats.out;
}

}  // namespace
