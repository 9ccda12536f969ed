#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generation/Messages.h"
#include "generation/Run.h"
#include "tests/engine/FakeHost.h"
#include "tests/engine/ManualClock.h"
#include "tests/engine/TempFiles.h"

namespace {

// A one-digit field against a rule file that forbids some digits: every
// candidate the rules catch is made anew, up to the attempt limit.
class LetterLimit : public testing::Test {
protected:
    TempFiles files;
    FakeHost host;
    gen::Lcg random;

    void SetUp() override
    {
        host.makeField(1, {5});
        host.rules_switch = true;
        host.record_appends = false;
    }
    void forbid(std::string_view lines) { host.rules().add(files.write("rules.txt", lines)); }
    gen::RunStats runWithSeed(std::uint32_t seed)
    {
        gen::FixedClock clock(seed);
        gen::RunStats stats;
        gen::generate(host, random, clock, stats);
        return stats;
    }
};

TEST_F(LetterLimit, StopsAfterExactly65534CandidatesForOneNick)
{
    forbid("0\r1\r2\r3\r4\r5\r6\r7\r8\r9\r");
    host.items = {"a", "b", "c"};
    host.selected = 1;
    host.settings().count = 5;
    const gen::RunStats stats = runWithSeed(3);
    EXPECT_EQ(stats.candidates, 65534u);
    EXPECT_EQ(stats.rejected, 65534u);
    EXPECT_EQ(stats.made, 0u);
    EXPECT_EQ(stats.outcome, gen::RunOutcome::AttemptLimit);
    EXPECT_EQ(host.transcript,
              (std::vector<std::string>{"gaugeMax 5", "error " + std::string(gen::msg::AttemptLimit)}));
    // A run that made nothing leaves the earlier selection alone, rather than
    // selecting a nick of an earlier run.
    EXPECT_EQ(host.selected, 1);
    EXPECT_EQ(host.items.size(), 3u);
}

// A host whose rules forbid every digit once it holds two nicks of the run.
class TighteningHost : public FakeHost {
public:
    TempFiles* files = nullptr;
    ManualClock clock;
    TighteningHost() { rules().setClock(clock); }
    void appendNick(std::string_view nick) override
    {
        FakeHost::appendNick(nick);
        if (items.size() == 4) {
            files->write("rules.txt", "0\r1\r2\r3\r4\r5\r6\r7\r8\r9\r");
            clock.passInterval();
        }
    }
};

TEST(LetterLimitAfterSomeNicks, SelectsTheFirstNickOfTheRun)
{
    TempFiles files;
    TighteningHost host;
    host.files = &files;
    host.makeField(1, {5});
    host.rules_switch = true;
    host.record_appends = false;
    host.rules().add(files.write("rules.txt", "x\r"));
    host.items = {"old1", "old2"};
    host.settings().count = 5;
    const gen::RunStats stats = runSeeded(host, 11);
    EXPECT_EQ(stats.made, 2u);
    EXPECT_EQ(stats.candidates, 2u + 65534u);
    EXPECT_EQ(host.items.size(), 4u);
    EXPECT_EQ(host.selected, 2) << "the run's first nick, not one of an earlier run";
}

}  // namespace
