/*
 * Checks the conversions between Windows-1251 and UTF-8 from the single byte up to a whole nick.
 * Single bytes go to UTF-8 and back, broken UTF-8 is decoded to code points, letters with separate
 * marks are composed, and nick text is either converted or refused with a reason. Characters
 * without a form in the code page become '?' in fromUtf8, while nickText refuses them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/Cp1251.h"

namespace {

TEST(Cp1251, EveryByteGoesToUtf8AndBack)
{
    for (int b = 0; b < 256; ++b) {
        // Built with a length, so that byte 0 gives a string of one character and not an empty
        // one.
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = formats::toUtf8(byte);
        if (b == 0x98) {  // the one byte Windows-1251 leaves empty
            EXPECT_EQ(utf8, "\xEF\xBF\xBD");
            // The replacement character does not lead back to 0x98, so the way back is not tried
            // for this byte.
            continue;
        }
        EXPECT_EQ(formats::fromUtf8(utf8), byte) << "byte " << b;
    }
    EXPECT_EQ(formats::toUtf8("\xCA\xEB\xE8\xF7\xEA\xEE\xEF\xEB\xB8\xF2"), "Кличкоплёт");
    EXPECT_EQ(formats::toUtf8("\xB9\x88\x96"), "№€–");
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<char32_t> characters;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Decode : public testing::TestWithParam<DecodeCase> {};

// Each ill-formed sequence is one replacement character, by the rule of
// maximal subparts.
TEST_P(Decode, GivesOneReplacementPerIllFormedSequence)
{
    EXPECT_EQ(formats::decodeUtf8(GetParam().bytes), GetParam().characters);
}

constexpr char32_t R = 0xFFFD;

// Some literals are split before "b" because a hex escape takes in all hex digits that follow it.
// The count of replacements depends on what could still begin a character: F0 9F 98 could, so it
// is one, but after ED no A0 may come, so ED A0 80 gives three.
INSTANTIATE_TEST_SUITE_P(
    Utf8, Decode,
    testing::Values(DecodeCase{"Plain", "a\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80", {U'a', 0x416, 0x20AC, 0x1F600}},
                    DecodeCase{"OneOfFourBytes",
                               "a\xF0"
                               "b",
                               {U'a', R, U'b'}},
                    DecodeCase{"TwoOfFourBytes",
                               "a\xF0\x9F"
                               "b",
                               {U'a', R, U'b'}},
                    DecodeCase{"ThreeOfFourBytes",
                               "a\xF0\x9F\x98"
                               "b",
                               {U'a', R, U'b'}},
                    DecodeCase{"StrayContinuation",
                               "a\x80\x80"
                               "b",
                               {U'a', R, R, U'b'}},
                    DecodeCase{"Overlong",
                               "\xC0\xAF"
                               "b",
                               {R, R, U'b'}},
                    DecodeCase{"Surrogate", "\xED\xA0\x80", {R, R, R}},
                    DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", {R, R, R, R}},
                    DecodeCase{"CutAtTheEnd", "a\xE2\x82", {U'a', R}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp1251, ComposesTheLettersItHas)
{
    EXPECT_EQ(formats::fromUtf8("\xD0\xB8\xCC\x86"), "\xE9");   // и and a breve: й
    EXPECT_EQ(formats::fromUtf8("\xD0\x95\xCC\x88"), "\xA8");   // Е and a diaeresis: Ё
    // Unicode treats this sign as equal to the plain letter K, so composing turns it into an ASCII
    // byte.
    EXPECT_EQ(formats::fromUtf8("\xE2\x84\xAA"), "K");          // KELVIN SIGN
    EXPECT_EQ(formats::fromUtf8("a\xCC\x81"), "a?");            // no á in Windows-1251
    EXPECT_EQ(formats::fromUtf8("\xD0\xB9\xCC\x86"), "\xE9?");  // й takes no second breve
}

TEST(Cp1251, NickTextRefusesWhatANickCannotHold)
{
    formats::TextError error;
    EXPECT_EQ(formats::nickText("\xD0\xBD\xD0\xB8\xD0\xBA_1", error), "\xED\xE8\xEA_1");
    // A success leaves the error unset, so one error object can serve the calls that follow.
    EXPECT_FALSE(error);

    EXPECT_FALSE(formats::nickText("a\tb", error));
    EXPECT_EQ(error.kind, formats::TextError::Kind::Control);
    EXPECT_EQ(error.character, U'\t');

    // The second refusal must replace the kind and character that the tab left in the same error
    // object.
    EXPECT_FALSE(formats::nickText("\xE2\x98\xBA", error));
    EXPECT_EQ(error.kind, formats::TextError::Kind::NoWindows1251Form);
    EXPECT_EQ(formats::codePoint(error.character), "U+263A");
}

}  // namespace
