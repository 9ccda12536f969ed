#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "generation/Case.h"
#include "generation/Messages.h"
#include "generation/Pronounce.h"
#include "generation/Run.h"
#include "generation/StopCheck.h"
#include "generation/like/LikeRun.h"
#include "tests/engine/FakeHost.h"
#include "tests/engine/ForwardedLcg.h"
#include "tests/engine/TempFiles.h"

namespace {

gen::LikeExamples examplesOf(const std::vector<std::string>& lines)
{
    gen::LikeExamples examples;
    for (const std::string& line : lines)
        examples.addLine(line);
    return examples;
}

// A run over the examples with their shortest and longest as the bounds.
gen::LikeRun likeRunOf(const std::vector<std::string>& lines, int order)
{
    const gen::LikeExamples examples = examplesOf(lines);
    gen::LikeRun like;
    like.build(examples, order);
    like.minLength = static_cast<int>(examples.shortest());
    like.maxLength = static_cast<int>(examples.longest());
    return like;
}

// Words of `count` that alternate between two alphabets, from a fixed seed.
std::vector<std::string> alternating(std::string_view first, std::string_view second, int count,
                                     std::string_view ending = {})
{
    gen::Lcg random(99);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        std::string word;
        const int length = 2 + static_cast<int>(random.draw(7));
        const bool swap = random.draw(2) == 1;
        for (int p = 0; p < length; ++p) {
            const std::string_view from = (p % 2 == 0) != swap ? first : second;
            word.push_back(from[random.draw(static_cast<std::uint32_t>(from.size()))]);
        }
        words.push_back(word + std::string(ending));
    }
    return words;
}

bool isIn(std::string_view alphabet, char c) { return alphabet.find(c) != std::string_view::npos; }

constexpr std::string_view Consonants = "bcdfghklmnprstvz";
constexpr std::string_view Vowels = "aeiou";

// The model mixes in pairs of neighbours the examples never hold, at a
// small share: at least 99 % of nicks keep the alternation (99.8 % were
// measured), all keep the capital first and the letters of the examples.
TEST(LikeStructure, AlternatingAlphabetsStayAlternatingAndCapitalised)
{
    std::vector<std::string> words = alternating(Consonants, Vowels, 300);
    std::set<std::string> folded;
    for (std::string& word : words) {
        word[0] = static_cast<char>(gen::upperCase(static_cast<unsigned char>(word[0])));
        folded.insert(gen::foldCase(word));
    }
    const gen::LikeRun like = likeRunOf(words, 2);
    FakeHost host;
    const gen::RunStats stats = runLike(host, like, 10000, 5);
    ASSERT_EQ(stats.outcome, gen::RunOutcome::Completed);
    ASSERT_EQ(host.items.size(), 10000u);
    std::size_t alternating = 0;
    for (const std::string& nick : host.items) {
        ASSERT_GE(nick.size(), 2u);
        ASSERT_LE(nick.size(), 8u);
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(nick[0]))) << nick;
        const std::string lower = gen::foldCase(nick);
        bool keeps = true;
        for (std::size_t i = 0; i < lower.size(); ++i)
            EXPECT_TRUE(isIn(Consonants, lower[i]) || isIn(Vowels, lower[i])) << nick;
        for (std::size_t i = 1; i < lower.size(); ++i) {
            keeps = keeps && isIn(Vowels, lower[i]) != isIn(Vowels, lower[i - 1]);
            EXPECT_FALSE(std::isupper(static_cast<unsigned char>(nick[i]))) << nick;
        }
        alternating += keeps;
        EXPECT_EQ(folded.count(lower), 0u) << nick << " is an example";
    }
    EXPECT_GE(alternating, 9900u);
    EXPECT_GT(stats.rejectedExamples, 0u);
}

