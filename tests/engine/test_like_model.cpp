#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "generation/AliasTable.h"
#include "generation/AppError.h"
#include "generation/Random.h"
#include "generation/like/LikeCounts.h"
#include "generation/like/LikeExamples.h"
#include "generation/like/LikeModel.h"
#include "generation/like/LikeSmoothing.h"
#include "tests/engine/TempFiles.h"

namespace {

using Model = gen::LikeModel;
constexpr int End = Model::End;

gen::LikeExamples examplesOf(std::initializer_list<std::string_view> lines)
{
    gen::LikeExamples examples;
    for (const std::string_view line : lines)
        examples.addLine(line);
    return examples;
}

Model modelOf(std::initializer_list<std::string_view> lines, int order)
{
    Model model;
    model.build(examplesOf(lines), order);
    return model;
}

// Words of uneven letters, for alias tables of every shape.
gen::LikeExamples unevenWords()
{
    gen::LikeExamples examples;
    gen::Lcg words(7);
    std::string word;
    for (int i = 0; i < 3000; ++i) {
        word.clear();
        for (std::uint32_t n = 1 + words.draw(12); n > 0; --n)
            word.push_back(static_cast<char>('a' + words.draw(1 + words.draw(26))));
        examples.addLine(word);
    }
    return examples;
}

// "abab", "abc" and "b" with order 2.
const Model& handModel()
{
    static const Model model = modelOf({"abab", "abc", "b"}, 2);
    return model;
}

// Answers scripted values (0 once the script runs out) and records every n.
class ScriptedRandom : public gen::RandomSource {
public:
    explicit ScriptedRandom(std::vector<std::uint32_t> values) : script(std::move(values)) {}
    void reseed(std::uint32_t) override {}
    std::uint32_t draw(std::uint32_t n) override
    {
        asked.push_back(n);
        return next_ < script.size() ? script[next_++] % n : 0;
    }

