/*
 * Drives gen::generate against a fake host and checks the order of what the host is told as well
 * as the nicks it ends up with. A test sets the host's switches, field and settings and calls
 * run(), which supplies the clock that the seed comes from; the host's transcript and items and
 * the returned stats then hold the result. Refused runs come first, then letter runs, then nicks
 * pinned to a seed, and last the draws behind a single letter, where scripted answers replace the
 * real generator. A host passed to run() twice keeps its items, so runs on it add up.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "generation/Alphabets.h"
#include "generation/Messages.h"
#include "generation/Run.h"
#include "tests/engine/FakeHost.h"

namespace {

using Transcript = std::vector<std::string>;

// Answers scripted values (0 once the script runs out) and records every n.
class ScriptedRandom : public gen::RandomSource {
public:
    std::vector<std::uint32_t> script;
    std::vector<std::uint32_t> asked;
    std::vector<std::uint32_t> seeds;

    // The seed is noted but the script is not rewound, so answers go on from where they were.
    void reseed(std::uint32_t seed) override { seeds.push_back(seed); }
    std::uint32_t draw(std::uint32_t n) override
    {
        asked.push_back(n);
        const std::uint32_t value = next_ < script.size() ? script[next_++] : 0;
        // The remainder keeps the answer below n, as a real draw would be, and n must not be zero.
        // A scripted 5 stays 5 for n = 6 but becomes 1 for n = 2.
        return value % n;
    }

private:
    std::size_t next_ = 0;
};

// The clock's fixed value becomes the run's seed. If generate throws, the stats are lost with the
// exception and the host alone shows how far the run got.
gen::RunStats run(FakeHost& host, gen::RandomSource& random, std::uint32_t seed = 7)
{
    gen::FixedClock clock(seed);
    gen::RunStats stats;
    gen::generate(host, random, clock, stats);
    return stats;
}

std::string message(std::string_view text) { return "message " + std::string(text); }

TEST(RunChecks, RulesWithoutFilesStopBeforeTheGauge)
{
    for (gen::Mode mode : {gen::Mode::Letters, gen::Mode::Pieces}) {
        FakeHost host;
        host.rules_switch = true;
        host.settings().mode = mode;
        host.makeField(3, {1});
        gen::Lcg random(1);
        run(host, random);
        EXPECT_EQ(host.transcript, Transcript{message(gen::msg::NoRuleFiles)});
        // The generator was built with 1 and the clock in run() gives 7, so a reseed would show up
        // here.
        EXPECT_EQ(random.seed(), 1u) << "no reseeding";
    }
}

TEST(RunChecks, UnreadableCountEndsTheRunWithNothingChanged)
{
    FakeHost host;
    host.count_unreadable = true;
    gen::Lcg random;
    EXPECT_THROW(run(host, random), gen::AppError);
    // Not even the gauge was set, so the count has to be read before the host is told anything.
    EXPECT_TRUE(host.transcript.empty());
}

TEST(RunChecks, LetterModeNeedsACreatedField)
{
    FakeHost host;
    gen::Lcg random;
    run(host, random);
    // The gauge is set before the field is looked at, so its line precedes the message.
    EXPECT_EQ(host.transcript, (Transcript{"gaugeMax 50", message(gen::msg::NoField)}));
}

TEST(RunChecks, NamesTheFirstPositionWithoutATickInBothModes)
{
    for (gen::Mode mode : {gen::Mode::Letters, gen::Mode::Pieces}) {
        FakeHost host;
        host.settings().mode = mode;
        host.settings().count = 20;
        host.makeField(5, {1});
        // Positions 2 and 3 both lack a tick, yet one message naming 2 is expected: the check
        // stops at the first gap.
        host.switches().setTicked(1, 2, false);
        host.switches().setTicked(1, 3, false);
        ScriptedRandom random;
        run(host, random);
        EXPECT_EQ(host.transcript, (Transcript{"gaugeMax 20", message(std::string(gen::msg::NothingTicked) + "2")}));
        // A run refused for its ticks must not have touched the generator.
        EXPECT_TRUE(random.seeds.empty());
    }
}

// With no field created there are no positions to find empty, so the run gets as far as the
// missing pieces file. The same ticks check does apply to piece mode once a field exists.
TEST(RunChecks, PieceModeWithoutAFieldChecksNoPositions)
{
    FakeHost host;
    host.settings().mode = gen::Mode::Pieces;
    gen::Lcg random;
    const gen::RunStats stats = run(host, random);
    EXPECT_EQ(host.transcript, (Transcript{"gaugeMax 50", message(gen::msg::NoPiecesFile)}));
    EXPECT_EQ(stats.outcome, gen::RunOutcome::NotStarted);
}

TEST(LetterRun, AppendsAdvancesTheGaugeAndSelectsTheFirstNick)
{
    FakeHost host;
    host.settings().count = 3;
    host.makeField(2, {5});
    host.items = {"old"};
    gen::Lcg random;
    const gen::RunStats stats = run(host, random, 1000);
    ASSERT_EQ(host.items.size(), 4u);
    // Progress follows its own append, and the selection comes once at the end. Index 1 is
    // zero-based: "old" holds 0, so the run's first nick is at 1.
    EXPECT_EQ(host.transcript,
              (Transcript{"gaugeMax 3", "append " + host.items[1], "progress 1", "append " + host.items[2],
                          "progress 2", "append " + host.items[3], "progress 3", "select 1"}));
    EXPECT_EQ(stats.seed, 1000u);
    EXPECT_EQ(stats.made, 3u);
    // As many candidates as nicks means that none was thrown away.
    EXPECT_EQ(stats.candidates, 3u);
    EXPECT_EQ(stats.outcome, gen::RunOutcome::Completed);
    for (std::size_t i = 1; i < host.items.size(); ++i) {
        ASSERT_EQ(host.items[i].size(), 2u);
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // above 127 can have.
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(host.items[i][0])));
    }
}

TEST(LetterRun, RunsAddUpAndSelectTheirOwnFirstNick)
{
    FakeHost host;
    host.settings().count = 5;
    host.makeField(4, {5});
    gen::Lcg random;
    run(host, random);
    run(host, random);
    EXPECT_EQ(host.items.size(), 10u);
    // The first run fills indexes 0 to 4, so the second one's first nick is at 5.
    EXPECT_EQ(host.selected, 5);
}

TEST(LetterRun, OnlyPositionsUpToTheWidthCount)
{
    FakeHost host;
    host.settings().count = 10;
    host.makeField(10, {1, 2});
    // The width shrinks from ten to five after the ticks were set, and a nick has one letter for
    // each position of the width.
    host.field().create(5);
    gen::Lcg random;
    run(host, random);
    for (const std::string& nick : host.items)
        EXPECT_EQ(nick.size(), 5u);
}

TEST(LetterRun, AListThatRefusesAnItemEndsTheRunWithoutSelection)
{
    FakeHost host;
    host.settings().count = 5;
    host.makeField(3, {1});
    host.refuse_after = 2;
    gen::Lcg random;
    EXPECT_THROW(run(host, random), gen::AppError);
    EXPECT_EQ(host.items.size(), 2u);
    // The third append is the one refused. The transcript ends at the second nick's progress, so
    // neither a third progress nor a selection was sent.
    EXPECT_EQ(host.transcript.back(), "progress 2");
}

// Nicks worked out by hand from seed := seed * 134775813 + 1 and
// draw(n) = seed * n >> 32, with the draws of each position in row order.
struct StabilityCase {
    const char* name;
    std::uint32_t seed;
    std::vector<std::vector<int>> rows;  // ticked rows, position by position
    std::vector<std::string> nicks;
};

// GoogleTest finds this overload by argument lookup and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const StabilityCase& c, std::ostream* os) { *os << c.name; }

class Stability : public testing::TestWithParam<StabilityCase> {};

TEST_P(Stability, FixedSeedGivesTheseNicks)
{
    const StabilityCase& c = GetParam();
    FakeHost host;
    host.settings().count = static_cast<std::int64_t>(c.nicks.size());
    host.field().create(static_cast<int>(c.rows.size()));
    // Rows are listed from index 0 but the switches number positions from 1, hence p + 1 below.
    for (std::size_t p = 0; p < c.rows.size(); ++p)
        for (int r : c.rows[p])
            host.switches().setTicked(r, static_cast<int>(p) + 1, true);
    gen::Lcg random;
    run(host, random, c.seed);
    EXPECT_EQ(host.items, c.nicks);
}

// For "Digits" the first state is 0 * 134775813 + 1 = 1, and 1 * 10 >> 32 = 0 gives '0'. The next
// state, 134775814, goes to the choice among that one letter. The third, 3698175007, gives
// 3698175007 * 10 >> 32 = 8, the second digit of "0823". Some literals are split after a hex
// escape because the escape would otherwise swallow a following '8' or 'a' as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Nicks, Stability,
    testing::Values(StabilityCase{"Digits", 0, {{5}, {5}, {5}, {5}}, {"0823", "3000", "9767"}},
                    StabilityCase{"MixedRows", 12345, {{1, 2}, {3}, {7}}, {"k\xF0i", "u\xEC\xF9", "f\xE9=", "a\xF7^"}},
                    StabilityCase{"EveryRowTicked",
                                  4294967295u,
                                  {{1, 2, 3, 4, 5, 6, 7},
                                   {1, 2, 3, 4, 5, 6, 7},
                                   {1, 2, 3, 4, 5, 6, 7},
                                   {1, 2, 3, 4, 5, 6, 7},
                                   {1, 2, 3, 4, 5, 6, 7},
                                   {1, 2, 3, 4, 5, 6, 7}},
                                  {"yo\xEE"
                                   "8\xEC!",
                                   "osz\xEB"
                                   "a\\",
                                   "\xE9\xF6k\\\xB8o"}},
                    StabilityCase{
                        "Punctuation", 86399999, {{6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}}, {":)$>}()\"", "++\\~!$_)"}}),
    [](const testing::TestParamInfo<StabilityCase>& info) { return info.param.name; });

TEST(LetterDraws, OnePerTickedRowThenSixForRandomThenTheChoice)
{
    FakeHost host;
    host.settings().count = 1;
    host.field().create(3);
    host.switches().setTicked(2, 1, true);  // position 1: Latin vowels
    host.switches().setTicked(1, 2, true);  // position 2: Latin consonants, digits, random
    host.switches().setTicked(5, 2, true);
    host.switches().setTicked(7, 2, true);
    host.switches().setTicked(4, 3, true);  // position 3: Russian vowels, signs
    host.switches().setTicked(6, 3, true);
    ScriptedRandom random;
    random.script = {3, 0,                       // 'o', the only letter
                     0, 0, 0, 0, 0, 0, 0, 0, 5,  // the random row's sixth letter: '~'
                     0, 1, 1};                   // 'а' or '!': the sign
    run(host, random, 42);
    // One reseed for the whole run, with the value of the clock.
    EXPECT_EQ(random.seeds, std::vector<std::uint32_t>{42});
    // Position 2 draws for consonants (20) and digits (10), then one letter from each of the six
    // classes for the random row. Its choice is out of 6, not 8: the random row's letters replace
    // those already drawn, though the earlier draws are still spent. Leaving those draws out would
    // shift the sequence and change every nick after it.
    EXPECT_EQ(random.asked,
              (std::vector<std::uint32_t>{6, 1,                              //
                                          20, 10, 20, 6, 23, 10, 10, 31, 6,  //
                                          10, 31, 2}));
    ASSERT_EQ(host.items.size(), 1u);
    EXPECT_EQ(host.items[0], "o~!");
}

TEST(LetterDraws, RandomRowMakesEveryClassEquallyLikely)
{
    // Whatever else is ticked, the choice is drawn among six letters, one per
    // class, so each class is picked by exactly one of the six answers.
    for (const std::vector<int>& extra : {std::vector<int>{}, {2}, {1, 3, 5}}) {
        std::map<int, int> classes;
        for (std::uint32_t choice = 0; choice < 6; ++choice) {
            FakeHost host;
            host.settings().count = 1;
            host.field().create(1);
            host.switches().setTicked(7, 1, true);
            for (int r : extra)
                host.switches().setTicked(r, 1, true);
            ScriptedRandom random;
            // Zeros answer the draws for the extra rows and the six classes, so the value pushed
            // last lands on the choice. With extra rows {1, 3, 5} that makes 3 + 6 + 1 = 10 draws.
            random.script.assign(extra.size() + 6, 0);
            random.script.push_back(choice);
            run(host, random);
            ASSERT_EQ(random.asked.size(), extra.size() + 7);
            EXPECT_EQ(random.asked.back(), 6u);
            const char letter = host.items.at(0)[0];
            for (int k = 0; k < 6; ++k)
                if (gen::Alphabets[k].find(letter) != std::string_view::npos)
                    ++classes[k];
        }
        // A class that was never picked has no entry in the map, so the loop below would miss it;
        // the size check catches that.
        EXPECT_EQ(classes.size(), 6u);
        for (const auto& [k, hits] : classes)
            EXPECT_EQ(hits, 1) << k;
    }
}

}  // namespace
