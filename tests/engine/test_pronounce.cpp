/*
 * Checks the judge of pronounceable letter runs against word lists, then holds the draw, the count
 * and the collision chance built on that judge against brute force. planOf ticks rows into a small
 * plan, everyNick multiplies it out into nicks with their free-draw chances, and sayable filters
 * them. The tests then compare gen::SayableDraw, gen::sayableNicks and gen::sayableSpace with sums
 * over what is left. Because the expected values come from full enumeration, the shared table of
 * plans has to stay short and narrow.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/LetterField.h"
#include "generation/LetterPlan.h"
#include "generation/NickShape.h"
#include "generation/Pronounce.h"
#include "generation/Random.h"
#include "generation/Script.h"
#include "generation/Spelling.h"
#include "tests/engine/Cp1251Text.h"

namespace {

struct SayCase {
    const char* name;
    std::vector<const char*> texts;  // UTF-8
    // One verdict covers the whole list, so a text with the other verdict belongs in another case.
    bool sayable;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const SayCase& c, std::ostream* os) { *os << c.name; }

class Pronounceable : public testing::TestWithParam<SayCase> {};

TEST_P(Pronounceable, JudgesEveryRunOfLetters)
{
    // The judge reads Windows-1251 bytes, so the text is converted first; a failure prints the
    // UTF-8 original.
    for (const char* text : GetParam().texts)
        EXPECT_EQ(gen::isPronounceable(cp1251(text)), GetParam().sayable) << text;
}

// Case names become parts of test names, so they must be unique and hold no blanks or signs. The
// lists also fix where runs split: "ВолкЪыь" gives "Волк" and "Ъыь", and the second sinks it,
// while "ДОРОГА" stays one run because a capital after a capital starts nothing. Having vowels is
// not enough by itself: "aeiou" is refused though "queue" passes.
INSTANTIATE_TEST_SUITE_P(
    Runs, Pronounceable,
    testing::Values(SayCase{"RussianWords",
                            {"мама", "дорога", "ветер", "зима", "молоко", "работа", "голова", "вода", "рука", "церковь",
                             "фонарь", "лошадка", "женщин", "резкий", "встреча", "чувство", "объявление"},
                            true},
                    SayCase{"RussianNames",
                            {"Ольга", "Сергей", "Дмитрий", "Пётр", "Фёдор", "Алёна", "Святогор", "Мирослав", "Ксения",
                             "Кузнецов", "Щербаков", "Жуков", "Евгения", "Наталья"},
                            true},
                    SayCase{"LatinWords",
                            {"hello", "world", "table", "garden", "river", "mother", "house", "summer", "letter",
                             "strength", "rhythm", "knight", "queue"},
                            true},
                    SayCase{
                        "LatinNames", {"Isuzu", "John", "Mary", "Christopher", "Lynn", "Patrick", "Jennifer"}, true},
                    SayCase{"CapitalsAsSmallLetters", {"Мама", "ДОРОГА", "ОЛЬГА", "Hello", "WORLD", "MOTHER"}, true},
                    SayCase{"NoLettersAtAll", {"", "123", "_-!", "7"}, true},
                    SayCase{"DigitsSignsAndAlphabetsEndRuns",
                            {"мама7мама", "рука_дорога", "hello-world", "мамаmother", "table2ветер"},
                            true},
                    SayCase{"UnsayableRuns",
                            {"ъыь", "жщт", "ппп", "qxz", "zzzz", "bcdf", "ьа", "ыыы", "аааа", "щцчж", "ьъа", "xqjv",
                             "ыйщ", "gkpq", "вщфыъ", "aeiou"},
                            false},
                    SayCase{"ACapitalAfterASmallLetterStartsARun",
                            {"ВладимирВсеволод", "СвятогорМирослав", "BlackSmith", "ЛисаВОЛК"},
                            true},
                    SayCase{"GluedWordsJudgedEachAlone", {"ВолкЪыь", "ВолкСтр", "MaryXqzt"}, false},
                    SayCase{"OneBadRunAmongGoodOnes", {"мама7ъыь", "hello-qxz", "кошкаbcdf", "bcdf_ветер"}, false},
                    SayCase{"ClustersThatRepeat", {"стстстст", "shtshtsht", "аоаоаоа"}, false},
                    // A run of three letters or more holds a vowel; й, ь and ъ are none.
                    SayCase{"NoVowel", {"встр", "льск", "ссть", "стр", "йрк", "brr", "nth", "strk"}, false},
                    SayCase{"TwoLettersNeedNoVowel", {"тр", "пс", "st", "sh"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A plan of a few positions: rows ticked at each, or a fixed character.
gen::LetterPlan planOf(const std::vector<std::vector<int>>& rows, const std::vector<std::optional<char>>& fixed = {})
{
    gen::GridSwitches switches;
    // The field is built over the switches, so rows ticked after create still reach the plan made
    // at the end.
    gen::LetterField field(switches);
    field.create(static_cast<int>(rows.size()));
    gen::NickShape shape;
    for (std::size_t p = 0; p < rows.size(); ++p) {
        // Ticked positions count from 1 while shape.fixed counts from 0: rows[0] is ticked at
        // position 1, and its fixed character is fixed[0].
        for (const int row : rows[p])
            switches.setTicked(row, static_cast<int>(p) + 1, true);
        // The list of fixed characters may be shorter than the rows; positions past its end stay
        // free.
        if (p < fixed.size())
            shape.fixed[p] = fixed[p];
    }
    return gen::LetterPlan(field, shape);
}

// Every nick of the plan with its chance when drawn freely.
std::map<std::string, double> everyNick(const gen::LetterPlan& plan)
{
    // The empty nick with chance 1 starts the product. With two equal characters at each of two
    // positions it becomes two nicks of 0.5, then four of 0.25.
    std::map<std::string, double> nicks{{"", 1.0}};
    for (int p = 0; p < plan.width; ++p) {
        const std::array<double, 256> chance = gen::chancesOf(plan.positions[p]);
        std::map<std::string, double> longer;
        // Each pair of prefix and character spells a different longer nick, so the assignment
        // below never overwrites a chance.
        for (const auto& [nick, q] : nicks)
            for (int c = 0; c < 256; ++c)
                if (chance[c] > 0)
                    longer[nick + static_cast<char>(c)] = q * chance[c];
        nicks = std::move(longer);
    }
    return nicks;
}

// The judge of a whole nick, with fixed characters ending runs as digits do.
bool sayable(const gen::LetterPlan& plan, std::string nick)
{
    // The nick is a copy, so the caller's text stays whole. In FixedLetterEndsARun the third of
    // five letters turns into '1', which leaves two runs of two letters to judge instead of one of
    // five.
    for (int p = 0; p < plan.width; ++p)
        if (plan.positions[p].fixed)
            nick[static_cast<std::size_t>(p)] = '1';
    return gen::isPronounceable(nick);
}

struct PlanCase {
    const char* name;
    std::vector<std::vector<int>> rows;
    std::vector<std::optional<char>> fixed;
};

// Each inner list holds the rows ticked at one position. A position with an empty list needs a
// fixed character, as the third of FixedLetterEndsARun has. The collision test picks plans out by
// name, so a renamed plan must be renamed there too.
const PlanCase Plans[] = {
    {"LatinCvc", {{1}, {2}, {1}}, {}},
    {"RussianCvcv", {{3}, {4}, {3}, {4}}, {}},
    {"MixedRowsAndDigits", {{1, 3}, {2, 4, 5}, {1, 3}}, {}},
    {"RandomPositions", {{7}, {2}, {7}}, {}},
    {"FixedLetterEndsARun", {{3}, {4}, {}, {4}, {3}}, {{}, {}, '\xEA'}},
    {"UnequalChances", {{1, 2}, {2}, {2, 1, 3}}, {}},
};

TEST(SayableDraw, GivesEveryPronounceableNickTheShareItHasAmongThem)
{
    for (const PlanCase& c : Plans) {
        const gen::LetterPlan plan = planOf(c.rows, c.fixed);
        const std::map<std::string, double> all = everyNick(plan);
        // The share of a nick is its free chance divided by the chance of all pronounceable ones.
        // If two of four nicks at 0.25 pass, kept is 0.5 and each of the two is expected at 0.5.
        double kept = 0;
        for (const auto& [nick, q] : all)
            kept += sayable(plan, nick) ? q : 0;
        // Guards the division by kept below.
        ASSERT_GT(kept, 0) << c.name;
        gen::SayableDraw draw(plan);
        for (const auto& [nick, q] : all) {
            const double expected = sayable(plan, nick) ? q / kept : 0;
            // Each position's shares are whole numbers out of about 2^32.
            EXPECT_NEAR(draw.chanceOf(nick), expected, expected * 1e-5 + 1e-15) << c.name << " " << nick;
        }
    }
}

TEST(SayableDraw, MakesNoRefusedNickAndEachAsOftenAsItsChance)
{
    const gen::LetterPlan plan = planOf({{1}, {2}, {1, 2}});
    gen::SayableDraw draw(plan);
    // A fixed seed makes the counts the same at every run.
    gen::Lcg random(7);
    constexpr int Draws = 200000;
    std::map<std::string, int> made;
    std::string nick;
    for (int i = 0; i < Draws; ++i) {
        nick.clear();
        draw.draw(random, nick);
        ASSERT_TRUE(gen::isPronounceable(nick)) << nick;
        ++made[nick];
    }
    // Walking every nick of the plan, not just those made, also checks the ones that never came
    // up: made[text] then gives 0.
    for (const auto& [text, q] : everyNick(plan)) {
        // The square root of the expected count is never below the true binomial deviation. For
        // 2500 expected the margin is 5 * 50 + 1 = 251; the 1 keeps it above zero for refused
        // nicks.
        const double expected = draw.chanceOf(text) * Draws;
        // Five standard deviations of a binomial count.
        EXPECT_NEAR(made[text], expected, 5 * std::sqrt(expected) + 1) << text;
    }
}

TEST(SayableNicks, CountsWhatTheChecksKeepAmongEveryNickOfAPattern)
{
    for (const PlanCase& c : Plans) {
        const gen::LetterPlan plan = planOf(c.rows, c.fixed);
        const std::map<std::string, double> all = everyNick(plan);
        for (const bool spelling : {false, true})
            for (const bool oneScript : {false, true}) {
                // Counts nicks, not chances, so q plays no part. A check that is switched off lets
                // everything through.
                std::uint64_t kept = 0;
                for (const auto& [nick, q] : all)
                    kept += sayable(plan, nick) && (!spelling || gen::keepsRussianSpelling(nick))
                        && !(oneScript && gen::mixesScripts(nick));
                EXPECT_EQ(gen::sayableNicks(plan, spelling, oneScript).toString(), std::to_string(kept))
                    << c.name << (spelling ? " spelled" : "") << (oneScript ? " in one alphabet" : "");
            }
    }
}

// The chance that two nicks of a run are equal, among those the checks keep.
TEST(SayableSpace, GivesTheCollisionChanceOfTheNicksKept)
{
    for (const PlanCase& c : Plans) {
        const gen::LetterPlan plan = planOf(c.rows, c.fixed);
        for (const bool spelling : {false, true}) {
            // Two nicks are equal with the sum of (q / kept) squared. Four kept nicks of 0.1 each
            // give 0.04 / 0.16 = 0.25, one in four.
            double kept = 0;
            double squares = 0;
            for (const auto& [nick, q] : everyNick(plan))
                if (sayable(plan, nick) && (!spelling || gen::keepsRussianSpelling(nick))) {
                    kept += q;
                    squares += q * q;
                }
            const gen::SayableSpace space = gen::sayableSpace(plan, spelling, false);
            EXPECT_NEAR(static_cast<double>(space.collision), squares / (kept * kept), 1e-12) << c.name;
            // RandomPositions is expected to be unequal although each of its positions ticks a
            // single row, so one row per position does not by itself mean equal chances.
            EXPECT_EQ(space.equallyLikely,
                      std::string_view(c.name) != "UnequalChances" && std::string_view(c.name) != "MixedRowsAndDigits"
                          && std::string_view(c.name) != "RandomPositions")
                << c.name;
        }
    }
}

TEST(SayableDraw, FindsNoneWhereNoNickIsPronounceable)
{
    // Five positions of row 1 leave nothing to draw; row 2 between two of them does.
    EXPECT_FALSE(gen::SayableDraw(planOf({{1}, {1}, {1}, {1}, {1}})).any());
    EXPECT_TRUE(gen::SayableDraw(planOf({{1}, {2}, {1}})).any());
}

}  // namespace