    std::vector<std::uint32_t> script;
    std::vector<std::uint32_t> asked;

private:
    std::size_t next_ = 0;
};

// "abab", "abc" and "b" with order 2, worked out by hand. Raw counts of the
// two-symbol contexts: ^a {b 2}; ab {a 1, c 1, end 1}; ba {b 1}; bc {end 1};
// ^b {end 1}. Below the highest order a symbol counts the different symbols
// seen before the context and it: a {b 2}; b {a 1, c 1, end 2}; c {end 1};
// the start keeps its raw counts, ^ {a 2, b 1}; the empty context {a 2, b 2,
// c 1, end 2}. Discounts n1 / (n1 + 2 n2): 6 / 8 at length 2, 4 / 10 at
// length 1, 1 / 7 for the empty context, which mixes in 1/4 for each of a,
// b, c and the end.
const gen::LikeCounts& handCounts()
{
    static const gen::LikeCounts counts = [] {
        const gen::LikeExamples examples = examplesOf({"abab", "abc", "b"});
        gen::LikeAlphabet alphabet;
        alphabet.learn(examples);
        gen::LikeCounts c;
        c.build(
            alphabet, examples.count(), [&](std::size_t i) { return examples[i]; }, 2);
        return c;
    }();
    return counts;
}

// A context as the smoothing takes it: symbols latest first (a 1, b 2,
// c 3, the start 0).
std::pair<std::uint64_t, int> history(std::string_view text, bool atStart)
{
    std::uint64_t symbols = 0;
    if (atStart)
        symbols = gen::LikeCounts::pushed(symbols, 0);
    for (const char c : text)
        symbols = gen::LikeCounts::pushed(symbols, static_cast<std::uint8_t>(c - 'a' + 1));
    return {symbols, static_cast<int>(text.size()) + (atStart ? 1 : 0)};
}

struct ProbabilityCase {
    const char* name;
    const char* context;
    bool atStart;
    std::array<double, 4> probabilities;  // of the end, a, b and c
};

void PrintTo(const ProbabilityCase& c, std::ostream* os) { *os << c.name; }

class LikeProbabilities : public testing::TestWithParam<ProbabilityCase> {};

TEST_P(LikeProbabilities, AreTheHandWorkedOnes)
{
    const ProbabilityCase& c = GetParam();
    const gen::LikeSmoothing smoothing(handCounts(), 2, 3);
    const auto [symbols, length] = history(c.context, c.atStart);
    double sum = 0;
    for (std::uint8_t next = 0; next < 4; ++next) {
        const double p = smoothing.probability(symbols, length, next);
        EXPECT_NEAR(p, c.probabilities[next], 1e-12) << "symbol " << int(next);
        sum += p;
    }
    EXPECT_NEAR(sum, 1, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Hand, LikeProbabilities,
    testing::Values(
        // The one-symbol contexts mix with the empty one: 2/7, 2/7, 1/7, 2/7.
        ProbabilityCase{"Start", "", true, {8.0 / 105, 64.0 / 105, 29.0 / 105, 4.0 / 105}},
        ProbabilityCase{"A", "a", false, {2.0 / 35, 2.0 / 35, 30.0 / 35, 1.0 / 35}},
        ProbabilityCase{"B", "b", false, {68.0 / 140, 33.0 / 140, 12.0 / 140, 27.0 / 140}},
        ProbabilityCase{"C", "c", false, {25.0 / 35, 4.0 / 35, 4.0 / 35, 2.0 / 35}},
        // The two-symbol ones with their one-symbol suffixes, raw counts.
        ProbabilityCase{"StartA", "a", true, {6.0 / 280, 6.0 / 280, 265.0 / 280, 3.0 / 280}},
        ProbabilityCase{"AB", "ab", false, {752.0 / 1680, 437.0 / 1680, 108.0 / 1680, 383.0 / 1680}},
        // Never seen: its suffix b speaks alone.
        ProbabilityCase{"NeverSeenCB", "cb", false, {68.0 / 140, 33.0 / 140, 12.0 / 140, 27.0 / 140}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LikeCounts, CountRawAndContinuationsAsByHand)
{
    const gen::LikeCounts& counts = handCounts();
    const auto pairsOf = [&](std::string_view text, bool atStart) {
        const auto [symbols, length] = history(text, atStart);
        const std::int64_t at = counts.find(gen::LikeCounts::keyOf(symbols, length));
        std::vector<std::array<std::uint32_t, 3>> out;
        if (at < 0)
            return out;
        const gen::LikeCounts::Context& context = counts.contexts()[at];
        for (std::uint32_t k = context.firstPair; k < context.firstPair + context.pairs; ++k)
            out.push_back({counts.pairs()[k].next, counts.pairs()[k].raw, counts.pairs()[k].adjusted});
        return out;
    };
    using Pairs = std::vector<std::array<std::uint32_t, 3>>;  // symbol, raw, adjusted
    EXPECT_EQ(pairsOf("", false), (Pairs{{0, 3, 2}, {1, 3, 2}, {2, 4, 2}, {3, 1, 1}}));
    EXPECT_EQ(pairsOf("", true), (Pairs{{1, 2, 2}, {2, 1, 1}}));
    EXPECT_EQ(pairsOf("a", false), (Pairs{{2, 3, 2}}));
    EXPECT_EQ(pairsOf("b", false), (Pairs{{0, 2, 2}, {1, 1, 1}, {3, 1, 1}}));
    EXPECT_EQ(pairsOf("ab", false), (Pairs{{0, 1, 1}, {1, 1, 1}, {3, 1, 1}}));
    EXPECT_EQ(pairsOf("b", true), (Pairs{{0, 1, 1}}));
    EXPECT_EQ(pairsOf("ca", false), Pairs{});
    EXPECT_EQ(counts.contexts().size(), 10u);  // the empty one, ^, a, b, c, ^a, ^b, ab, ba, bc
}

// A held-out name that only a mix of orders can make: "ca" never occurs,
// but each character does, so every order gives it a probability.
TEST(LikeSmoothing, ANameOfTheExamplesCharactersGetsAFiniteScore)
{
    for (int order = 1; order <= 2; ++order) {
        const gen::LikeSmoothing smoothing(handCounts(), order, 3);
        double p = 1;
        std::uint64_t symbols = 0;
        int length = 1;
        for (const std::uint8_t next : {3, 1, 2, 0}) {  // c a b, end
            p *= smoothing.probability(symbols, length, next);
            symbols = gen::LikeCounts::pushed(symbols, next);
            ++length;
        }
        EXPECT_GT(p, 0) << "order " << order;
    }
}

struct BackOffCase {
    const char* name;
    const char* beginning;
    Model::Context context;
};

void PrintTo(const BackOffCase& c, std::ostream* os) { *os << c.name; }

class LikeBackOff : public testing::TestWithParam<BackOffCase> {};

TEST_P(LikeBackOff, GoesToTheLongestContextTheExamplesHold)
{
    EXPECT_EQ(handModel().contextAfter(GetParam().beginning), GetParam().context);
}

INSTANTIATE_TEST_SUITE_P(Hand, LikeBackOff,
                         testing::Values(BackOffCase{"Nothing", "", {"", true}},
                                         BackOffCase{"AtTheStart", "a", {"a", true}},
                                         BackOffCase{"StartB", "b", {"b", true}},
                                         BackOffCase{"FullContext", "ab", {"ab", false}},
                                         BackOffCase{"SlidesOn", "abab", {"ab", false}},
                                         BackOffCase{"BacksOffToTheSuffix", "ba", {"ba", false}},
                                         BackOffCase{"NeverSeenPairCannotBeMade", "ac", {"", false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tables draw the smoothed probabilities with less for pairs of
// neighbours the examples never hold. After b (end 2, a 1, c 1 of 4 raw)
// the chance of a new symbol is 2 seen once over 4 + 2, shared by b alone:
// 2/7 of the empty context's 7/7 for the symbols seen after one, so b gets
// 2/21 for 1 given to the others (128/140 of the smoothed b), 2/23 of the
// whole: b 256/2944, the end 1428/2944, a 693/2944 and c 567/2944. After ab
// the raw counts mix with these, 3/4 of the share going to b's.
TEST(LikeModel, TablesDrawTheSmoothedProbabilitiesWithLessForNewPairs)
{
    const Model& model = handModel();
    EXPECT_NEAR(model.probability("ab", End), 1.0 / 12 + 0.75 * 1428 / 2944, 1e-6);
    EXPECT_NEAR(model.probability("ab", 'a'), 1.0 / 12 + 0.75 * 693 / 2944, 1e-6);
    EXPECT_NEAR(model.probability("ab", 'c'), 1.0 / 12 + 0.75 * 567 / 2944, 1e-6);
    EXPECT_NEAR(model.probability("ab", 'b'), 0.75 * 256 / 2944, 1e-6);
    // The start only as the examples start: a or b.
    EXPECT_NEAR(model.probability("", 'a'), 64.0 / 93, 1e-6);
    EXPECT_EQ(model.probability("", 'c'), 0);
    // A seen twice before one symbol only: nothing new.
    EXPECT_NEAR(model.probability("a", 'b'), 1, 1e-6);
}

// Each step of a draw costs a column of a table of at most 255 columns and
// a value below 2^24; the probability is the product of the steps' shares,
// the same as the tables give.
TEST(LikeModel, DrawsTwoValuesAStepAndKnowTheirProbability)
{
    const gen::LikeExamples examples = unevenWords();
    for (const int order : {1, 3, 6}) {
        Model model;
        model.build(examples, order);
        gen::Lcg seeds(5);
        for (int i = 0; i < 300; ++i) {
            ScriptedRandom random({});
            for (int k = 0; k < 600; ++k)
                random.script.push_back(seeds.draw(UINT32_MAX));
            std::string nick;
            const double p = model.makeWithProbability(random, nick, 32);
            ASSERT_EQ(random.asked.size() % 2, 0u);
            for (std::size_t k = 0; k < random.asked.size(); k += 2) {
                EXPECT_GE(random.asked[k], 1u);
                EXPECT_LE(random.asked[k], 255u);
                EXPECT_EQ(random.asked[k + 1], 1u << 24);
            }
            double product = 1;
            // A nick cut at the limit drew no end.
            for (std::size_t c = 0; c < nick.size() || (c == nick.size() && c < 32); ++c)
                product *= model.probability(nick.substr(0, c), c < nick.size() ? nick[c] : End);
            ASSERT_NEAR(p / product, 1, 1e-9) << nick;
        }
    }
}

// Weighted by length, the tables draw every nick with its probability times
// its length's weight, over the sum of that: a length of weight 0 never
// comes, and the others come in their weights' proportions.
TEST(LikeModel, WeightedTablesDrawEachNickForItsProbabilityTimesItsLengthsWeight)
{
    const gen::LikeExamples examples = examplesOf({"ab", "ba", "abb", "bab", "a", "bba", "aab"});
    constexpr std::size_t Limit = 5;
    const std::vector<double> weights = {0, 0.2, 1, 0, 0.5};  // none of 0, 3 or the cut 5
    for (const int order : {1, 2}) {
        SCOPED_TRACE(order);
        Model model;
        model.build(examples, order);
        ASSERT_TRUE(model.weighLengths(weights, Limit));
        // Every nick of a weighed length, and its share.
        std::map<std::string, double> wanted;
        double sum = 0;
        for (std::size_t length = 1; length < Limit; ++length)
            for (unsigned bits = 0; bits < (1u << length); ++bits) {
                std::string nick;
                for (std::size_t c = 0; c < length; ++c)
                    nick.push_back((bits >> c) & 1 ? 'b' : 'a');
                double p = weights[length];
                for (std::size_t c = 0; c <= length; ++c)
                    p *= model.probability(nick.substr(0, c), c < length ? nick[c] : End);
                if (p > 0)
                    sum += wanted[nick] = p;
            }
        constexpr int Draws = 200000;
        std::map<std::string, int> made;
        gen::Lcg random(3);
        for (int i = 0; i < Draws; ++i) {
            std::string nick;
            std::size_t draws = 0;
            char text[Limit];
            nick.assign(text, model.make(random, text, Limit, draws, Model::Tables::Weighted));
            ++made[nick];
        }
        for (const auto& [nick, n] : made)
            EXPECT_TRUE(wanted.count(nick)) << nick << " drawn " << n << " times";
        for (const auto& [nick, p] : wanted) {
            const double share = p / sum;
            const double spread = std::sqrt(share * (1 - share) / Draws);
            EXPECT_NEAR(static_cast<double>(made[nick]) / Draws, share, 5 * spread + 1e-4) << nick;
        }
        // The model's own tables are left as they were.
        std::size_t draws = 0;
        char text[Limit];
        gen::Lcg again(3);
        bool anyOther = false;
        for (int i = 0; i < 2000 && !anyOther; ++i) {
            const std::size_t length = model.make(again, text, Limit, draws);
            anyOther = length == 3 || length == Limit;
        }
        EXPECT_TRUE(anyOther);
    }
}

// Tables weighted by length take a copy per length; a model too large for
// them keeps its own.
TEST(LikeModel, WeighsLengthsOnlyWithinItsBudget)
{
    const gen::LikeExamples examples = examplesOf({"ab", "ba", "abb", "bab"});
    Model model;
    model.build(examples, 2);
    const std::vector<double> weights = {0, 1, 1, 1};
    EXPECT_FALSE(model.weighLengths(weights, 4, {}, 10));
    EXPECT_FALSE(model.lengthsWeighted());
    EXPECT_TRUE(model.weighLengths(weights, 4));
    EXPECT_TRUE(model.lengthsWeighted());
}

// Counts built with folds, read without one fold, smooth every held-out
// position exactly as counts of the other folds alone do: with raw counts
// of a fold beyond two bytes, contexts and pairs only the left-out fold
// has, and continuations that come from it alone.
TEST(LikeCounts, WithoutAFoldAreTheCountsOfTheOtherFolds)
{
    constexpr int Folds = 5;
    std::vector<std::vector<std::string>> sets;
    sets.push_back({});
    for (std::size_t i = 0; i < unevenWords().count(); ++i)
        sets.back().emplace_back(unevenWords()[i]);
    sets.push_back(std::vector<std::string>(12000, std::string(32, 'a')));
    sets.back()[7] = "ab";
    sets.back()[12] = "ba";
    sets.push_back({"ab", "abc", "b", "xyz", "abab", "cb", "x", "zz"});
    for (const std::vector<std::string>& lines : sets) {
        gen::LikeExamples examples;
        for (const std::string& line : lines)
            examples.addLine(line);
        gen::LikeAlphabet alphabet;
        alphabet.learn(examples);
        const auto exampleAt = [&](std::size_t i) { return examples[i]; };
        gen::LikeCounts all;
        all.build(alphabet, examples.count(), exampleAt, gen::LikeCounts::MaxOrder, {}, Folds);
        all.index();
        gen::LikeSmoothing leavingOut(all, gen::LikeCounts::MaxOrder, alphabet.size);
        for (int fold = 0; fold < Folds; ++fold) {
            leavingOut.leaveOut(fold);
            std::vector<std::string_view> others;
            for (std::size_t i = 0; i < examples.count(); ++i)
                if (static_cast<int>(i % Folds) != fold)
                    others.push_back(examples[i]);
            gen::LikeCounts apart;
            apart.build(
                alphabet, others.size(), [&](std::size_t i) { return others[i]; }, gen::LikeCounts::MaxOrder);
            const gen::LikeSmoothing alone(apart, gen::LikeCounts::MaxOrder, alphabet.size);
            std::array<double, gen::LikeCounts::MaxOrder + 1> expected{};
            std::array<double, gen::LikeCounts::MaxOrder + 1> got{};
            for (std::size_t i = static_cast<std::size_t>(fold); i < examples.count(); i += Folds) {
                std::uint64_t symbols = 0;
                int length = 1;
                const std::string_view example = examples[i];
                for (std::size_t p = 0; p <= example.size(); ++p) {
                    const std::uint8_t next =
                        p < example.size() ? alphabet.symbolOf[static_cast<unsigned char>(example[p])] : 0;
                    alone.probabilities(symbols, length, next, expected);
                    leavingOut.probabilities(symbols, length, next, got);
                    for (int k = 1; k <= gen::LikeCounts::MaxOrder; ++k)
                        ASSERT_DOUBLE_EQ(got[k], expected[k]) << example << " at " << p << ", order " << k;
                    symbols = gen::LikeCounts::pushed(symbols, next);
                    length = std::min(length + 1, gen::LikeCounts::MaxOrder);
                }
            }
        }
    }
}

class AliasTables : public testing::TestWithParam<std::vector<std::uint32_t>> {};

TEST_P(AliasTables, PickEachEntryForItsCountTimesTheColumns)
{
    const std::vector<std::uint32_t>& counts = GetParam();
    std::vector<gen::AliasColumn> columns(counts.size());
    gen::buildAlias(counts, columns);
    std::uint32_t total = 0;
    for (const std::uint32_t c : counts)
        total += c;
    std::vector<std::uint64_t> picked(counts.size());
    for (std::size_t j = 0; j < columns.size(); ++j) {
        ASSERT_LE(columns[j].threshold, total);
        ASSERT_LT(columns[j].alias, counts.size());
        for (std::uint32_t u = 0; u < total; ++u)
            ++picked[u < columns[j].threshold ? j : columns[j].alias];
    }
    for (std::size_t i = 0; i < counts.size(); ++i)
        EXPECT_EQ(picked[i], std::uint64_t{counts[i]} * counts.size()) << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(Counts, AliasTables,
                         testing::Values(std::vector<std::uint32_t>{1}, std::vector<std::uint32_t>{2, 1},
                                         std::vector<std::uint32_t>{1, 1, 1, 1}, std::vector<std::uint32_t>{2, 1, 1},
                                         std::vector<std::uint32_t>{1, 1, 1, 997},
                                         std::vector<std::uint32_t>{7, 3, 100, 1, 1, 50, 2},
                                         std::vector<std::uint32_t>{5, 2, 7, 0},
                                         std::vector<std::uint32_t>{1, 0, 0, 0, 0, 0, 0, 0},
                                         std::vector<std::uint32_t>(256, 3)));

TEST(LikeModel, KeepsBytesAsTheyAre)
{
    // Windows-1251 letters above 127, a NUL byte, and a repeated example.
    const Model model = modelOf({"\xC0\xFF", "\xC0\xFF", std::string_view("\0\xC0", 2)}, 6);
    EXPECT_GT(model.probability("\xC0", 0xFF), 0.5);
    EXPECT_NEAR(model.probability(std::string_view("\0", 1), 0xC0), 1, 1e-9);
    EXPECT_EQ(model.contextAfter("\xC0\xFF"), (Model::Context{"\xC0\xFF", true}));
}

TEST(LikeModel, AnEmptyModelMakesNothing)
{
    Model model;
    gen::Lcg random(1);
    std::string nick;
    model.make(random, nick, 32);
    EXPECT_FALSE(model.built());
    EXPECT_EQ(nick, "");
}

// Every context of every order holds the counts found by walking the
// examples position by position, and the smoothed probabilities after it,
// of every symbol and the end, add up to 1 for every order.
TEST(LikeCounts, CountEveryContextAsTheExamplesHaveIt)
{
    const gen::LikeExamples examples = unevenWords();
    gen::LikeAlphabet alphabet;
    alphabet.learn(examples);
    for (int order = Model::MinOrder; order <= Model::MaxOrder; ++order) {
        // Raw counts, and the symbols seen one position before context + next.
        using Key = std::pair<std::string, bool>;
        std::map<Key, std::map<int, std::uint32_t>> raw;
        std::map<Key, std::map<int, std::set<int>>> before;
        for (std::size_t i = 0; i < examples.count(); ++i) {
            const std::string_view example = examples[i];
            for (std::size_t p = 0; p <= example.size(); ++p) {
                const int next = p < example.size() ? alphabet.symbolOf[static_cast<unsigned char>(example[p])] : 0;
                for (std::size_t l = 0; l <= static_cast<std::size_t>(order) && l <= p + 1; ++l) {
                    const bool atStart = l == p + 1;
                    const std::size_t characters = atStart ? p : l;
                    const Key key{std::string(example.substr(p - characters, characters)), atStart};
                    ++raw[key][next];
                    if (!atStart)
                        before[key][next].insert(l == p ? -1 : static_cast<unsigned char>(example[p - l - 1]));
                }
            }
        }
        gen::LikeCounts counts;
        counts.build(
            alphabet, examples.count(), [&](std::size_t i) { return examples[i]; }, order);
        ASSERT_EQ(counts.contexts().size(), raw.size()) << "order " << order;
        for (const auto& [key, nexts] : raw) {
            std::uint64_t symbols = 0;
            if (key.second)
                symbols = gen::LikeCounts::pushed(symbols, 0);
            for (const char c : key.first)
                symbols = gen::LikeCounts::pushed(symbols, alphabet.symbolOf[static_cast<unsigned char>(c)]);
            const int length = static_cast<int>(key.first.size()) + key.second;
            const std::int64_t at = counts.find(gen::LikeCounts::keyOf(symbols, length));
            ASSERT_GE(at, 0) << key.first;
            const gen::LikeCounts::Context& context = counts.contexts()[at];
            ASSERT_EQ(context.pairs, nexts.size());
            std::uint32_t k = context.firstPair;
            for (const auto& [next, n] : nexts) {
                const gen::LikeCounts::Pair& pair = counts.pairs()[k++];
                ASSERT_EQ(pair.next, next);
                ASSERT_EQ(pair.raw, n);
                const bool kept = key.second || length == order;
                ASSERT_EQ(pair.adjusted, kept ? n : before[key][next].size())
                    << "order " << order << ", context " << key.first;
            }
        }

        const gen::LikeSmoothing smoothing(counts, order, alphabet.size);
        for (const gen::LikeCounts::Context& context : counts.contexts()) {
            double sum = 0;
            for (int next = 0; next <= alphabet.size; ++next)
                sum += smoothing.probability(context.key & ~std::uint64_t{0xFF}, context.length(),
                                             static_cast<std::uint8_t>(next));
            ASSERT_NEAR(sum, 1, 1e-9) << "order " << order;
        }
    }
}

// 48 letters and the end: 1 / (1 / 49) is not 49 in floating point. The
// root sees every symbol and so keeps nothing back, and a letter followed
// by every letter and the end backs off to nothing: its chances still add
// up to 1, with no way into another context's table.
TEST(LikeModel, AContextThatSawEverySymbolBacksOffNowhere)
{
    std::vector<std::string> lines = {"A"};
    for (char c = 'A'; c <= 'Z'; ++c)
        lines.push_back(std::string("A") + c);
    for (char c = 'a'; c <= 'v'; ++c)
        lines.push_back(std::string("A") + c);
    gen::LikeExamples examples;
    for (const std::string& line : lines)
        examples.addLine(line);
    Model model;
    model.build(examples, 1);
    double sum = model.probability("A", End);
    for (const std::string& line : lines)
        if (line.size() == 2)
            sum += model.probability("A", line[1]);
    EXPECT_NEAR(sum, 1, 1e-12);
}

// Nicks drawn side by side are each the one make draws from its seed, with
// the FoldedHash of its text, whether it ends first, last or at the limit,
// and whatever letters it draws again for their runs, from the model's
// tables or from those weighted by length.
TEST(LikeModel, SideBySideEachNickIsTheOneMadeFromItsSeed)
{
    const gen::LikeExamples examples = unevenWords();
    for (const int order : {1, 3, 6}) {
        Model model;
        model.build(examples, order);
        if (order == 3)
            model.limitRuns({1, 1});
        for (const std::size_t limit : {std::size_t{32}, std::size_t{5}, std::size_t{1}}) {
            auto tables = Model::Tables::Model;
            if (order == 3 && limit == 5) {
                ASSERT_TRUE(model.weighLengths(std::vector<double>{0, 1, 0.2, 1, 0.5, 1, 1}, limit));
                tables = Model::Tables::Weighted;
            }
            gen::Lcg seeds(static_cast<std::uint32_t>(order * 100 + limit));
            for (int batch = 0; batch < 5000; ++batch) {
                std::array<std::uint32_t, Model::Lanes> starts{};
                for (std::uint32_t& start : starts)
                    start = seeds.draw(UINT32_MAX);
                std::array<Model::Drawn, Model::Lanes> drawn;
                model.makeSideBySide(starts, limit, drawn, tables);
                for (std::size_t l = 0; l < Model::Lanes; ++l) {
                    gen::Lcg alone(starts[l]);
                    char text[gen::LikeExamples::MaxLength];
                    std::size_t draws = 0;
                    const std::string nick(text, model.make(alone, text, limit, draws, tables));
                    ASSERT_EQ(drawn[l].view(), nick) << "order " << order << ", seed " << starts[l];
                    ASSERT_EQ(drawn[l].hash, gen::FoldedHash::of(nick));
                    ASSERT_EQ(drawn[l].longerRuns, order == 3 && !(gen::LetterRuns{1, 1}.hold(nick))) << nick;
                }
            }
        }
    }
}

TEST(LikeModel, AnEmptyModelMakesNothingSideBySide)
{
    std::array<Model::Drawn, Model::Lanes> drawn;
    Model().makeSideBySide({}, 32, drawn);
    for (const Model::Drawn& nick : drawn) {
        EXPECT_EQ(nick.view(), "");
        EXPECT_EQ(nick.hash, gen::FoldedHash::of(""));
    }
}

TEST(LikeExamples, KeepNonEmptyLinesOfUpTo32Bytes)
{
    const std::string longest(32, 'x');
    const gen::LikeExamples examples = examplesOf({"", "ab", std::string(33, 'y'), longest, "c", ""});
    ASSERT_EQ(examples.count(), 3u);
    EXPECT_EQ(examples[0], "ab");
    EXPECT_EQ(examples[1], longest);
    EXPECT_EQ(examples[2], "c");
    EXPECT_EQ(examples.tooLong(), 1u);
    EXPECT_EQ(examples.shortest(), 1u);
    EXPECT_EQ(examples.longest(), 32u);
}

TEST(LikeExamples, AreReadLikeThePiecesFile)
{
    TempFiles files;
    gen::LikeExamples examples;
    examples.addFile(files.write("a.txt",
                                 "one\r\n\r\ntwo\rthree\r\n\x1A"
                                 "four\r\n"));
    examples.addFile(files.write("b.txt", "five"));
    ASSERT_EQ(examples.count(), 4u);
    EXPECT_EQ(examples[2], "three");
    EXPECT_EQ(examples[3], "five");
    // UTF-8 with LF: Анна, Олег, and a line with a character Windows-1251 lacks.
    examples.addFile(files.write("utf8.txt",
                                 "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0\n\xD0\x9E\xD0\xBB\xD0\xB5\xD0\xB3\n"
                                 "x\xE2\x98\xBA\n"));
    ASSERT_EQ(examples.count(), 6u);
    EXPECT_EQ(examples[4], "\xC0\xED\xED\xE0");
    EXPECT_EQ(examples[5], "\xCE\xEB\xE5\xE3");
    EXPECT_EQ(examples.unmapped(), 1u);

    try {
        examples.addFile(files.path("missing.txt"));
        FAIL() << "no error for a missing file";
    } catch (const gen::AppError& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
    EXPECT_EQ(examples.count(), 6u);
}

struct FoldCase {
    const char* name;
    const char* candidate;
    bool example;
};

void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

class ExampleSetCases : public testing::TestWithParam<FoldCase> {};

TEST_P(ExampleSetCases, IgnoresTheCaseOfLatinAndRussianLetters)
{
    gen::ExampleSet set;
    set.build(examplesOf({"Abc", "\xA8\xEB\xEA\xE0", "x-1", "Abc"}));  // Ёлка
    EXPECT_EQ(set.contains(GetParam().candidate), GetParam().example);
}

INSTANTIATE_TEST_SUITE_P(
    Folding, ExampleSetCases,
    testing::Values(FoldCase{"Same", "Abc", true}, FoldCase{"Lower", "abc", true}, FoldCase{"Upper", "ABC", true},
                    FoldCase{"RussianWithYo", "\xB8\xCB\xCA\xC0", true}, FoldCase{"Signs", "X-1", true},
                    FoldCase{"Prefix", "Ab", false}, FoldCase{"Longer", "Abcd", false},
                    FoldCase{"YoIsNotYe", "\xE5\xEB\xEA\xE0", false}, FoldCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
