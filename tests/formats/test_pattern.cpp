/*
 * Checks the way from a pattern's text to the ticks of a letter field, and back to text.
 * parsePattern gives one byte per position, whose bits are the rows allowed there, and beside it a
 * list of fixed bytes for text in braces. patternText prints the two lists again, and applyPattern
 * ticks a field from the first. A refused pattern gives a message instead, in English or Russian,
 * and no positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/Pattern.h"
#include "generation/LetterField.h"

namespace {

struct GoodCase {
    const char* name;
    const char* pattern;
    // One bit per row: c, v, C, V, d, p, r are 1, 2, 4, 8, 16, 32, 64. A group joins the bits of
    // its letters, so [cd] is 1 | 16 = 17.
    std::vector<std::uint8_t> positions;
};

void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class GoodPattern : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodPattern, GivesOneSetOfRowsPerPosition)
{
    const auto result = formats::parsePattern(GetParam().pattern);
    // An assertion that ends the test, so a refused pattern shows the parser's reason and not just
    // a difference between two lists.
    ASSERT_TRUE(result.ok()) << result.error.message(formats::Language::English);
    EXPECT_EQ(result.positions, GetParam().positions);
}

// The bits make order and repeats in a group meaningless: [ccc] is 1, and the seven letters in any
// order give 127. The long cases stand exactly at the limit of 32, once with single letters and
// once with groups, where the text is far longer than the number of positions.
INSTANTIATE_TEST_SUITE_P(Patterns, GoodPattern,
                         testing::Values(GoodCase{"EachClassAlone", "cvCVdpr", {1, 2, 4, 8, 16, 32, 64}},
                                         GoodCase{"GroupIsOnePosition", "cv[cd]Vr", {1, 2, 1 | 16, 8, 64}},
                                         GoodCase{"RepeatInGroupCountsOnce", "[ccc]", {1}},
                                         GoodCase{"GroupOfAllClasses", "[rpdVCvc]", {127}},
                                         GoodCase{"ThirtyTwoPositions", "dddddddddddddddddddddddddddddddd",
                                                  std::vector<std::uint8_t>(32, 16)},
                                         GoodCase{"ThirtyTwoGroups",
                                                  "[cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv]"
                                                  "[cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv][cv]",
                                                  std::vector<std::uint8_t>(32, 3)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    const char* pattern;
    const char* error;  // a part of the message
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadPattern : public testing::TestWithParam<BadCase> {};

TEST_P(BadPattern, IsRefusedWithAMessageThatSaysWhere)
{
    const auto result = formats::parsePattern(GetParam().pattern);
    ASSERT_FALSE(result.ok());
    const std::string message = result.error.message(formats::Language::English);
    EXPECT_NE(message.find(GetParam().error), std::string::npos) << message;
    // Positions read before the error are dropped too: "cvx" has two good ones, but a caller must
    // not get half a pattern.
    EXPECT_TRUE(result.positions.empty());
}

// Places count characters from 1, not bytes, so the two-byte letter in "c\xD0\x96" is character 2.
// A '}' right after '{' is text and does not close it, which is why "c{}" counts as never closed.
// Fixed text counts towards the limit: 30 drawn positions and "abc" make 33.
INSTANTIATE_TEST_SUITE_P(
    Patterns, BadPattern,
    testing::Values(BadCase{"Empty", "", "has 0 positions"},
                    BadCase{"ThirtyThreePositions", "ddddddddddddddddddddddddddddddddd", "has 33 positions"},
                    BadCase{"UnknownLetter", "cvx", "unknown class letter 'x' at character 3"},
                    BadCase{"CyrillicLetter", "c\xD0\x96", "unknown class letter '\xD0\x96' at character 2"},
                    BadCase{"Blank", "c v", "unknown class letter ' ' at character 2"},
                    BadCase{"UnknownLetterInGroup", "[cq]", "unknown class letter 'q' at character 3"},
                    BadCase{"EmptyGroup", "c[]v", "empty group at character 3"},
                    BadCase{"UnclosedGroup", "c[cv", "'[' at character 2 of the pattern is never closed"},
                    BadCase{"CloseWithoutOpen", "cv]", "']' without '[' at character 3"},
                    BadCase{"NestedGroup", "[c[v]]", "'[' inside a group at character 3"},
                    BadCase{"TextInGroup", "[c{_}]", "'{' inside a group at character 3"},
                    BadCase{"UnclosedText", "c{ab", "'{' at character 2 of the pattern is never closed"},
                    BadCase{"EmptyText", "c{}", "'{' at character 2 of the pattern is never closed"},
                    BadCase{"CloseWithoutText", "c}", "unknown class letter '}' at character 2"},
                    BadCase{"TextWithoutCp1251Form", "c{a\xE2\x98\xBA}",
                            "the character '\xE2\x98\xBA' (U+263A) has no Windows-1251 form in the text at "
                            "character 2"},
                    BadCase{"TextBeyondTheBasicPlane", "{\xF0\x9F\x98\x80}", "(U+1F600) has no Windows-1251 form"},
                    BadCase{"LineBreakInText", "{a\nb}", "the control character U+000A cannot stand in a nick"},
                    BadCase{"TextMakesThirtyThree", "dddddddddddddddddddddddddddddd{abc}", "has 33 positions"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    const char* pattern;
    std::vector<std::uint8_t> positions;
    // The dot is a mark of this table for "no fixed byte", so a case with a real dot in its text
    // could not be told from a drawn position.
    std::string fixed;  // the fixed byte of each position, '.' where drawn
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextInPattern : public testing::TestWithParam<TextCase> {};

TEST_P(TextInPattern, GivesAFixedBytePerCharacter)
{
    const auto result = formats::parsePattern(GetParam().pattern);
    ASSERT_TRUE(result.ok()) << result.error.message(formats::Language::English);
    // A position of fixed text has no rows, so its byte is 0: "Cv{_}dd" gives 4, 2, 0, 16, 16.
    EXPECT_EQ(result.positions, GetParam().positions);
    std::string fixed;
    for (const auto& byte : result.fixed)
        fixed += byte ? *byte : '.';
    EXPECT_EQ(fixed, GetParam().fixed);

    // Printed and read back, the pattern gives the same positions and text.
    const std::string printed = formats::patternText(result.positions, result.fixed);
    const auto reread = formats::parsePattern(printed);
    ASSERT_TRUE(reread.ok()) << printed;
    // The printed text may differ from the one in the case, as neighbouring texts are joined, so
    // the comparison is between the parsed lists.
    EXPECT_EQ(reread.positions, result.positions) << printed;
    EXPECT_EQ(reread.fixed, result.fixed) << printed;
}

TEST(PatternText, PutsFixedTextInBraces)
{
    const auto text = [](const char* pattern) {
        const auto read = formats::parsePattern(pattern);
        return formats::patternText(read.positions, read.fixed);
    };
    EXPECT_EQ(text("Cv{_}dd"), "Cv{_}dd");
    // Texts that stand side by side come back in one pair of braces.
    EXPECT_EQ(text("{a}{b}[cd]"), "{ab}[cd]");
    // A '}' can be text only as the first character after '{', so two of them in a row need a pair
    // of braces each.
    EXPECT_EQ(text("{}}{}}"), "{}}{}}");
    // The text is a}b. The brace has to come first in its pair, so "a" is closed before it, and
    // "b" can then join the pair that the brace opened.
    EXPECT_EQ(text("{a}{}}{b}"), "{a}{}b}");
}

// Positions count the Windows-1251 bytes and not the characters typed: и with a separate breve is
// one position, the byte E9. In "{}}{{}{[]}" the three texts are "}", "{" and "[]", since '{' and
// brackets have no special meaning inside text.
INSTANTIATE_TEST_SUITE_P(
    Patterns, TextInPattern,
    testing::Values(TextCase{"Separator", "Cv{_}dd", {4, 2, 0, 16, 16}, ".._.."},
                    TextCase{"RussianPrefix", "{\xD0\xBD\xD0\xB8\xD0\xBA}d", {0, 0, 0, 16}, "\xED\xE8\xEA."},
                    TextCase{"YoAndCapitalYo", "{\xD1\x91\xD0\x81}", {0, 0}, "\xB8\xA8"},
                    TextCase{"ComposedFromALetterAndABreve", "{\xD0\xB8\xCC\x86}", {0}, "\xE9"},
                    TextCase{"BracesAndBrackets", "{}}{{}{[]}", {0, 0, 0, 0}, "}{[]"},
                    TextCase{"SpaceAndQuestionMark", "c{ ?}", {1, 0, 0}, ". ?"},
                    TextCase{"OnlyText", "{abc}", {0, 0, 0}, "abc"},
                    TextCase{"BracesInTheMiddle", "{a}{}}{}b}{}c}d", {0, 0, 0, 0, 0, 0, 16}, "a}}b}c."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyPattern, TicksExactlyTheNamedRowsOfAFieldThatWide)
{
    gen::GridSwitches switches;
    gen::LetterField field(switches);
    field.create(32);
    // Row 5 is in neither of the two sets applied below, so any tick of it that remains shows up
    // as a difference.
    field.tickRow(5);  // left over from before: must not survive

    // Position 1 gets row 1, and position 2 gets rows 2 and 7, since bit 64 is 1 << 6.
    formats::applyPattern({1, 2 | 64}, field);

    EXPECT_EQ(field.placeWidth(), 2);
    EXPECT_TRUE(field.exists());
    // Goes over the full size of the grid and not just the new width of 2, so ticks left at
    // positions 3 to 32 are caught as well.
    for (int r = 1; r <= gen::FieldRows; ++r)
        for (int p = 1; p <= gen::FieldPositions; ++p) {
            const bool expected = (p == 1 && r == 1) || (p == 2 && (r == 2 || r == 7));
            EXPECT_EQ(field.ticked(r, p), expected) << "row " << r << " position " << p;
        }
    // 0 means that no position of the field lacks a tick.
    EXPECT_EQ(field.firstUntickedPosition(), 0);
}

// Every class letter alone and in groups of two, and every group of all
// but one: printed and read back, each gives the same positions.
TEST(PatternText, ReadsBackAsTheSamePositions)
{
    std::vector<std::uint8_t> positions;
    for (int a = 0; a < gen::FieldRows; ++a) {
        positions.push_back(static_cast<std::uint8_t>(1u << a));
        // The seven bits without one: for a = 0 this is 126, a group of six letters.
        positions.push_back(static_cast<std::uint8_t>(127u & ~(1u << a)));
        // Starts above a, so a pair of rows is listed once and never as a row with itself.
        for (int b = a + 1; b < gen::FieldRows; ++b)
            positions.push_back(static_cast<std::uint8_t>(1u << a | 1u << b));
    }
    positions.push_back(127);
    // Seven rows make 7 + 7 + 21 + 1 = 36 sets, more than the 32 positions a pattern may have.
    // They are therefore printed in parts of 32 and 4, and the end of the last part is cut to the
    // size of the list.
    for (std::size_t from = 0; from < positions.size(); from += gen::FieldPositions) {
        const std::vector<std::uint8_t> part(
            positions.begin() + static_cast<std::ptrdiff_t>(from),
            positions.begin() + static_cast<std::ptrdiff_t>(std::min(positions.size(), from + gen::FieldPositions)));
        const std::string text = formats::patternText(part);
        const formats::Pattern read = formats::parsePattern(text);
        ASSERT_TRUE(read.ok()) << text;
        EXPECT_EQ(read.positions, part) << text;
        // Printing has one form for a list of positions, so a second print must give the same
        // text.
        EXPECT_EQ(formats::patternText(read.positions), text);
    }
    // A single row is printed as a bare letter and several as a group, with the letters in the
    // order of the rows.
    EXPECT_EQ(formats::patternText({1, 2, 4, 8, 16, 32, 64, 1 | 16, 127}), "cvCVdpr[cd][cvCVdpr]");
}

// The window shows the parser's reasons in Russian.
TEST(PatternError, SpeaksRussianToo)
{
    // These messages are compared whole, unlike the parts in BadCase, so a change of wording must
    // be made here too.
    const struct {
        const char* pattern;
        const char* russian;
    } cases[] = {
        {"cvx", "неизвестная буква класса «x» (символ 3 шаблона) (допустимы c v C V d p r, [группа] или {текст})"},
        {"c[cv", "скобка «[» (символ 2 шаблона) не закрыта"},
        {"", "позиций в шаблоне: 0, а нужно от 1 до 32"},
        {"c{a\xE2\x98\xBA}", "у символа «\xE2\x98\xBA» (U+263A) нет формы в Windows-1251 в тексте с символа 2 шаблона"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formats::parsePattern(c.pattern).error.message(formats::Language::Russian), c.russian);
}

}  // namespace