TEST(LikeStructure, EveryNickEndsLikeTheExamples)
{
    // Russian words ending in "ов", the only place a "в" stands.
    const std::string_view consonants = "\xE1\xE3\xE4\xEA\xEB\xEC\xED\xEF\xF0\xF1\xF2";  // бгдклмнпрст
    const std::string_view vowels = "\xE0\xE5\xE8\xEE\xF3";                              // аеиоу
    const gen::LikeRun like = likeRunOf(alternating(consonants, vowels, 300, "\xEE\xE2"), 2);
    FakeHost host;
    const gen::RunStats stats = runLike(host, like, 10000, 77);
    ASSERT_EQ(stats.outcome, gen::RunOutcome::Completed);
    std::set<std::string> distinct;
    for (const std::string& nick : host.items) {
        ASSERT_GE(nick.size(), 4u);
        EXPECT_EQ(nick.substr(nick.size() - 2), "\xEE\xE2") << nick;
        EXPECT_EQ(nick.find('\xE2'), nick.size() - 1) << nick;
        distinct.insert(nick);
    }
    EXPECT_GT(distinct.size(), 5000u) << "new names, not a few repeated";
}

TEST(LikeRun, SameSeedSameNicks)
{
    const gen::LikeRun like = likeRunOf(alternating(Consonants, Vowels, 100), 3);
    FakeHost first;
    FakeHost second;
    FakeHost other;
    runLike(first, like, 500, 1234);
    runLike(second, like, 500, 1234);
    runLike(other, like, 500, 1235);
    EXPECT_EQ(first.items, second.items);
    EXPECT_NE(first.items, other.items);
}

TEST(LikeRun, FixedSeedGivesTheseNicks)
{
    const gen::LikeRun like = likeRunOf({"anna", "anton", "alina", "oleg", "olga", "igor", "inna", "nina"}, 2);
    FakeHost host;
    runLike(host, like, 8, 42);
    EXPECT_EQ(host.items,
              (std::vector<std::string>{"anig", "olina", "olina", "anana", "alin", "inina", "onna", "anneg"}));
}

// The program's generator lets the run draw several candidates side by side;
// any other source gives them one at a time. Both take each candidate from
// its own block of draws, so both make the same nicks and leave the source
// where the next candidate would start, whether the run completes or stops
// at the attempt limit.
TEST(LikeRun, TheProgramsGeneratorAndAnyOtherSourceMakeTheSameRun)
{
    struct Case {
        std::vector<std::string> examples;
        int order;
        std::int64_t count;
        gen::RunOutcome outcome;
        bool shaped = false;  // drawn from tables weighted by length
    };
    const std::vector<Case> cases = {
        {alternating(Consonants, Vowels, 300), 3, 1000, gen::RunOutcome::Completed},
        {alternating(Consonants, Vowels, 300), 3, 1000, gen::RunOutcome::Completed, true},
        {alternating(Consonants, Vowels, 300), 2, 1, gen::RunOutcome::Completed},
        {{"ab", "cd", "ab", "cd"}, 1, 10, gen::RunOutcome::AttemptLimit},  // it can only make the examples
    };
    for (const Case& c : cases) {
        gen::LikeRun like = likeRunOf(c.examples, c.order);
        if (c.shaped) {
            like.shapeLengths();
            ASSERT_TRUE(like.model.lengthsWeighted());
        }
        std::vector<std::vector<std::string>> made;
        std::vector<gen::RunStats> stats;
        gen::Lcg lcg;
        ForwardedLcg forwarded;
        for (gen::RandomSource* random : std::vector<gen::RandomSource*>{&lcg, &forwarded}) {
            FakeHost host;
            host.settings().mode = gen::Mode::Like;
            host.like() = like;
            host.settings().count = c.count;
            host.record_appends = false;
            gen::FixedClock clock(77);
            stats.emplace_back();
            gen::generate(host, *random, clock, stats.back());
            made.push_back(host.items);
        }
        EXPECT_EQ(made[0], made[1]);
        EXPECT_EQ(lcg.seed(), forwarded.lcg.seed());
        EXPECT_EQ(stats[0].candidates, stats[1].candidates);
        EXPECT_EQ(stats[0].rejectedExamples, stats[1].rejectedExamples);
        EXPECT_EQ(stats[0].rejectedClusters, stats[1].rejectedClusters);
        EXPECT_EQ(stats[0].outcome, c.outcome);
        EXPECT_EQ(stats[1].outcome, c.outcome);
    }
}

