/*
 * Tests the Russian spelling check from three sides: chosen words that must pass or fail, a fast
 * count of the passing nicks compared with a count made by trying them all, and the word forms of
 * an installed dictionary. The check works on single-byte text, so UTF-8 words go through cp1251()
 * first. The count by hand relies on the same check, which means that it proves the counting right
 * but not the rules; the word lists and the dictionary cover those.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "generation/Case.h"
#include "generation/LetterField.h"
#include "generation/LetterPlan.h"
#include "generation/NickShape.h"
#include "generation/Script.h"
#include "generation/Spelling.h"
#include "tests/engine/Cp1251Text.h"

namespace {

struct SpellingCase {
    const char* name;
    std::vector<const char*> words;  // UTF-8
    // Holds for all the words of the case, so one case cannot mix passing and failing words.
    bool keeps;
};

void PrintTo(const SpellingCase& c, std::ostream* os) { *os << c.name; }

class RussianSpelling : public testing::TestWithParam<SpellingCase> {};

TEST_P(RussianSpelling, KeepsOrBreaksTheRules)
{
    for (const char* word : GetParam().words)
        EXPECT_EQ(gen::keepsRussianSpelling(cp1251(word)), GetParam().keeps) << word;
}

// Rules apply to runs of Russian letters, and any other character ends a run. That is why "7ьа"
// fails, as its run begins with a soft sign, and why "съ-е" fails, as the hyphen parts the hard
// sign from its vowel. Text with no Russian letter, the empty string included, has no run that
// could break a rule. Capitals are judged as their small letters, so "ЖЫР" fails like "жыр".
INSTANTIATE_TEST_SUITE_P(
    Rules, RussianSpelling,
    testing::Values(
        SpellingCase{"Words",
                     {"объявление", "подъезд", "съёмка", "семья", "конь", "тьма", "бой", "война", "стройка", "йод",
                      "жизнь", "шина", "чаща", "щука", "чудо", "цыган", "ёжик"},
                     true},
        SpellingCase{"CapitalsAsTheirSmallLetters", {"Ёлка", "ПОДЪЕЗД", "Объём", "ЖиЗнЬ", "ЙОД"}, true},
        SpellingCase{"NothingRussian", {"", "abc", "Zyx", "123", "x_y-z", "jy"}, true},
        SpellingCase{"RunsBetweenOtherCharacters", {"nick_волк7", "бой-2", "aбвz", "ель5ель"}, true},
        SpellingCase{"NearMisses", {"жи", "ши", "ча", "ща", "чу", "щу", "йкб", "съе", "жюри", "парашют", "йод"}, true},
        SpellingCase{"SignOrYeryBeginsARun", {"ъем", "ьяна", "ыва", "ы", "7ьа", "zъе", "x-ыр", "Ъем", "Ыва"}, false},
        SpellingCase{
            "SignAfterAVowelShortOrSign", {"баь", "аъе", "мойь", "мойъе", "объь", "мььа", "сыь", "пеЪе"}, false},
        SpellingCase{"HardSignNotBeforeIotatedVowel", {"объ", "съа", "съб", "съы", "съ-е", "ОБЪ"}, false},
        SpellingCase{"ShortBetweenConsonants", {"бйк", "ТЙК", "жйщ", "сйс7"}, false},
        SpellingCase{
            "HushingBeforeWrongVowel", {"жыр", "шына", "чяс", "щяд", "чюдо", "щюка", "ЖЫР", "ЧЮдо", "шЫ"}, false},
        SpellingCase{"PairsNoWordFormHolds",
                     {"чыр", "щыт", "жяба", "шяпка", "мьы", "съы", "мойй", "бйор", "тйма", "гхол", "ъ", "сыё", "ёэ",
                      "кекя", "хюр", "цяп", "ПОДЪЫМ", "Чы"},
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every sequence of the plan's letters, checked one by one.
std::uint64_t countByHand(const gen::LetterPlan& plan, bool oneScript)
{
    std::vector<std::vector<char>> letters;
    for (int p = 0; p < plan.width; ++p) {
        letters.emplace_back();
        // A byte with a chance above zero can be drawn at this position, whether it comes from a
        // ticked row or is fixed by the shape.
        const std::array<double, 256> chance = gen::chancesOf(plan.positions[p]);
        for (int c = 0; c < 256; ++c)
            if (chance[c] > 0)
                letters.back().push_back(static_cast<char>(c));
    }
    std::uint64_t kept = 0;
    // One index per position, turned like the wheels of a counter. Every position needs at least
    // one letter, since the first pass reads entry 0 of each.
    std::vector<std::size_t> pick(letters.size(), 0);
    std::string nick(letters.size(), ' ');
    for (bool more = true; more;) {
        for (std::size_t i = 0; i < pick.size(); ++i)
            nick[i] = letters[i][pick[i]];
        // The bool adds 1 or 0. Mixed alphabets count against a nick only when oneScript is set.
        kept += gen::keepsRussianSpelling(nick) && !(oneScript && gen::mixesScripts(nick));
        more = false;
        // The first position turns fastest. A wheel that runs past its end goes back to 0 and the
        // next one advances; when all have wrapped, more stays false and the loop ends. Three
        // positions of 23 consonants take 23 * 23 * 23 = 12167 passes.
        for (std::size_t i = 0; i < pick.size() && !more; ++i) {
            more = ++pick[i] < letters[i].size();
            if (!more)
                pick[i] = 0;
        }
    }
    return kept;
}

TEST(SpelledNicks, CountsWhatTheCheckKeepsAmongEveryNickOfAPattern)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int>> rows;  // the rows ticked at each position
        std::optional<char> fixedFirst;
    };
    // An empty row list leaves a position to the fixed character. '\xFA' is the hard sign, which
    // may not begin a run, so that case checks a count of zero; '\xF1' is the letter с, an
    // ordinary start. "Random" allows 100 letters at both positions, 10000 nicks in all, so
    // patterns have to stay short for the count by hand to finish quickly.
    const Case cases[] = {
        {"CVCV", {{3}, {4}, {3}, {4}}, {}},
        {"CCC", {{3}, {3}, {3}}, {}},
        {"VCCV", {{4}, {3}, {3}, {4}}, {}},
        {"MixedAlphabets", {{1, 3}, {2, 4}, {3, 5}}, {}},
        {"Random", {{7}, {7}}, {}},
        {"FixedHardSignFirst", {{}, {4}, {3}}, '\xFA'},
        {"FixedLetterFirst", {{}, {3}, {3}}, '\xF1'},
    };
    for (const Case& c : cases) {
        gen::GridSwitches switches;
        // The field works on these switches, so they are declared first and outlive it.
        gen::LetterField field(switches);
        field.create(static_cast<int>(c.rows.size()));
        for (std::size_t p = 0; p < c.rows.size(); ++p)
            for (const int row : c.rows[p])
                switches.setTicked(row, static_cast<int>(p) + 1, true);
        gen::NickShape shape;
        shape.fixed[0] = c.fixedFirst;
        const gen::LetterPlan plan(field, shape);
        for (const bool oneScript : {false, true})
            EXPECT_EQ(gen::spelledNicks(plan, oneScript).toString(), std::to_string(countByHand(plan, oneScript)))
                << c.name << (oneScript ? " in one alphabet" : "");
    }
}

}  // namespace

namespace {

// Every word form the dictionary spells keeps to the rules, apart from
// abbreviations (words in capitals, such as ЧПУ), which are no words to spell.
TEST(RussianSpelling, KeepsEveryWordFormOfARussianDictionary)
{
    const char* dic = "/usr/share/hunspell/ru_RU.dic";
    const char* aff = "/usr/share/hunspell/ru_RU.aff";
    // The dictionary and its tool may not be installed, in which case the test is skipped instead
    // of failing.
    if (access(dic, R_OK) != 0 || access(aff, R_OK) != 0 || system("command -v unmunch >/dev/null") != 0)
        GTEST_SKIP() << "needs hunspell-ru and hunspell-tools";
    FILE* forms = popen((std::string("unmunch ") + dic + " " + aff + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(forms, nullptr);
    std::size_t read = 0;
    std::vector<std::string> refused;
    char line[512];
    while (fgets(line, sizeof line, forms)) {
        std::string_view form(line);
        // Cuts the line at a slash or at its newline; without either, find_first_of returns npos
        // and the whole line stays.
        form = form.substr(0, form.find_first_of("/\n"));
        const std::string bytes = cp1251(form);
        ++read;
        // An abbreviation has more than one byte and no small letter. A small letter is one that
        // lowerCase leaves alone and upperCase changes; digits and hyphens are changed by neither
        // and so do not count as small. A single capital is still checked.
        const bool abbreviation =
            bytes.size() > 1 && std::none_of(bytes.begin(), bytes.end(), [](char c) {
                return gen::lowerCase(static_cast<unsigned char>(c)) == static_cast<unsigned char>(c)
                    && gen::upperCase(static_cast<unsigned char>(c)) != static_cast<unsigned char>(c);
            });
        if (!abbreviation && !gen::keepsRussianSpelling(bytes))
            refused.emplace_back(form);
    }
    pclose(forms);
    // Guards against an empty pass: if the tool printed nothing, no form would be refused and the
    // next line would succeed.
    EXPECT_GT(read, 1'000'000u);
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(refused.empty()) << refused.size() << " refused, the first: " << refused.front();
}

}  // namespace
