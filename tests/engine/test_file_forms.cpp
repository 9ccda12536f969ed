// Files as editors write them, through the readers of rules, pieces, taken
// names and examples: UTF-16, nearly-UTF-8, decomposed letters, NUL bytes
// and control characters.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "generation/PiecesFile.h"
#include "generation/RuleFiles.h"
#include "generation/TakenNames.h"
#include "generation/TextCodec.h"
#include "generation/TextFile.h"
#include "generation/like/LikeRun.h"
#include "tests/engine/TempFiles.h"

namespace {

using namespace std::string_literals;
using gen::Encoding;
using Reason = gen::TextRefused::Reason;

std::string utf16(std::string_view utf8, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    while (!utf8.empty()) {
        const gen::Utf8Character c = gen::decodeUtf8Character(utf8);
        utf8.remove_prefix(c.length);
        if (c.character >= 0x10000) {
            unit(0xD800 + ((c.character - 0x10000) >> 10));
            unit(0xDC00 + ((c.character - 0x10000) & 0x3FF));
        } else
            unit(c.character);
    }
    return out;
}

std::string withoutMark(std::string bytes) { return bytes.substr(2); }

// Windows-1251 bytes of a UTF-8 text whose characters all have one.
std::string cp1251(std::string_view utf8)
{
    std::string out;
    while (!utf8.empty()) {
        const gen::Utf8Character c = gen::decodeUtf8Character(utf8);
        utf8.remove_prefix(c.length);
        out += gen::windows1251Byte(c.character).value_or('?');
    }
    return out;
}

std::vector<std::string> linesOf(const gen::DecodedText& text)
{
    std::vector<std::string> lines;
    for (gen::LineReader reader = gen::LineReader::ofText(text.text); !reader.atEnd();)
        lines.emplace_back(reader.next());
    return lines;
}

struct FileCase {
    const char* name;
    std::string bytes;
    std::optional<Reason> refused;
    Encoding encoding = Encoding::Ascii;
    std::vector<std::string> lines = {};  // Windows-1251
    std::uint64_t illFormed = 0;
    std::uint64_t firstIllFormedLine = 0;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

const std::string Maria = "\xCC\xE0\xF0\xE8\xFF";  // Мария
const std::string Olga = "\xCE\xEB\xFC\xE3\xE0";   // Ольга

class ReadFile : public testing::TestWithParam<FileCase> {};

TEST_P(ReadFile, GivesTheLinesAndHowTheyWereRead)
{
    const FileCase& c = GetParam();
    TempFiles files;
    const std::string path = files.write("list.txt", c.bytes);
    if (c.refused) {
        try {
            gen::readTextFile(path);
            FAIL() << "not refused";
        } catch (const gen::TextRefused& e) {
            EXPECT_EQ(e.reason(), *c.refused);
            EXPECT_EQ(e.path(), path);
            EXPECT_NE(std::string(e.what()).find("list.txt"), std::string::npos) << e.what();
        }
        return;
    }
    const gen::DecodedText read = gen::readTextFile(path);
    EXPECT_EQ(read.facts.encoding, c.encoding);
    EXPECT_EQ(linesOf(read), c.lines);
    EXPECT_EQ(read.facts.lines, c.lines.size());
    EXPECT_EQ(read.facts.illFormed, c.illFormed);
    EXPECT_EQ(read.facts.firstIllFormedLine, c.firstIllFormedLine);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadFile,
    testing::Values(
        FileCase{"Utf16LittleEndian", utf16("Мария\r\nОльга\r\n", false), {}, Encoding::Utf16, {Maria, Olga}},
        FileCase{"Utf16BigEndian", utf16("Мария\nОльга", true), {}, Encoding::Utf16BigEndian, {Maria, Olga}},
        // "К" is 1A 04: only the character 26 ends a UTF-16 text, not the byte.
        FileCase{"Utf16WithByte26",
                 utf16("Кот\nab\x1A"
                       "cd\n",
                       false),
                 {},
                 Encoding::Utf16,
                 {"\xCA\xEE\xF2", "ab"}},
        FileCase{"Utf16BeyondTheBasicPlane", utf16("a🐱\nb", false), {}, Encoding::Utf16, {"a?", "b"}},
        FileCase{"Utf16LoneSurrogate",
                 "\xFF\xFE"
                 "a\0"
                 "\0\xD8"
                 "b\0"
                 "\n\0"
                 "c\0"
                 "d"s,
                 {},
                 Encoding::Utf16,
                 {"a?b", "c?"},
                 2,
                 1},
        FileCase{"Utf16WithoutMark", withoutMark(utf16("Мария\r\nОльга\r\n", false)), Reason::Utf16WithoutMark},
        FileCase{"Utf16BigEndianWithoutMark", withoutMark(utf16("Maria\nOlga\n", true)), Reason::Utf16WithoutMark},
        FileCase{"NulBytes", "GIF89a\0\x01\0\x02\xFF\0\0\x10"s, Reason::NulBytes},
        FileCase{"NulInUtf16", utf16("ab\ncd", false) + "\0\0"s + "e", Reason::NulBytes},
        // One stray byte among Russian letters: the author wrote UTF-8.
        FileCase{"NearlyUtf8",
                 "Мурзик\nБарсик\xFF\nПушок\n",
                 {},
                 Encoding::Utf8,
                 {"\xCC\xF3\xF0\xE7\xE8\xEA", "\xC1\xE0\xF0\xF1\xE8\xEA?", "\xCF\xF3\xF8\xEE\xEA"},
                 1,
                 2},
        FileCase{"Utf8WithByteOrderMark",
                 "\xEF\xBB\xBF"
                 "Мария\r\nОльга",
                 {},
                 Encoding::Utf8,
                 {Maria, Olga}},
        FileCase{"Windows1251",
                 cp1251("Мария\r\nОльга\r\nЁжик «Ёлка» №1\r\n"),
                 {},
                 Encoding::Windows1251,
                 {Maria, Olga, cp1251("Ёжик «Ёлка» №1")}}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Real Russian text in Windows-1251 stays Windows-1251: the starter files and
// the translations of the tool's messages, each alone and all together.
TEST(ReadFile, Windows1251TextsStayWindows1251)
{
    TempFiles files;
    std::string all;
    for (const char* name :
         {"examples/names.txt", "examples/rules-offensive.txt", "examples/syllables-ru.txt", "po/ru.po"}) {
        const std::string utf8 = readAll(std::string(KLICHKOPLET_SOURCE_DIR) + "/" + name);
        ASSERT_FALSE(utf8.empty()) << name;
        const std::string bytes = cp1251(utf8);
        all += bytes;
        const gen::DecodedText read = gen::decodeText(bytes);
        EXPECT_EQ(read.facts.encoding, Encoding::Windows1251) << name;
        EXPECT_EQ(read.text, bytes) << name;
        EXPECT_EQ(gen::decodeText(utf8).text, bytes) << name;
    }
    EXPECT_GT(all.size(), 30000u);
    EXPECT_EQ(gen::decodeText(all).facts.encoding, Encoding::Windows1251);
}

// Real texts in the two encodings joined into one, either way round, keep
// every line; a file in one encoding alone has no line read the other way.
TEST(ReadFile, JoinedRealTextsKeepEveryLine)
{
    const std::string source = KLICHKOPLET_SOURCE_DIR;
    const std::string names = readAll(source + "/bench/data/given-names-25000.txt");  // Windows-1251
    ASSERT_FALSE(names.empty());
    const gen::DecodedText alone = gen::decodeText(names);
    EXPECT_EQ(alone.facts.encoding, Encoding::Windows1251);
    EXPECT_EQ(alone.facts.otherLines, 0u);
    for (const char* name : {"examples/names.txt", "examples/syllables-ru.txt", "po/ru.po"}) {
        const std::string utf8 = readAll(source + "/" + name);
        ASSERT_FALSE(utf8.empty()) << name;
        EXPECT_EQ(gen::decodeText(utf8).facts.otherLines, 0u) << name;
        const gen::DecodedText first = gen::decodeText(utf8 + names);
        EXPECT_EQ(first.text, cp1251(utf8) + names) << name;
        const gen::DecodedText second = gen::decodeText(names + "\xEF\xBB\xBF" + utf8);
        EXPECT_EQ(second.text, names + cp1251(utf8)) << name;
        EXPECT_EQ(second.facts.innerMarks, 1u) << name;
    }
}

// A file that is no text is refused from its start, without reading on; a
// NUL byte further in is found all the same, and UTF-16 with its mark is
// read whole.
int polls = 0;
void countPoll() { ++polls; }

TEST(ReadFile, NulBytesAreRefusedFromTheStart)
{
    TempFiles files;
    const std::string large(std::size_t{16} << 20, 'a');
    for (const auto& [name, bytes, refused, mostPolls] :
         {std::tuple{"NulFirst", "\0"s + large, true, 4}, std::tuple{"NulLater", large + "\0"s, true, 1000},
          std::tuple{"Utf16", utf16(std::string(100000, 'a'), false), false, 1000}}) {
        polls = 0;
        const std::string path = files.write(name, bytes);
        try {
            gen::readTextFile(path, gen::StopCheck(&countPoll));
            EXPECT_FALSE(refused) << name;
        } catch (const gen::TextRefused& e) {
            EXPECT_TRUE(refused) << name;
            EXPECT_EQ(e.reason(), Reason::NulBytes) << name;
            EXPECT_EQ(e.path(), path);
        }
        EXPECT_LE(polls, mostPolls) << name;
    }
}

// What each reader keeps of a file: its lines as they take them.
struct Reader {
    const char* name;
    // Whether the file at path holds the Windows-1251 word, as the reader sees it.
    bool (*holds)(const std::string& path, const std::string& word);
};

void PrintTo(const Reader& r, std::ostream* os) { *os << r.name; }

const Reader Readers[] = {
    {"Rules",
     [](const std::string& path, const std::string& word) {
         gen::RuleFiles rules;
         rules.add(path);
         return rules.matches("x" + word + "x");
     }},
    {"Pieces",
     [](const std::string& path, const std::string& word) {
         gen::PiecesFile pieces;
         pieces.load(path);
         for (std::uint32_t i = 0; i < pieces.count(); ++i)
             if (pieces.line(i) == word)
                 return true;
         return false;
     }},
    {"TakenNames",
     [](const std::string& path, const std::string& word) {
         gen::TakenNames names;
         names.load(path);
         return names.contains(word);
     }},
    {"Examples",
     [](const std::string& path, const std::string& word) {
         gen::LikeExamples examples;
         examples.addFile(path);
         for (std::size_t i = 0; i < examples.count(); ++i)
             if (examples[i] == word)
                 return true;
         return false;
     }},
};

class ComposedLetters : public testing::TestWithParam<Reader> {};

// "й", "ё" and "Ё" written as a letter and a combining mark (as some editors
// save them) read as the letters themselves, in UTF-8 and in UTF-16.
TEST_P(ComposedLetters, ReadTheSameAsTheComposedForm)
{
    const Reader& reader = GetParam();
    TempFiles files;
    const std::string words[] = {"\xE9\xEE\xE4", "\xB8\xEB\xEA\xE0", "\xA8\xE6"};  // йод, ёлка, Ёж
    const std::string composed = "йод\nёлка\nЁж\n";
    const std::string decomposed = "и\xCC\x86од\nе\xCC\x88лка\nЕ\xCC\x88ж\n";
    for (const auto& [form, text] : {std::pair{"NFC", composed}, std::pair{"NFD", decomposed},
                                     std::pair{"NFD UTF-16", utf16(decomposed, false)}}) {
        const std::string path = files.write("words.txt", text);
        for (const std::string& word : words)
            EXPECT_TRUE(reader.holds(path, word)) << form << ": " << word.size() << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ComposedLetters, testing::ValuesIn(Readers),
                         [](const testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

struct ControlCase {
    const char* name;
    std::string bytes;
    std::uint64_t line;
    unsigned char character;
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class ControlCharacters : public testing::TestWithParam<ControlCase> {};

// Pieces and examples make nicks, which never hold a control character: such
// a file is refused, naming the line. Rules and taken names only compare, and
// keep their lines as they are.
TEST_P(ControlCharacters, RefusePiecesAndExamplesNamingTheLine)
{
    const ControlCase& c = GetParam();
    TempFiles files;
    const std::string path = files.write("list.txt", c.bytes);
    const auto expectRefused = [&](auto load, const char* reader) {
        try {
            load();
            ADD_FAILURE() << reader << ": not refused";
        } catch (const gen::TextRefused& e) {
            EXPECT_EQ(e.reason(), Reason::ControlCharacter) << reader;
            EXPECT_EQ(e.line(), c.line) << reader;
            EXPECT_EQ(e.character(), c.character) << reader;
            EXPECT_EQ(e.path(), path) << reader;
        }
    };
    gen::PiecesFile pieces;
    expectRefused([&] { pieces.load(path); }, "pieces");
    EXPECT_FALSE(pieces.loaded());
    gen::LikeExamples examples;
    expectRefused([&] { examples.addFile(path); }, "examples");

    gen::RuleFiles rules;
    rules.add(path);
    EXPECT_NO_THROW(rules.matches("abc"));
    gen::TakenNames names;
    EXPECT_NO_THROW(names.load(path));
}

INSTANTIATE_TEST_SUITE_P(Table, ControlCharacters,
                         testing::Values(ControlCase{"Escape", "ab\n\x1B[31mcd\n", 2, 0x1B},
                                         ControlCase{"Bell", "ab\r\ncd\r\nef\x07\r\n", 3, 0x07},
                                         ControlCase{"Tab", "a\tb\ncd\n", 1, '\t'},
                                         ControlCase{"Delete", "ab\rcd\r\x7F\r", 3, 0x7F},
                                         ControlCase{"InUtf16", utf16("ab\ncd\x1B\n", true), 2, 0x1B}),
                         [](const testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

// The scan reads eight bytes at a time: every byte, at every place of a word
// and in the tail after the last whole word, among line ends and bytes on
// both sides of the control range.
TEST(ControlCharacters, EveryByteAtEveryPlace)
{
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<char>(b);
        const bool control = (b < 0x20 || b == 0x7F) && c != '\n' && c != '\r';
        for (std::size_t at = 0; at < 19; ++at) {
            std::string text = "ab\n \x7E\x80\r\n\xFFxyz\n !\n\r";
            text.resize(19, 'q');
            text[at] = c;
            bool refused = false;
            try {
                gen::refuseControlCharacters(text, "list.txt");
            } catch (const gen::TextRefused& e) {
                refused = true;
                EXPECT_EQ(e.character(), static_cast<unsigned char>(b));
            }
            EXPECT_EQ(refused, control) << "byte " << b << " at " << at;
        }
    }
}

}  // namespace