TEST(LikeRun, LengthsOutsideTheBoundsAreRejectedAndCounted)
{
    gen::LikeRun like = likeRunOf(alternating(Consonants, Vowels, 200), 2);
    like.minLength = 4;
    like.maxLength = 5;
    FakeHost host;
    const gen::RunStats stats = runLike(host, like, 2000, 3);
    ASSERT_EQ(stats.outcome, gen::RunOutcome::Completed);
    for (const std::string& nick : host.items) {
        EXPECT_GE(nick.size(), 4u);
        EXPECT_LE(nick.size(), 5u);
    }
    EXPECT_GT(stats.rejectedLength, 0u);
    EXPECT_EQ(stats.rejected, stats.rejectedLength + stats.rejectedClusters + stats.rejectedExamples);
    EXPECT_EQ(stats.candidates, stats.made + stats.rejected);
}

TEST(LikeRun, RulesComeAfterTheModesOwnChecks)
{
    TempFiles files;
    gen::LikeRun like = likeRunOf(alternating(Consonants, Vowels, 200), 2);
    FakeHost host;
    host.rules_switch = true;
    host.rules().add(files.write("rules.txt", "a\r\n"));
    const gen::RunStats stats = runLike(host, like, 1000, 8);
    ASSERT_EQ(stats.outcome, gen::RunOutcome::Completed);
    for (const std::string& nick : host.items)
        EXPECT_EQ(nick.find('a'), std::string::npos) << nick;
    EXPECT_GT(stats.rejected, stats.rejectedLength + stats.rejectedClusters + stats.rejectedExamples);
}

TEST(LikeRun, AModelThatCanOnlyRepeatTheExamplesEndsAtTheAttemptLimit)
{
    // Each pair seen twice: no new pair is ever drawn.
    const gen::LikeRun like = likeRunOf({"abc", "xyz", "abc", "xyz"}, 3);
    FakeHost host;
    const gen::RunStats stats = runLike(host, like, 5, 1);
    EXPECT_EQ(stats.outcome, gen::RunOutcome::AttemptLimit);
    EXPECT_EQ(stats.made, 0u);
    EXPECT_EQ(stats.rejectedExamples, gen::LikeAttemptLimit);
    EXPECT_EQ(host.transcript.back(), "error " + std::string(gen::msg::AttemptLimit));

    gen::LikeRun allowing = likeRunOf({"abc", "xyz", "abc", "xyz"}, 3);
    allowing.allowExamples = true;
    FakeHost again;
    const gen::RunStats made = runLike(again, allowing, 5, 1);
    EXPECT_EQ(made.outcome, gen::RunOutcome::Completed);
    for (const std::string& nick : again.items)
        EXPECT_TRUE(nick == "abc" || nick == "xyz") << nick;
}

TEST(LikeRun, NicksAreCutAt32Characters)
{
    // "ab" then any number of "ab": the model can run past any length.
    gen::LikeRun like = likeRunOf({"ab", "abab", std::string(32, 'a')}, 1);
    like.maxLength = 32;
    FakeHost host;
    runLike(host, like, 300, 4);
    std::size_t longest = 0;
    for (const std::string& nick : host.items)
        longest = std::max(longest, nick.size());
    EXPECT_EQ(longest, 32u);
}

