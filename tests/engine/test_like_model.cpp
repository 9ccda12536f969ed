#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "generation/AliasTable.h"
#include "generation/AppError.h"
#include "generation/LikeExamples.h"
#include "generation/LikeModel.h"
#include "generation/Random.h"
#include "tests/engine/TempFiles.h"

namespace {

using Model = gen::LikeModel;
using Counts = std::vector<Model::Count>;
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

// "abab", "abc" and "b" with order 2, counted by hand. The contexts at the
// start are ^ and ^a or ^b; everywhere else the last one or two letters.
const Model& handModel()
{
    static const Model model = modelOf({"abab", "abc", "b"}, 2);
    return model;
}

struct CountCase {
    const char* name;
    Model::Context context;
    Counts counts;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class LikeCounts : public testing::TestWithParam<CountCase> {};

TEST_P(LikeCounts, AreTheHandCountedOnes)
{
    EXPECT_EQ(handModel().counts(GetParam().context), GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(
    Hand, LikeCounts,
    testing::Values(CountCase{"Start", {"", true}, {{'a', 2}, {'b', 1}}},
                    CountCase{"StartA", {"a", true}, {{'b', 2}}},
                    CountCase{"StartB", {"b", true}, {{End, 1}}},
                    CountCase{"A", {"a", false}, {{'b', 3}}},
                    CountCase{"B", {"b", false}, {{End, 2}, {'a', 1}, {'c', 1}}},
                    CountCase{"C", {"c", false}, {{End, 1}}},
                    CountCase{"AB", {"ab", false}, {{End, 1}, {'a', 1}, {'c', 1}}},
                    CountCase{"BA", {"ba", false}, {{'b', 1}}},
                    CountCase{"BC", {"bc", false}, {{End, 1}}},
                    CountCase{"NeverSeen", {"ca", false}, {}},
                    CountCase{"LongerThanTheOrder", {"aba", false}, {}},
                    CountCase{"UnknownLetter", {"x", false}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LikeModel, CountsItsContextsAndWhatFollowsThem)
{
    EXPECT_EQ(handModel().contexts(), 9u);
    EXPECT_EQ(handModel().continuations(), 14u);  // the sizes of the counts above
}

struct BackOffCase {
    const char* name;
    const char* beginning;
    Model::Context context;
};

void PrintTo(const BackOffCase& c, std::ostream* os) { *os << c.name; }

class LikeBackOff : public testing::TestWithParam<BackOffCase> {};

TEST_P(LikeBackOff, DrawsFromTheLongestContextSeenTwice)
{
    EXPECT_EQ(handModel().contextAfter(GetParam().beginning), GetParam().context);
}

INSTANTIATE_TEST_SUITE_P(
    Hand, LikeBackOff,
    testing::Values(BackOffCase{"Nothing", "", {"", true}},
                    BackOffCase{"StartSeenTwice", "a", {"a", true}},
                    BackOffCase{"StartSeenOnceBacksOff", "b", {"b", false}},
                    BackOffCase{"FullContext", "ab", {"ab", false}},
                    BackOffCase{"SeenOnceBacksOffToOneLetter", "aba", {"a", false}},
                    BackOffCase{"BackAtFullLength", "abab", {"ab", false}},
                    BackOffCase{"OneLetterWhateverItsCount", "abc", {"c", false}},
                    BackOffCase{"NeverMade", "ac", {"", false}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DrawCase {
    const char* name;
    std::vector<std::uint32_t> script;  // a column and a value below the total per character
    std::size_t limit;
    std::string nick;
    std::vector<std::uint32_t> asked;  // the sizes and totals of the contexts drawn from
    double probability;
};

void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class LikeDraws : public testing::TestWithParam<DrawCase> {};

TEST_P(LikeDraws, FollowTheAliasTables)
{
    const DrawCase& c = GetParam();
    ScriptedRandom random(c.script);
    std::string nick;
    const double p = handModel().makeWithProbability(random, nick, c.limit);
    EXPECT_EQ(nick, c.nick);
    EXPECT_EQ(random.asked, c.asked);
    EXPECT_DOUBLE_EQ(p, c.probability);

    ScriptedRandom again(c.script);
    std::string same;
    handModel().make(again, same, c.limit);
    EXPECT_EQ(same, c.nick);
}

// The alias tables, worked out by hand. Each has a power of two of columns,
// the last ones padding that always take their alias.
//   ^ (a 2, b 1 of 3): column a always a; column b b below 2, else a.
//   ab (end, a, c, 1 each, of 3): column end always the end; column a a
//   below 2, else the end; column c c below 1, else a; padding c.
//   b (end 2, a 1, c 1, of 4): columns end and a the end; column c a;
//   padding c.
//   ^a and a have one continuation, and c only the end: their two draws
//   pick it whatever they are.
INSTANTIATE_TEST_SUITE_P(
    Hand, LikeDraws,
    testing::Values(
        DrawCase{"AnExample", {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 32, "abab", {2, 3, 1, 2, 4, 3, 1, 3, 4, 3},
                 2.0 / 3 / 3 / 3},
        DrawCase{"EndRightAway", {1, 0, 0, 3}, 32, "b", {2, 3, 4, 4}, 1.0 / 3 * 2 / 4},
        DrawCase{"NewName", {1, 1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 32, "babab",
                 {2, 3, 4, 4, 1, 3, 4, 3, 1, 3, 4, 3}, 1.0 / 3 / 4 / 3 / 3},
        DrawCase{"AliasOfAColumnAndPadding", {1, 2, 0, 0, 3, 1, 0, 0}, 32, "abc", {2, 3, 1, 2, 4, 3, 1, 1},
                 2.0 / 3 / 3},
        DrawCase{"AliasToTheEnd", {1, 0, 1, 3}, 32, "b", {2, 3, 4, 4}, 1.0 / 3 * 2 / 4},
        DrawCase{"CutAtTheLimit", {1, 0, 2, 0, 0, 0}, 3, "bab", {2, 3, 4, 4, 1, 3}, 1.0 / 3 / 4}),
    [](const auto& info) { return std::string(info.param.name); });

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
                                         std::vector<std::uint32_t>{1, 1, 1, 1},
                                         std::vector<std::uint32_t>{2, 1, 1},
                                         std::vector<std::uint32_t>{1, 1, 1, 997},
                                         std::vector<std::uint32_t>{7, 3, 100, 1, 1, 50, 2},
                                         std::vector<std::uint32_t>{5, 2, 7, 0},
                                         std::vector<std::uint32_t>{1, 0, 0, 0, 0, 0, 0, 0},
                                         std::vector<std::uint32_t>(256, 3)));

TEST(LikeModel, OrderOneIsPairsOfNeighbours)
{
    const Model model = modelOf({"abab", "abc", "b"}, 1);
    EXPECT_EQ(model.counts({"b", false}), (Counts{{End, 2}, {'a', 1}, {'c', 1}}));
    EXPECT_EQ(model.counts({"", true}), (Counts{{'a', 2}, {'b', 1}}));
    EXPECT_EQ(model.counts({"a", true}), Counts{});
    EXPECT_EQ(model.contextAfter("ab"), (Model::Context{"b", false}));
}

TEST(LikeModel, KeepsBytesAsTheyAreAndCountsRepeats)
{
    // Windows-1251 letters above 127, a NUL byte, and a repeated example.
    const Model model = modelOf({"\xC0\xFF", "\xC0\xFF", std::string_view("\0\xC0", 2)}, 6);
    EXPECT_EQ(model.counts({"\xC0", false}), (Counts{{End, 1}, {0xFF, 2}}));
    EXPECT_EQ(model.counts({"", true}), (Counts{{0, 1}, {0xC0, 2}}));
    EXPECT_EQ(model.counts({"\xC0\xFF", true}), (Counts{{End, 2}}));
    EXPECT_EQ(model.contexts(), 10u);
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

// Every context of every order holds the counts found by walking the
// examples position by position, whichever way the model adds them up.
TEST(LikeModel, CountsEveryContextAsTheExamplesHaveIt)
{
    const gen::LikeExamples examples = unevenWords();
    for (int order = Model::MinOrder; order <= Model::MaxOrder; ++order) {
        std::map<std::pair<std::string, bool>, std::map<int, std::uint32_t>> expected;
        for (std::size_t i = 0; i < examples.count(); ++i) {
            const std::string_view example = examples[i];
            for (std::size_t p = 0; p <= example.size(); ++p) {
                const int next = p < example.size() ? static_cast<unsigned char>(example[p]) : End;
                for (std::size_t l = 1; l <= static_cast<std::size_t>(order) && l <= p + 1; ++l) {
                    const bool atStart = l == p + 1;
                    const std::size_t characters = atStart ? p : l;
                    ++expected[{std::string(example.substr(p - characters, characters)), atStart}][next];
                }
            }
        }
        Model model;
        model.build(examples, order);
        ASSERT_EQ(model.contexts(), expected.size()) << "order " << order;
        for (const auto& [context, nexts] : expected) {
            Counts counts;
            for (const auto& [next, count] : nexts)
                counts.push_back({next, count});
            ASSERT_EQ(model.counts({context.first, context.second}), counts)
                << "order " << order << ", context " << context.first << (context.second ? " at the start" : "");
        }
    }
}

// Nicks drawn side by side are each the one make draws from its seed, with
// the FoldedHash of its text, whether it ends first, last or at the limit.
TEST(LikeModel, SideBySideEachNickIsTheOneMadeFromItsSeed)
{
    const gen::LikeExamples examples = unevenWords();
    for (const int order : {1, 3, 6}) {
        Model model;
        model.build(examples, order);
        for (const std::size_t limit : {std::size_t{32}, std::size_t{5}, std::size_t{1}}) {
            gen::Lcg seeds(static_cast<std::uint32_t>(order * 100 + limit));
            for (int batch = 0; batch < 5000; ++batch) {
                std::array<std::uint32_t, Model::Lanes> starts{};
                for (std::uint32_t& start : starts)
                    start = seeds.draw(UINT32_MAX);
                std::array<Model::Drawn, Model::Lanes> drawn;
                model.makeSideBySide(starts, limit, drawn);
                for (std::size_t l = 0; l < Model::Lanes; ++l) {
                    gen::Lcg alone(starts[l]);
                    std::string nick;
                    model.make(alone, nick, limit);
                    ASSERT_EQ(drawn[l].view(), nick) << "order " << order << ", seed " << starts[l];
                    ASSERT_EQ(drawn[l].hash, gen::FoldedHash::of(nick));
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
    examples.addFile(files.write("a.txt", "one\r\n\r\ntwo\rthree\r\n\x1A" "four\r\n"));
    examples.addFile(files.write("b.txt", "five"));
    ASSERT_EQ(examples.count(), 4u);
    EXPECT_EQ(examples[2], "three");
    EXPECT_EQ(examples[3], "five");
    // UTF-8 with LF: Анна, Олег, and a line with a character Windows-1251 lacks.
    examples.addFile(files.write("utf8.txt", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0\n\xD0\x9E\xD0\xBB\xD0\xB5\xD0\xB3\n"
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
    testing::Values(FoldCase{"Same", "Abc", true}, FoldCase{"Lower", "abc", true},
                    FoldCase{"Upper", "ABC", true}, FoldCase{"RussianWithYo", "\xB8\xCB\xCA\xC0", true},
                    FoldCase{"Signs", "X-1", true}, FoldCase{"Prefix", "Ab", false},
                    FoldCase{"Longer", "Abcd", false}, FoldCase{"YoIsNotYe", "\xE5\xEB\xEA\xE0", false},
                    FoldCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
