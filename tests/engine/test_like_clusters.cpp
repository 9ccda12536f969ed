#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generation/Run.h"
#include "generation/StopCauses.h"
#include "generation/like/LikeRun.h"
#include "tests/engine/Cp1251Text.h"
#include "tests/engine/FakeHost.h"

namespace {

struct RunsCase {
    const char* name;
    const char* utf8;
    int consonants;
    int vowels;
};

void PrintTo(const RunsCase& c, std::ostream* os) { *os << c.name; }

class LongestRuns : public testing::TestWithParam<RunsCase> {};

TEST_P(LongestRuns, OfAText)
{
    const RunsCase& c = GetParam();
    const gen::LetterRuns runs = gen::LetterRuns::of(cp1251(c.utf8));
    EXPECT_EQ(runs.consonants, c.consonants);
    EXPECT_EQ(runs.vowels, c.vowels);
    // A text holds its own runs, and no shorter ones.
    EXPECT_TRUE(runs.hold(cp1251(c.utf8)));
    if (runs.consonants > 0) {
        EXPECT_FALSE((gen::LetterRuns{runs.consonants - 1, runs.vowels}.hold(cp1251(c.utf8))));
    }
    if (runs.vowels > 0) {
        EXPECT_FALSE((gen::LetterRuns{runs.consonants, runs.vowels - 1}.hold(cp1251(c.utf8))));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, LongestRuns,
                         testing::Values(RunsCase{"Russian", "Святослав", 2, 1}, RunsCase{"Capitals", "СТРАННО", 3, 1},
                                         RunsCase{"Latin", "Stormhollow", 3, 1},
                                         RunsCase{"LatinYIsAVowel", "Bryony", 2, 2},
                                         RunsCase{"VowelsInARow", "Аэлита", 1, 2}, RunsCase{"YoAndShortI", "Ёйё", 1, 1},
                                         RunsCase{"SignsAreSkipped", "Ольга", 2, 1},
                                         RunsCase{"SignBetweenVowels", "Мальвьёа", 2, 2},
                                         RunsCase{"OtherCharactersEndRuns", "бв-гд1жзк ой", 3, 1},
                                         RunsCase{"NoLetters", "123-_", 0, 0}, RunsCase{"Empty", "", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a run in the style of examples is asked for.
gen::RunSettings likeSettings(int order, std::optional<int> minLength, std::optional<int> maxLength,
                              bool allowExamples = false)
{
    gen::RunSettings settings;
    settings.like.order = order;
    settings.like.allowExamples = allowExamples;
    settings.checks.minLength = minLength;
    settings.checks.maxLength = maxLength;
    return settings;
}

gen::LikeExamples examplesOf(const std::vector<const char*>& utf8)
{
    gen::LikeExamples examples;
    for (const char* line : utf8)
        examples.addLine(cp1251(line));
    return examples;
}

// Ten names whose clusters are two consonants long, and twelve whose are
// two consonants or two vowels long.
const std::vector<const char*> SlavicNames = {"Владимир", "Ярослав", "Святослав", "Всеволод", "Мирослав",
                                              "Добромир", "Ратибор", "Велимир",   "Светозар", "Борислав"};
const std::vector<const char*> WomensNames = {"Анна",    "Мария",   "Елена",  "Ольга", "Ирина",   "Светлана",
                                              "Наталья", "Татьяна", "Галина", "Нина",  "Людмила", "Оксана"};

// From a handful of names the model joins the end of one cluster to the
// start of another («Вславир» from ten names whose clusters are two letters
// long): such candidates are drawn again, and the lengths still follow the
// examples'.
TEST(LikeClusters, NoNickHasARunLongerThanTheExamples)
{
    const std::vector<std::vector<const char*>> lists = {SlavicNames, WomensNames};
    for (const auto& list : lists) {
        gen::LikeRun like;
        gen::prepareLikeRun(examplesOf(list), {}, like);
        ASSERT_EQ(like.longestRuns.consonants, 2);
        ASSERT_EQ(like.longestRuns.vowels, list.size() == 10 ? 1 : 2);
        FakeHost host;
        const gen::RunStats stats = runLike(host, like, 20000, 11);
        ASSERT_EQ(stats.outcome, gen::RunOutcome::Completed);
        for (const std::string& nick : host.items) {
            const gen::LetterRuns runs = gen::LetterRuns::of(nick);
            EXPECT_LE(runs.consonants, like.longestRuns.consonants) << nick;
            EXPECT_LE(runs.vowels, like.longestRuns.vowels) << nick;
        }
        EXPECT_GT(stats.rejectedClusters, 0u);
        EXPECT_EQ(stats.rejected, stats.rejectedLength + stats.rejectedClusters + stats.rejectedExamples);
        // Each length is made as often as the examples have it (half an
        // example more each), within the shaping's tolerance and the noise.
        const double lengths = like.maxLength - like.minLength + 1;
        double distance = 0;
        for (int l = like.minLength; l <= like.maxLength; ++l) {
            const auto made = std::count_if(host.items.begin(), host.items.end(),
                                            [l](const std::string& nick) { return nick.size() == std::size_t(l); });
            const double wanted = (static_cast<double>(like.exampleLengths[l]) + 0.5)
                / (static_cast<double>(list.size()) + 0.5 * lengths);
            distance += std::abs(static_cast<double>(made) / static_cast<double>(host.items.size()) - wanted);
        }
        EXPECT_LT(distance / 2, gen::LikeRun::LengthTolerance + 0.01);
    }
}

// Short words make short contexts, from which the model joins consonants
// alone («сь», «бр»): when every example holds a vowel, such candidates are
// drawn again; one example without a vowel lets them through.
TEST(LikeClusters, NicksHoldAVowelWhenEveryExampleDoes)
{
    const std::vector<const char*> animals = {"кот",  "пёс",  "ёж",   "уж",   "лис",  "бык",   "як",   "гусь",
                                              "сом",  "рак",  "кит",  "лев",  "волк", "барс",  "енот", "заяц",
                                              "слон", "тигр", "лось", "крот", "бобр", "хорёк", "ёрш",  "мышь"};
    gen::LikeRun like;
    gen::prepareLikeRun(examplesOf(animals), {}, like);
    EXPECT_TRUE(like.longestRuns.vowelNeeded);
    FakeHost host;
    ASSERT_EQ(runLike(host, like, 5000, 3).outcome, gen::RunOutcome::Completed);
    for (const std::string& nick : host.items)
        EXPECT_GT(gen::LetterRuns::of(nick).vowels, 0) << nick;
    std::vector<const char*> withBrr = animals;
    withBrr.push_back("брр");
    gen::prepareLikeRun(examplesOf(withBrr), {}, like);
    EXPECT_FALSE(like.longestRuns.vowelNeeded);
}

// A model whose only new nicks hold a longer run stops at the attempt limit
// and names the cause: "bc" and "cb" seen twice each make only "bcb", "cbc",
// "bcbc" ... besides themselves.
TEST(LikeClusters, ARunThatOnlyMakesLongerRunsNamesTheCause)
{
    gen::LikeExamples examples;
    for (const char* line : {"bc", "cb", "bc", "cb"})
        examples.addLine(line);
    gen::LikeRun like;
    gen::prepareLikeRun(examples, likeSettings(1, std::nullopt, 4), like);
    FakeHost host;
    const gen::RunStats stats = runLike(host, like, 3, 5);
    ASSERT_EQ(stats.outcome, gen::RunOutcome::AttemptLimit);
    EXPECT_EQ(stats.made, 0u);
    EXPECT_EQ(stats.rejected, stats.rejectedClusters + stats.rejectedExamples);
    const std::vector<gen::StopReason> reasons = gen::stopReasons(gen::Mode::Like, false, stats, {});
    const auto clusters = std::find_if(reasons.begin(), reasons.end(),
                                       [](const gen::StopReason& r) { return r.cause == gen::StopCause::Clusters; });
    ASSERT_NE(clusters, reasons.end());
    EXPECT_GT(clusters->count, 0u);
    EXPECT_EQ(clusters->count, stats.rejectedClusters);
    EXPECT_EQ(clusters->advice, gen::StopAdvice::LongerRuns);
}

// --stats counts only the nicks a run can keep.
TEST(LikeClusters, TheEstimateLeavesOutLongerRuns)
{
    // Order 1 from "ba" and "ab": any word of a and b; with runs of one
    // letter only, the two of each length from 1 to 4 that alternate, but
    // "b", which holds no vowel where every example holds one.
    gen::LikeExamples examples;
    for (const char* line : {"ba", "ab"})
        examples.addLine(line);
    gen::LikeRun like;
    gen::prepareLikeRun(examples, likeSettings(1, 1, 4, true), like);
    const gen::LikeEstimate e = gen::estimateNicks(like, 20000, 3);
    EXPECT_EQ(e.distinct, 7u);
    EXPECT_NEAR(e.nicks, 7, 4 * e.standardError + 0.01);
}

}  // namespace

namespace {

bool alternates(std::string_view nick)
{
    const gen::LetterRuns runs = gen::LetterRuns::of(nick);
    return runs.consonants <= 1 && runs.vowels <= 1;
}

// Where the context never saw a letter, the examples' classes decide: from
// ten names, a quarter of the model's nicks join clusters into longer ones
// when any letter may follow a back-off, and few do when those letters are
// drawn again (those few from letters their contexts saw, which a run
// draws again whole).
TEST(LikeClusters, ABackOffKeepsToTheExamplesClasses)
{
    const gen::LikeExamples examples = examplesOf(SlavicNames);
    const gen::LetterRuns longest = gen::LetterRuns::of("\xF1\xE2\xEE");  // "сво": two consonants, one vowel
    gen::LikeModel model;
    model.build(examples, 3);
    const auto longer = [&model, &longest] {
        gen::Lcg random(9);
        int count = 0;
        for (int i = 0; i < 20000; ++i) {
            std::string nick;
            model.make(random, nick, 32);
            count += !longest.hold(nick);
        }
        return count;
    };
    EXPECT_GT(longer(), 4000);
    model.limitRuns(longest);
    EXPECT_LT(longer(), 600);
}

// A letter drawn again is drawn from what its context allows, as often as
// the model's chances of those say: each nick comes as often as
// makeWithProbability says.
TEST(LikeClusters, NicksComeAsOftenAsTheirProbabilitySays)
{
    gen::LikeExamples examples;
    for (const char* line : {"ba", "ab", "bab"})
        examples.addLine(line);
    gen::LikeModel model;
    model.build(examples, 1);
    model.limitRuns(gen::LetterRuns::of("ba"));
    std::map<std::string, std::pair<int, double>> seen;  // count, probability
    gen::Lcg random(17);
    constexpr int Draws = 200000;
    for (int i = 0; i < Draws; ++i) {
        std::string nick;
        const double p = model.makeWithProbability(random, nick, 32);
        ASSERT_TRUE(alternates(nick)) << nick;
        auto& [count, probability] = seen[nick];
        ++count;
        probability = p;
    }
    double total = 0;
    for (const auto& [nick, figures] : seen) {
        const auto [count, p] = figures;
        total += p;
        EXPECT_NEAR(static_cast<double>(count) / Draws, p, 5 * std::sqrt(p * (1 - p) / Draws) + 1e-4) << nick;
    }
    EXPECT_NEAR(total, 1, 0.01);
}

}  // namespace