TEST(LikeEstimate, CountsTheNicksTheModelCanMake)
{
    // Every word of a and b of length 3, order 1: any word of a and b can
    // follow, but none with four a or four b in a row: 2 + 4 + 8 + 14 + 26
    // = 54 of length 1 to 5, 8 of them examples.
    gen::LikeRun like = likeRunOf({"aaa", "aab", "aba", "abb", "baa", "bab", "bba", "bbb"}, 1);
    like.minLength = 1;
    like.maxLength = 5;
    for (const bool allow : {false, true}) {
        like.allowExamples = allow;
        const double expected = allow ? 54 : 46;
        const gen::LikeEstimate e = gen::estimateNicks(like, 100000, 1);
        EXPECT_EQ(e.sample, 100000u);
        EXPECT_EQ(e.distinct, static_cast<std::uint64_t>(expected));
        EXPECT_NEAR(e.nicks, expected, 4 * e.standardError);
        EXPECT_LT(e.standardError, expected * 0.02);
    }

    // Two examples and nothing else that fits: no new nick at all.
    gen::LikeRun repeating = likeRunOf({"abc", "xyz", "abc", "xyz"}, 3);
    const gen::LikeEstimate none = gen::estimateNicks(repeating, 1000, 1);
    EXPECT_EQ(none.passed, 0u);
    EXPECT_EQ(none.nicks, 0.0);
    EXPECT_EQ(none.standardError, 0.0);
}

TEST(LikeEstimate, CountsThePronounceableAmongThem)
{
    // Every word of t and a up to 5 letters without a run of four, as above;
    // which of the 54 can be said is counted by going through them.
    gen::LikeRun like = likeRunOf({"ttt", "tta", "tat", "taa", "att", "ata", "aat", "aaa"}, 1);
    like.minLength = 1;
    like.maxLength = 5;
    like.allowExamples = true;
    int words = 0;
    int sayable = 0;
    for (int length = 1; length <= 5; ++length)
        for (int bits = 0; bits < 1 << length; ++bits) {
            std::string word;
            for (int i = 0; i < length; ++i)
                word += (bits >> i) & 1 ? 't' : 'a';
            if (word.find("tttt") != std::string::npos || word.find("aaaa") != std::string::npos)
                continue;
            ++words;
            sayable += gen::isPronounceable(word);
        }
    ASSERT_EQ(words, 54);
    ASSERT_GT(sayable, 0);
    ASSERT_LT(sayable, words);
    const gen::LikeEstimate e = gen::estimateNicks(like, 100000, 1, {}, true);
    ASSERT_TRUE(e.sayableNicks);
    EXPECT_NEAR(*e.sayableNicks, sayable, 4 * e.sayableError);
    EXPECT_NEAR(e.nicks, words, 4 * e.standardError);
    EXPECT_FALSE(gen::estimateNicks(like, 1000, 1).sayableNicks) << "only when asked";
}

}  // namespace

namespace {

// Words of four letters, each letter chosen by the `memory` letters before
// it (the start standing for those missing) as a fixed table says, 9 times
// in 10, else at random; a word ends after any letter at 1 in 8, so that
// nothing but the rule depends on what came before.
std::vector<std::string> ruled(int memory, int count)
{
    gen::Lcg random(static_cast<std::uint32_t>(memory));
    std::vector<std::uint32_t> table(1024);
    for (std::uint32_t& t : table)
        t = random.draw(4);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        std::string word;
        for (std::uint32_t p = 0; p == 0 || random.draw(8) != 0; ++p) {
            std::uint32_t context = 0;
            for (int k = 1; k <= memory; ++k)
                context = context * 5 + (p >= static_cast<std::uint32_t>(k) ? word[p - k] - 'a' + 1u : 0u);
            const std::uint32_t letter = random.draw(10) < 9 ? table[context % table.size()] : random.draw(4);
            word.push_back(static_cast<char>('a' + letter));
        }
        words.push_back(word);
    }
    return words;
}

