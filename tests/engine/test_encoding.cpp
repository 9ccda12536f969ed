#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <iconv.h>

#include "generation/TextCodec.h"
#include "generation/TextFile.h"
#include "tests/engine/TempFiles.h"

namespace {

using gen::Encoding;

// The character glibc's converter gives for one byte, or U+FFFD.
char32_t glibcCharacter(unsigned char byte)
{
    const iconv_t cd = ::iconv_open("UTF-32LE", "WINDOWS-1251");
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* inPtr = &in;
    auto* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const bool ok = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    ::iconv_close(cd);
    return ok ? static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24) : gen::ReplacementCharacter;
}

// The byte glibc's converter gives for a character, or -1 when it has none.
int glibcByte(iconv_t cd, char32_t c)
{
    unsigned char in[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                           static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 24)};
    char out = 0;
    auto* inPtr = reinterpret_cast<char*>(in);
    char* outPtr = &out;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = 1;
    const bool ok = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return ok ? static_cast<unsigned char>(out) : -1;
}

// The table kept in the program against the C library's converter: every
// byte to its character and back, and no other character of the Basic
// Multilingual Plane that the C library maps to a byte.
TEST(Windows1251Table, AgreesWithTheCLibrary)
{
    const iconv_t back = ::iconv_open("WINDOWS-1251", "UTF-32LE");
    ASSERT_NE(back, reinterpret_cast<iconv_t>(-1));
    for (int b = 0; b < 256; ++b) {
        const char32_t c = glibcCharacter(static_cast<unsigned char>(b));
        EXPECT_EQ(gen::unicodeOf(static_cast<unsigned char>(b)), c) << "byte " << b;
        if (c == gen::ReplacementCharacter)
            continue;
        EXPECT_EQ(glibcByte(back, c), b) << "byte " << b;
        EXPECT_EQ(gen::windows1251Byte(c), static_cast<char>(b)) << "byte " << b;
    }
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const int byte = glibcByte(back, c);
        const std::optional<char> ours = gen::windows1251Byte(c);
        ASSERT_EQ(ours.has_value(), byte >= 0) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    ::iconv_close(back);
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    Encoding encoding;
    std::string text;  // Windows-1251
    std::uint64_t unmapped;
    // Of files joined into one: byte order marks inside, and lines read in
    // the other encoding.
    std::uint64_t innerMarks = 0;
    std::uint64_t otherLines = 0;
    std::uint64_t firstOtherLine = 0;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class EncodingDecision : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingDecision, DecidesPerFileAndConverts)
{
    const EncodingCase& c = GetParam();
    const gen::DecodedText decoded = gen::decodeText(c.bytes);
    EXPECT_EQ(decoded.facts.encoding, c.encoding);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(decoded.facts.unmapped, c.unmapped);
    EXPECT_EQ(decoded.standIns.size(), c.unmapped);
    for (const std::uint32_t at : decoded.standIns)
        EXPECT_EQ(decoded.text.at(at), '?');
    EXPECT_EQ(decoded.facts.innerMarks, c.innerMarks);
    EXPECT_EQ(decoded.facts.otherLines, c.otherLines);
    EXPECT_EQ(decoded.facts.firstOtherLine, c.firstOtherLine);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EncodingDecision,
    testing::Values(
        EncodingCase{"Empty", "", Encoding::Ascii, "", 0},
        EncodingCase{"Ascii", "abc\ndef\r\n", Encoding::Ascii, "abc\ndef\r\n", 0},
        EncodingCase{"Windows1251Russian", "\xEF\xF0\xE8\xE2\xE5\xF2\r\n", Encoding::Windows1251,
                     "\xEF\xF0\xE8\xE2\xE5\xF2\r\n", 0},
        EncodingCase{"Utf8Russian", "привет\nЁж\n", Encoding::Utf8, "\xEF\xF0\xE8\xE2\xE5\xF2\n\xA8\xE6\n", 0},
        EncodingCase{"Utf8OtherSignsOfWindows1251", "€ї«»—", Encoding::Utf8, "\x88\xBF\xAB\xBB\x97", 0},
        EncodingCase{"ByteOrderMark",
                     "\xEF\xBB\xBF"
                     "кот",
                     Encoding::Utf8, "\xEA\xEE\xF2", 0},
        EncodingCase{"ByteOrderMarkOnAscii",
                     "\xEF\xBB\xBF"
                     "ab",
                     Encoding::Utf8, "ab", 0},
        EncodingCase{"EndMarkAfterByteOrderMark",
                     "\xEF\xBB\xBF\x1A"
                     "кот",
                     Encoding::Utf8, "", 0},
        EncodingCase{"Emoji", "кот🐱\nпёс", Encoding::Utf8, "\xEA\xEE\xF2?\n\xEF\xB8\xF1", 1},
        EncodingCase{"ChineseLetters", "中文", Encoding::Utf8, "??", 2},
        // A question mark of the file itself is no stand-in.
        EncodingCase{"OwnQuestionMarkKept", "а?🐱", Encoding::Utf8, "\xE0??", 1},
        // "Рђ" happens to be valid UTF-8 ("А"), the Windows-1251 "да" after it
        // is not: the whole file is Windows-1251.
        EncodingCase{"Windows1251WithAValidPair", "\xD0\x90 \xE4\xE0", Encoding::Windows1251, "\xD0\x90 \xE4\xE0", 0},
        // Six well-formed letters against one stray byte: UTF-8, however
        // short the text.
        EncodingCase{"InvalidAfterValid", "привет\n\xFF", Encoding::Utf8, "\xEF\xF0\xE8\xE2\xE5\xF2\n?", 1},
        EncodingCase{"CutSequenceAtTheEnd", "при\xD0", Encoding::Utf8, "\xEF\xF0\xE8?", 1},
        EncodingCase{"StrayByteLineAmongUtf8Lines", "бля\nкот\n\xC3(\n", Encoding::Utf8,
                     "\xE1\xEB\xFF\n\xEA\xEE\xF2\n?(\n", 1},
        EncodingCase{"MoreStrayBytesThanLetters", "аб\xFF\xFF\xFF", Encoding::Windows1251, "аб\xFF\xFF\xFF", 0},
        EncodingCase{"OverlongForm", "a\xC0\x80", Encoding::Windows1251, "a\xC0\x80", 0},
        EncodingCase{"Surrogate", "a\xED\xA0\x80", Encoding::Windows1251, "a\xED\xA0\x80", 0},
        // Only the text before byte 26 decides.
        EncodingCase{"InvalidAfterEndMark", "кот\x1A\xFF", Encoding::Utf8, "\xEA\xEE\xF2", 0},
        // With the byte order mark the file is UTF-8; a malformed byte
        // becomes a stand-in like a missing character.
        EncodingCase{"ByteOrderMarkThenMalformedByte",
                     "\xEF\xBB\xBF"
                     "a\xFF"
                     "b",
                     Encoding::Utf8, "a?b", 1},
        // Each ill-formed sequence is one stand-in: the longest start of a
        // well-formed character, or else one byte. The letters before keep
        // the line UTF-8.
        EncodingCase{"OneByteOfFour",
                     "\xEF\xBB\xBF"
                     "a\xF0"
                     "b",
                     Encoding::Utf8, "a?b", 1},
        EncodingCase{"TwoBytesOfFour",
                     "\xEF\xBB\xBF"
                     "a\xF0\xBF"
                     "b\nxy\n",
                     Encoding::Utf8, "a?b\nxy\n", 1},
        EncodingCase{"ThreeBytesOfFour",
                     "\xEF\xBB\xBF"
                     "a\xF0\x9F\x90"
                     "b",
                     Encoding::Utf8, "a?b", 1},
        EncodingCase{"ThreeBytesOfFourBeforeALetter",
                     "\xEF\xBB\xBF\xF0\x9F\x90"
                     "ж",
                     Encoding::Utf8, "?\xE6", 1},
        EncodingCase{"ThreeBytesOfFourAtTheEnd",
                     "\xEF\xBB\xBF"
                     "a\xF0\x9F\x90",
                     Encoding::Utf8, "a?", 1},
        EncodingCase{"StrayContinuationBytes",
                     "\xEF\xBB\xBF"
                     "ёжикёжик"
                     "a\x80"
                     "b\xBF\xBF",
                     Encoding::Utf8,
                     "\xB8\xE6\xE8\xEA\xB8\xE6\xE8\xEA"
                     "a?b??",
                     3},
        // No character starts with C0 or takes 80 after E0: each byte alone.
        EncodingCase{"OverlongTwoBytes",
                     "\xEF\xBB\xBF"
                     "ёжикёжик"
                     "a\xC0\xAF"
                     "b",
                     Encoding::Utf8,
                     "\xB8\xE6\xE8\xEA\xB8\xE6\xE8\xEA"
                     "a??b",
                     2},
        EncodingCase{"OverlongThreeBytes",
                     "\xEF\xBB\xBF"
                     "ёжикёжик"
                     "a\xE0\x80\xAF"
                     "b",
                     Encoding::Utf8,
                     "\xB8\xE6\xE8\xEA\xB8\xE6\xE8\xEA"
                     "a???b",
                     3},
        EncodingCase{"SurrogateAfterMark",
                     "\xEF\xBB\xBF"
                     "ёжикёжик"
                     "\xED\xA0\x80",
                     Encoding::Utf8,
                     "\xB8\xE6\xE8\xEA\xB8\xE6\xE8\xEA"
                     "???",
                     3},
        EncodingCase{"AboveTheLastCharacter",
                     "\xEF\xBB\xBF"
                     "ёжикёжик"
                     "\xF4\x90\x80\x80",
                     Encoding::Utf8,
                     "\xB8\xE6\xE8\xEA\xB8\xE6\xE8\xEA"
                     "????",
                     4},
        // Unicode's own example of maximal subparts.
        EncodingCase{"UnicodeExample",
                     "\xEF\xBB\xBF"
                     "ёжикёжик"
                     "a\xF1\x80\x80\xE1\x80\xC2"
                     "b\x80"
                     "c\x80\xBF"
                     "d",
                     Encoding::Utf8,
                     "\xB8\xE6\xE8\xEA\xB8\xE6\xE8\xEA"
                     "a???b?c??d",
                     6},
        // Letters written as a letter and a combining mark are composed; a
        // mark Windows-1251 has no letter for stays, and has no form.
        EncodingCase{"DecomposedLetters", "и\xCC\x86 Е\xCC\x88", Encoding::Utf8, "\xE9 \xA8", 0},
        EncodingCase{"MarkWithoutItsLetter", "a\xCC\x81", Encoding::Utf8, "a?", 1},
        // More well-formed sequences above 127 than ill-formed ones make
        // UTF-8; a tie is Windows-1251.
        EncodingCase{"EightInTenWellFormed", "абвгдежз\xFF\xFF", Encoding::Utf8, "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7??",
                     2},
        EncodingCase{"HalfWellFormed", "\xD0\x90\xE4", Encoding::Windows1251, "\xD0\x90\xE4", 0},
        // A Windows-1251 text that is all valid UTF-8: two-byte pairs only.
        EncodingCase{"ShortAmbiguousText", "\xC2\xAB", Encoding::Utf8, "\xAB", 0}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// "хуй" and "бля" in Windows-1251.
const std::string Xuj = "\xF5\xF3\xE9";
const std::string Blja = "\xE1\xEB\xFF";

// Files joined into one: byte order marks inside, and lines in the other
// encoding, which are read as their own bytes say.
INSTANTIATE_TEST_SUITE_P(
    Joined, EncodingDecision,
    testing::Values(EncodingCase{"TwoUtf8FilesWithMarks", "\xEF\xBB\xBFхуй\n\xEF\xBB\xBFбля\n", Encoding::Utf8,
                                 Xuj + "\n" + Blja + "\n", 0, 1, 0, 0},
                    EncodingCase{"MarkInsideALine",
                                 "ab\xEF\xBB\xBF"
                                 "cd\r\nкот",
                                 Encoding::Utf8, "abcd\r\n\xEA\xEE\xF2", 0, 1, 0, 0},
                    EncodingCase{"AsciiFilesWithMarks",
                                 "\xEF\xBB\xBF"
                                 "ab\n\xEF\xBB\xBF"
                                 "cd",
                                 Encoding::Utf8, "ab\ncd", 0, 1, 0, 0},
                    EncodingCase{"MarkBeforeWindows1251Lines",
                                 "\xEF\xBB\xBF"
                                 "ab\n"
                                     + Xuj + "\n" + Blja,
                                 Encoding::Utf8, "ab\n" + Xuj + "\n" + Blja, 0, 0, 2, 2},
                    EncodingCase{"MarkedWindows1251Line", "\xEF\xBB\xBF" + Xuj, Encoding::Utf8, Xuj, 0, 0, 1, 1},
                    EncodingCase{"Windows1251FileWithAMark", Xuj + "\n\xEF\xBB\xBF" + Blja, Encoding::Windows1251,
                                 Xuj + "\n" + Blja, 0, 1, 0, 0},
                    EncodingCase{"Utf8ThenWindows1251", "кот\nпёс\nжук\n" + Xuj + "\r\n" + Blja, Encoding::Utf8,
                                 "\xEA\xEE\xF2\n\xEF\xB8\xF1\n\xE6\xF3\xEA\n" + Xuj + "\r\n" + Blja, 0, 0, 2, 4},
                    // As many lines each way: the file is Windows-1251, its UTF-8 lines
                    // still UTF-8.
                    EncodingCase{"HalfAndHalf", "кот\n" + Xuj, Encoding::Windows1251, "\xEA\xEE\xF2\n" + Xuj, 0, 0, 1,
                                 1},
                    EncodingCase{"Windows1251ThenUtf8", Xuj + "\n" + Blja + "\n" + Xuj + "\nкот", Encoding::Windows1251,
                                 Xuj + "\n" + Blja + "\n" + Xuj + "\n\xEA\xEE\xF2", 0, 0, 1, 4},
                    // One letter says too little to leave the file's encoding: a stray
                    // byte in UTF-8.
                    EncodingCase{"OneWindows1251LetterStaysUtf8", "кот\n\xFF\nпёс", Encoding::Utf8,
                                 "\xEA\xEE\xF2\n?\n\xEF\xB8\xF1", 1, 0, 0, 0},
                    // "Рё" is "и" in UTF-8 by chance: a Windows-1251 line stays one.
                    EncodingCase{"ChancePairStaysWindows1251", Xuj + "\n\xD0\xB8", Encoding::Windows1251,
                                 Xuj + "\n\xD0\xB8", 0, 0, 0, 0},
                    // A Windows-1251 line with a mark and an ill-formed UTF-8 line.
                    EncodingCase{"OtherLineKeepsItsOwnStrayByte", "кот\nпёс\n\xEF\xBB\xBF" + Xuj + "\nжук\xFF",
                                 Encoding::Utf8, "\xEA\xEE\xF2\n\xEF\xB8\xF1\n" + Xuj + "\n\xE6\xF3\xEA?", 1, 1, 1, 3}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

TEST(DecodedText, MarksInsideUtf16AreDropped)
{
    const gen::DecodedText decoded = gen::decodeText(std::string("\xFF\xFE"
                                                                 "a\0\xFF\xFE"
                                                                 "b\0",
                                                                 8));
    EXPECT_EQ(decoded.text, "ab");
    EXPECT_EQ(decoded.facts.innerMarks, 1u);
}

TEST(DecodedText, TellsWhichLinesHoldAStandIn)
{
    const gen::DecodedText decoded = gen::decodeText("a🐱\nb\n🐱\nc");
    std::vector<bool> lossy;
    for (gen::LineReader reader(decoded.text); !reader.atEnd();)
        lossy.push_back(decoded.lossy(reader.next()));
    EXPECT_EQ(lossy, (std::vector<bool>{true, false, true, false}));
}

TEST(DecodedText, LongTextIsConvertedWhole)
{
    // Longer than the converter's buffer, so that the conversion goes in
    // several steps.
    std::string utf8;
    std::string cp1251;
    for (int i = 0; i < 20000; ++i) {
        utf8 += "жук🐱\n";
        cp1251 += "\xE6\xF3\xEA?\n";
    }
    const gen::DecodedText decoded = gen::decodeText(utf8);
    EXPECT_EQ(decoded.text, cp1251);
    EXPECT_EQ(decoded.facts.unmapped, 20000u);
}

struct EndsCase {
    const char* name;
    std::string bytes;
    std::string ends;
};

class LineEndNames : public testing::TestWithParam<EndsCase> {};

TEST_P(LineEndNames, NameTheKindsFound)
{
    gen::TextFacts facts;
    gen::countLineEnds(GetParam().bytes, facts);
    EXPECT_EQ(gen::lineEndsName(facts), GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(Table, LineEndNames,
                         testing::Values(EndsCase{"None", "abc", "none"}, EndsCase{"CrLf", "a\r\nb\r\n", "CR LF"},
                                         EndsCase{"Lf", "a\nb\n", "LF"}, EndsCase{"Cr", "a\rb", "CR"},
                                         EndsCase{"LfCrIsTwoEnds", "a\n\rb", "LF and CR"},
                                         EndsCase{"AllThree", "a\r\nb\nc\r", "CR LF and LF and CR"}),
                         [](const testing::TestParamInfo<EndsCase>& info) { return std::string(info.param.name); });

TEST(ReadTextFile, GivesTheDecodedLinesAndTheFacts)
{
    TempFiles files;
    const gen::DecodedText read = gen::readTextFile(files.write("names.txt", "\xEF\xBB\xBFкот\nпёс\r\nwolf"));
    EXPECT_EQ(read.text, "\xEA\xEE\xF2\n\xEF\xB8\xF1\r\nwolf");
    EXPECT_EQ(read.facts.encoding, Encoding::Utf8);
    EXPECT_TRUE(read.facts.byteOrderMark);
    EXPECT_EQ(read.facts.lines, 3u);
    EXPECT_EQ(gen::lineEndsName(read.facts), "CR LF and LF");
}

}  // namespace
