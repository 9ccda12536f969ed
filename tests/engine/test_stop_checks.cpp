/*
 * Runs long preparation steps twice with a counting callback: once to the end, to learn how often
 * the step asks, and once with a throw planned just past the middle, to see that the exception
 * comes out and that the step asks no more. The callback works on two globals, polls and stopAt,
 * so a run must set both before its step begins. The cases share one set of inputs, built once for
 * the suite. A last test makes its own inputs and checks what a stopped load leaves behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "generation/LetterPlan.h"
#include "generation/NickSpace.h"
#include "generation/PiecesFile.h"
#include "generation/RuleFiles.h"
#include "generation/TakenNames.h"
#include "generation/TextFile.h"
#include "generation/like/LikeRun.h"
#include "tests/engine/FakeHost.h"
#include "tests/engine/TempFiles.h"

namespace {

// The stop check of these tests counts its calls and throws Stopped at the
// call numbered stopAt (never while it is 0).
struct Stopped {};
// A plain function without arguments is handed to gen::StopCheck, so its count has to live outside
// it. A test resets the count before the step it measures.
std::size_t polls = 0;
std::size_t stopAt = 0;

void poll()
{
    // The count rises before it is compared, so the first call is number 1 and a stopAt of 0
    // matches nothing. After the throw polls equals stopAt, and any further call would push it
    // past.
    if (++polls == stopAt)
        throw Stopped{};
}

constexpr std::size_t Lines = 200'000;

// Files of Lines lines each, and a pieces file loaded from one of them.
struct Inputs {
    // Declared before the two paths, because members are set up in order of declaration and the
    // initialisers of the paths write through it.
    TempFiles files;
    std::string lines =
        files.write("lines.txt", linesOf(Lines, [](std::size_t i) { return "w" + std::to_string(i % 70'000); }));
    // A byte order mark, then good and broken lines in turn: an odd line holds the first two bytes
    // of a four-byte sequence, so the decoder has to put in a replacement 100,000 times.
    std::string utf8 = files.write("utf8.txt", "\xEF\xBB\xBF" + linesOf(Lines, [](std::size_t i) {
                                                   return i % 2 == 0 ? std::string("жук") : std::string("\xF0\x9F");
                                               }));
    gen::PiecesFile pieces;
    gen::LikeExamples examples;
    FakeHost host;

    Inputs()
    {
        // Loaded without a stop check, so a stopAt left over from an earlier test cannot break off
        // the building of the inputs.
        pieces.load(lines);
        examples.addFile(lines);
        host.makeField(32, {1, 2, 3, 4, 5});
    }
};

struct StepCase {
    // Also the last part of the test's name, so it must be unique in the table and keep to
    // letters, digits and underscores.
    const char* name;
    std::function<void(Inputs&, gen::StopCheck)> step;
    std::size_t leastPolls;  // for the work the step does
};

// GoogleTest finds this through the namespace of StepCase and shows the name in its reports
// instead of the raw bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StopCheck : public testing::TestWithParam<StepCase> {
protected:
    // Called once before the first case, as writing and loading the files anew for each would be
    // slow. The steps run twice on these shared inputs, so they must leave them unchanged.
    static void SetUpTestSuite() { inputs = new Inputs; }
    static void TearDownTestSuite()
    {
        delete inputs;
        inputs = nullptr;
    }
    static Inputs* inputs;
};

Inputs* StopCheck::inputs = nullptr;

TEST_P(StopCheck, IsAskedAsTheStepGoesAndStopsIt)
{
    polls = 0;
    // The case before leaves a planned stop here, which would throw in the counting run.
    stopAt = 0;
    GetParam().step(*inputs, gen::StopCheck(&poll));
    const std::size_t all = polls;
    EXPECT_GE(all, GetParam().leastPolls);

    polls = 0;
    // Always within the counted calls if there was at least one: 20 calls give 11, and a single
    // call gives 1. The second run must therefore do the same work as the first to get that far.
    stopAt = all / 2 + 1;
    EXPECT_THROW(GetParam().step(*inputs, gen::StopCheck(&poll)), Stopped);
    EXPECT_EQ(polls, stopAt) << "the step went on after the check threw";
}

// At least once per StopCheck::Every lines, or per stretch of bytes.
constexpr std::size_t PerLines = Lines / gen::StopCheck::Every;

INSTANTIATE_TEST_SUITE_P(
    PreparationSteps, StopCheck,
    testing::Values(
        StepCase{"ReadingAFile", [](Inputs& in, gen::StopCheck stop) { gen::readTextFile(in.lines, stop); }, 20},
        StepCase{"DecodingUtf8WithStandIns", [](Inputs& in, gen::StopCheck stop) { gen::readTextFile(in.utf8, stop); },
                 20},
        StepCase{"LoadingThePiecesFile",
                 [](Inputs& in, gen::StopCheck stop) {
                     // Made inside the step, so the second run loads from the start and does not
                     // meet a list that is already there.
                     gen::PiecesFile pieces;
                     pieces.setStopCheck(stop);
                     pieces.load(in.lines);
                 },
                 PerLines},
        StepCase{"ReadingARuleFile",
                 [](Inputs& in, gen::StopCheck stop) {
                     gen::RuleFiles rules;
                     rules.setStopCheck(stop);
                     rules.add(in.lines);
                     // Asking for a match makes the rules read their file, as StoppedLoad below
                     // also relies on.
                     rules.matches("zz");
                 },
                 PerLines},
        StepCase{"LoadingTakenNames",
                 [](Inputs& in, gen::StopCheck stop) {
                     gen::TakenNames names;
                     names.add("first");
                     names.load(in.lines, stop);
                 },
                 PerLines},
        StepCase{"CountingThePieces",
                 [](Inputs& in, gen::StopCheck stop) { gen::pieceSpace(in.pieces, 16, {}, false, stop); }, PerLines},
        StepCase{"FiguresOfThePieces",
                 [](Inputs& in, gen::StopCheck stop) { gen::pieceSpace(in.pieces, 16, {}, true, stop); },
                 PerLines + 16},
        StepCase{
            "FiguresOfALongPattern",
            [](Inputs& in, gen::StopCheck stop) { gen::letterSpace(gen::LetterPlan(in.host.field()), true, stop); },
            32},
        StepCase{"ReadingExamples",
                 [](Inputs& in, gen::StopCheck stop) {
                     gen::LikeExamples examples;
                     examples.addFile(in.lines, stop);
                 },
                 PerLines},
        StepCase{"BuildingTheModelOfExamples",
                 [](Inputs& in, gen::StopCheck stop) {
                     gen::LikeRun like;
                     like.build(in.examples, 6, stop);
                 },
                 PerLines * 6},
        StepCase{"ChoosingTheOrder",
                 [](Inputs& in, gen::StopCheck stop) {
                     gen::LikeRun like;
                     like.build(in.examples, gen::LikeRun::AutoOrder, stop);
                 },
                 PerLines * 6},
        StepCase{"WeighingTheLengths",
                 [](Inputs& in, gen::StopCheck stop) {
                     gen::LikeRun like;
                     // Built without the stop check, so the calls counted are those of
                     // shapeLengths alone.
                     like.build(in.examples, 3);
                     like.shapeLengths(stop);
                 },
                 gen::LikeRun::LengthSample / gen::StopCheck::Every},
        StepCase{"EstimatingTheNicks",
                 [](Inputs& in, gen::StopCheck stop) {
                     gen::LikeRun like;
                     like.build(in.examples, 3);
                     gen::estimateNicks(like, 100000, 1, stop);
                 },
                 100000 / gen::StopCheck::Every}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoppedLoad, LeavesNoPiecesFileAndReadsTheRuleFileAgain)
{
    Inputs in;
    polls = 0;
    stopAt = 5;
    gen::PiecesFile pieces;
    pieces.setStopCheck(gen::StopCheck(&poll));
    EXPECT_THROW(pieces.load(in.lines), Stopped);
    // Lines read before the stop must not pass for a loaded file: the object reports neither a
    // file nor facts.
    EXPECT_FALSE(pieces.loaded());
    EXPECT_EQ(pieces.facts(), nullptr);

    gen::RuleFiles rules;
    rules.setStopCheck(gen::StopCheck(&poll));
    rules.add(in.files.write("rules.txt", linesOf(Lines, [](std::size_t) { return "zz"; })));
    // The stopped load left polls at 5. Without this reset the next call would be number 6, would
    // never equal stopAt, and the rules would be read to the end.
    polls = 0;
    EXPECT_THROW(rules.matches("azz"), Stopped);
    EXPECT_EQ(rules.facts(0), nullptr);
    stopAt = 0;
    // The same object, with the stop switched off, has to read the file now. Had it taken the
    // broken-off read for a finished one, it could be left with no rule that matches.
    EXPECT_TRUE(rules.matches("azz"));
}

}  // namespace