TEST(LikeOrder, TheExamplesChooseTheOrderOfTheirRule)
{
    for (const int memory : {1, 2, 3}) {
        const gen::LikeExamples examples = examplesOf(ruled(memory, 3000));
        gen::LikeRun like;
        like.build(examples, gen::LikeRun::AutoOrder);
        EXPECT_EQ(like.model.order(), memory) << "cross-entropy " << like.scores.crossEntropy[memory];
        EXPECT_EQ(like.scores.best, memory);
        EXPECT_EQ(like.scores.scored, examples.count());
    }
}

TEST(LikeOrder, AFixedOrderIsKeptAndFewExamplesTakeTwo)
{
    gen::LikeRun like;
    like.build(examplesOf(ruled(3, 300)), 5);
    EXPECT_EQ(like.model.order(), 5);
    EXPECT_EQ(like.scores.best, 0);
    like.build(examplesOf({"anna", "oleg", "olga"}), gen::LikeRun::AutoOrder);
    EXPECT_EQ(like.model.order(), gen::LikeRun::FewExamplesOrder);
}

// Examples of lengths 3 and 9 only, in equal numbers: a model of order 1
// ends anywhere, and the kept nicks take the examples' two lengths but for
// a few (every length counts as half an example).
// Half the examples have 3 letters and half 9, which a first-order model
// cannot tell apart: its own lengths fall off from the shortest. The nicks
// still come half and half, whether the model's tables are weighted by
// length or candidates are thrown away for it.
TEST(LikeLengths, FollowTheExamples)
{
    std::vector<std::string> words;
    gen::Lcg random(4);
    for (int i = 0; i < 400; ++i) {
        std::string word;
        for (int p = 0, length = i % 2 == 0 ? 3 : 9; p < length; ++p)
            word.push_back(static_cast<char>('a' + random.draw(6)));
        words.push_back(word);
    }
    for (const bool weighted : {true, false}) {
        SCOPED_TRACE(weighted ? "weighted tables" : "thrown away");
        gen::LikeRun like = likeRunOf(words, 1);
        if (!weighted)
            like.weightedColumns = 0;
        like.shapeLengths();
        EXPECT_EQ(like.model.lengthsWeighted(), weighted);
        FakeHost host;
        const gen::RunStats stats = runLike(host, like, 4000, 9);
        ASSERT_EQ(stats.outcome, gen::RunOutcome::Completed);
        std::size_t threes = 0;
        std::size_t nines = 0;
        for (const std::string& nick : host.items) {
            threes += nick.size() == 3;
            nines += nick.size() == 9;
        }
        EXPECT_GE(threes + nines, 3900u);
        EXPECT_NEAR(static_cast<double>(threes) / static_cast<double>(threes + nines), 0.5, 0.05);
        if (weighted)
            EXPECT_EQ(stats.rejectedLength, 0u);
        else
            EXPECT_GT(stats.rejectedLength, 0u);
    }
}

int polls = 0;
void stopAtTheTenthPoll()
{
    if (++polls == 10)
        throw std::runtime_error("stop");
}

// A build asks often enough to be stopped, and a stopped build leaves no
// model behind.
TEST(LikeOrder, ABuildStopsWhenAsked)
{
    const gen::LikeExamples examples = examplesOf(ruled(2, 200000));
    for (const int order : {gen::LikeRun::AutoOrder, 6}) {
        polls = 0;
        gen::LikeRun like;
        EXPECT_THROW(like.build(examples, order, gen::StopCheck(&stopAtTheTenthPoll)), std::runtime_error);
        EXPECT_FALSE(like.model.built());
    }
}

// A model is refused, with what it would need, when that is over the
// limit: before counting for the examples' positions alone, after counting
// for the layout; at exactly what it needs it is built as without a limit.
TEST(LikeMemory, AModelOverTheLimitIsRefusedBeforeItsLayout)
{
    // Random words: almost every context of up to four letters is new.
    std::vector<std::string> words;
    gen::Lcg random(3);
    for (int i = 0; i < 5000; ++i) {
        std::string word;
        for (std::uint32_t p = 4 + random.draw(6); p > 0; --p)
            word.push_back(static_cast<char>('a' + random.draw(26)));
        words.push_back(word);
    }
    const gen::LikeExamples examples = examplesOf(words);
    gen::LikeRun unlimited;
    unlimited.memoryLimit = UINT64_MAX;
    const gen::LikeMemory free = unlimited.build(examples, 4);
    ASSERT_FALSE(free.refused);
    std::uint64_t positions = 0;
    for (std::size_t i = 0; i < examples.count(); ++i)
        positions += examples[i].size() + 1;
    ASSERT_GT(free.needed, positions * 16) << "the layout should need more than the counting";

    // Before counting, what the whole build would need is estimated.
    gen::LikeAlphabet alphabet;
    alphabet.learn(examples);
    const std::uint64_t estimate = gen::LikeModel::estimateBytes(examples, alphabet, 4);
    EXPECT_GT(estimate, free.needed / 2);
    EXPECT_LT(estimate, free.needed * 2);

    struct Case {
        const char* name;
        std::uint64_t limit;
        bool refused;
        std::uint64_t needed;
    };
    for (const Case& c :
         {Case{"no memory", 0, true, estimate}, Case{"enough to count", positions * 16, true, free.needed},
          Case{"one byte short", free.needed - 1, true, free.needed},
          Case{"just enough", free.needed, false, free.needed}}) {
        SCOPED_TRACE(c.name);
        gen::LikeRun like;
        like.memoryLimit = c.limit;
        gen::RunSettings settings;
        settings.like.order = 4;
        const gen::LikeMemory memory = gen::prepareLikeRun(examples, settings, like);
        EXPECT_EQ(memory.refused, c.refused);
        EXPECT_EQ(memory.needed, c.needed);
        EXPECT_EQ(memory.limit, c.limit);
        EXPECT_EQ(memory.order, 4);
        EXPECT_EQ(like.model.built(), !c.refused);
        if (!c.refused) {
            EXPECT_EQ(like.model.bytes(), unlimited.model.bytes());
        }
    }
}

// The estimate made without counting agrees with the counted model, within
// a factor of two, on real names and on random words, at every order.
TEST(LikeMemory, TheEstimateAgreesWithTheCountedModel)
{
    std::vector<std::string> random;
    gen::Lcg draw(11);
    for (int i = 0; i < 20000; ++i) {
        std::string word;
        for (std::uint32_t p = 3 + draw.draw(10); p > 0; --p)
            word.push_back(static_cast<char>('\xE0' + draw.draw(32)));
        random.push_back(word);
    }
    const std::string data = std::string(KLICHKOPLET_SOURCE_DIR) + "/bench/data/";
    std::vector<std::pair<std::string, gen::LikeExamples>> sets;
    sets.emplace_back("random words", examplesOf(random));
    for (const char* name : {"given-names-25000.txt", "english-names-25000.txt", "surnames-500.txt"}) {
        gen::LikeExamples examples;
        examples.addFile(data + name);
        sets.emplace_back(name, std::move(examples));
    }
    for (const auto& [name, examples] : sets) {
        gen::LikeAlphabet alphabet;
        alphabet.learn(examples);
        for (int order = 1; order <= gen::LikeModel::MaxOrder; ++order) {
            SCOPED_TRACE(name + " at order " + std::to_string(order));
            gen::LikeModel model;
            const gen::LikeMemory counted = model.build(examples, alphabet, order);
            const std::uint64_t estimate = gen::LikeModel::estimateBytes(examples, alphabet, order);
            EXPECT_GT(estimate * 2, counted.needed);
            EXPECT_LT(estimate, counted.needed * 2);
        }
    }
}

}  // namespace
