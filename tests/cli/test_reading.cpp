// Rule and pieces files as editors on Linux and Windows write them, end to
// end through klichkoplet-cli.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/Harness.h"
#include "tests/cli/Model.h"

namespace {

using tooltest::Result;

// Splits output made with --raw, where each nick ends in CR LF. Text after the last CR LF is
// dropped, so a nick without its line end goes missing and the counts or comparisons made by the
// callers fail.
std::vector<std::string> splitNickFile(const std::string& bytes)
{
    std::vector<std::string> nicks;
    std::size_t from = 0;
    for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
        nicks.push_back(bytes.substr(from, at - from));
    return nicks;
}

// googletest builds a new fixture for each test, so every test gets a Folder object of its own,
// and file() gives back the path to hand to the tool.
class FileForms : public testing::Test {
protected:
    tooltest::Folder dir;
    std::string file(const char* name, const std::string& bytes) { return dir.file(std::string(name), bytes); }
};

// The same two rules in one combination of encoding and line end. The name also serves as the name
// of the file written.
struct RuleForm {
    const char* name;
    std::string bytes;
    std::string verbose;  // how --verbose says the file was read
};

// "ба" and "во" as rule lines.
const RuleForm RuleForms[] = {
    {"utf8-lf", "ба\nво\n", "2 lines, UTF-8, line ends LF, 0 characters without a Windows-1251 form"},
    {"cp1251-lf", "\xE1\xE0\n\xE2\xEE\n", "2 lines, Windows-1251, line ends LF, 0 characters"},
    {"utf8-crlf", "ба\r\nво\r\n", "2 lines, UTF-8, line ends CR LF, 0 characters"},
    {"cp1251-crlf", "\xE1\xE0\r\n\xE2\xEE\r\n", "2 lines, Windows-1251, line ends CR LF, 0 characters"},
};

// The encoding and line ends must make no difference to what is forbidden, only to the line that
// --verbose prints about the file.
TEST_F(FileForms, EveryFormOfARuleFileForbidsItsLines)
{
    for (const RuleForm& form : RuleForms) {
        const std::string rules = file(form.name, form.bytes);
        // "CV" makes nicks of the same shape as the two forbidden lines, and 2000 of them give
        // both many chances to turn up if the rules were not read.
        const Result r =
            tooltest::run({"--seed", "7", "--count", "2000", "--field", "CV", "--rules", rules, "--raw", "--verbose"});
        EXPECT_EQ(r.status, 0) << form.name << ": " << r.err;
        const std::vector<std::string> nicks = splitNickFile(r.out);
        EXPECT_EQ(nicks.size(), 2000u) << form.name;
        // --raw writes Windows-1251, so the forbidden nicks are compared as bytes of that
        // encoding: E1 E0 is "ба" and E2 EE is "во".
        for (const std::string& nick : nicks)
            ASSERT_FALSE(nick == "\xE1\xE0" || nick == "\xE2\xEE") << form.name;
        EXPECT_NE(r.err.find("rule file "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(form.verbose), std::string::npos) << form.name << ": " << r.err;
    }
}

TEST_F(FileForms, Utf8PiecesGiveCyrillicNicks)
{
    const std::string pieces = file("pieces.txt", "кот\nпёс\nwolf\n");
    const Result r = tooltest::run({"--seed", "5", "--count", "40", "--pieces", pieces, "--verbose"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The model repeats the tool's draws from the same seed, so the output can be compared byte
    // for byte. One generator serves all forty nicks, because each goes on where the last one
    // stopped.
    model::Lcg g{5};
    std::string expected;
    // The pieces stand in the order of the file, as a draw picks them by index. The 2 is the
    // number of pieces per nick the tool uses when --per-nick is not given.
    for (int i = 0; i < 40; ++i)
        expected += model::utf8(model::pieceNick(g, {"\xEA\xEE\xF2", "\xEF\xB8\xF1", "wolf"}, 2)) + "\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_NE(r.err.find("pieces file "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("3 lines, UTF-8, line ends LF, 0 characters without a Windows-1251 form"), std::string::npos)
        << r.err;
}

TEST_F(FileForms, VerboseCountsTheCharactersWithoutAWindows1251Form)
{
    // The cat is one character, though it takes four bytes in UTF-8, and must count as 1. The byte
    // order mark has no Windows-1251 form either, but is reported apart and not counted.
    const std::string pieces = file("pieces.txt",
                                    "\xEF\xBB\xBF"
                                    "кот🐱\r\nпёс\r\n");
    const Result r = tooltest::run({"--count", "1", "--pieces", pieces, "--verbose"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("2 lines, UTF-8 with byte order mark, line ends CR LF, 1 character without "
                         "a Windows-1251 form (read as \"?\")"),
              std::string::npos)
        << r.err;
}

// Turns UTF-8 into UTF-16 with a byte order mark in front, to build test files. The input must be
// well-formed: the lengths are taken from the lead bytes and nothing is checked.
std::string utf16(const std::string& utf8, bool bigEndian)
{
    std::u16string units;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        // The lead byte tells how many bytes follow: none below 0x80, three from 0xF0, two from
        // 0xE0, else one.
        const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        // The longer the sequence, the fewer bits of the character its lead byte holds: the mask
        // is 0x1F, 0x0F or 0x07 for one, two or three further bytes.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        // Each further byte adds six bits. For "к", bytes D0 BA, the lead leaves 0x10, and 0x10 <<
        // 6 | 0x3A is U+043A.
        for (int i = 1; i <= extra; ++i)
            c = (c << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        at += static_cast<std::size_t>(extra) + 1;
        // Characters beyond U+FFFF need a surrogate pair. For U+1F431 the rest is 0xF431: its
        // upper part 0x3D gives D83D and its low ten bits 0x31 give DC31.
        if (c >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    // Both are the mark U+FEFF, written in the byte order that the units below use.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // "к", 0x043A, comes out as 04 3A in big-endian order and as 3A 04 in little-endian order.
    for (const char16_t u : units) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

// The bytes of one pieces file, the pieces the tool should see in it and what it should say about
// it. An empty list of pieces also marks the file as refused, which changes the expected status
// and output.
struct PiecesForm {
    const char* name;
    std::string bytes;
    std::vector<std::string> pieces;  // Windows-1251; none when the file is refused
    std::string english;              // on standard error; "" for nothing
    std::string russian;
};

void PrintTo(const PiecesForm& f, std::ostream* os) { *os << f.name; }

// The three pieces as the generator holds them, one byte per letter, to compare with output made
// with --raw.
const std::string Cat = "\xEA\xEE\xF2";        // кот
const std::string Dog = "\xEF\xB8\xF1";        // пёс
const std::string Mouse = "\xEC\xFB\xF8\xFC";  // мышь

class PiecesForms : public testing::TestWithParam<PiecesForm> {};

// Each form of a pieces file through the tool: the nicks it makes and what
// it says, in English and in Russian.
TEST_P(PiecesForms, MakeTheNicksTheirAuthorsMeant)
{
    const PiecesForm& form = GetParam();
    tooltest::Folder folder;
    const std::string pieces = folder.file("pieces.txt", form.bytes);
    // Both languages run with the same seed, so a nick that depended on the language of the
    // messages would show up as a difference.
    for (const bool russian : {false, true}) {
        const Result r = tooltest::runWithLanguage({"--seed", "5", "--count", "30", "--pieces", pieces, "--raw"},
                                                   {{"LANG", russian ? "ru_RU.UTF-8" : "C.UTF-8"}});
        const std::string& said = russian ? form.russian : form.english;
        // A form without an expected text must leave standard error empty. Otherwise a part is
        // enough, as the message also holds the path of the temporary folder.
        if (said.empty())
            EXPECT_EQ(r.err, "") << form.name;
        else
            EXPECT_NE(r.err.find(said), std::string::npos) << form.name << ": " << r.err;
        // A refused file must give no nicks at all, not even those of the lines before the fault.
        // The continue goes on to the other language.
        if (form.pieces.empty()) {
            EXPECT_EQ(r.status, 1) << form.name;
            EXPECT_EQ(r.out, "") << form.name;
            continue;
        }
        EXPECT_EQ(r.status, 0) << form.name << ": " << r.err;
        // Made anew for each language, since each run of the tool starts again from seed 5.
        model::Lcg g{5};
        std::vector<std::string> expected;
        for (int i = 0; i < 30; ++i)
            expected.push_back(model::pieceNick(g, form.pieces, 2));
        EXPECT_EQ(splitNickFile(r.out), expected) << form.name;
    }
}

// Utf16WithoutMark cuts off the two bytes of the mark with substr(2). BinaryFile passes its
// length, 12, or the string would end at the first NUL; its literal is split because the E of
// "ELF" would be read as another digit of \x7F. Utf16BigEndian has no line end after the last
// piece, which must count all the same. The ill-formed byte in NearlyUtf8 becomes a "?" in its
// piece, while the escape character in ControlCharacter, 0x1B or byte 27, has the file refused.
INSTANTIATE_TEST_SUITE_P(
    Table, PiecesForms,
    testing::Values(
        PiecesForm{"Utf16LittleEndian", utf16("кот\r\nпёс\r\nмышь\r\n", false), {Cat, Dog, Mouse}, "", ""},
        PiecesForm{"Utf16BigEndian", utf16("кот\nпёс\nмышь", true), {Cat, Dog, Mouse}, "", ""},
        PiecesForm{"Utf16WithoutMark",
                   utf16("кот\r\nпёс\r\nмышь\r\n", false).substr(2),
                   {},
                   "pieces.txt is UTF-16 without a byte order mark; save it as UTF-8, or as UTF-16 with the mark.",
                   "pieces.txt записан в UTF-16 без метки порядка байтов"},
        PiecesForm{"BinaryFile",
                   std::string("\x7F"
                               "ELF\x02\x01\x01\0\0\0\0\0",
                               12),
                   {},
                   "pieces.txt holds NUL bytes, so it is no text file; name a text file.",
                   "pieces.txt: в файле есть нулевые байты"},
        PiecesForm{"NearlyUtf8",
                   "кот\nпёс\xFF\nмышь\n",
                   {Cat, Dog + "?", Mouse},
                   "pieces.txt: read as UTF-8, but for 1 sequence of bytes that is not UTF-8 and was read as "
                   "\"?\"; the first is on line 2.",
                   "pieces.txt: прочитан как UTF-8, кроме 1 последовательности байтов не в UTF-8"},
        PiecesForm{"Windows1251", Cat + "\r\n" + Dog + "\r\n" + Mouse + "\r\n", {Cat, Dog, Mouse}, "", ""},
        // Files joined with cat: a byte order mark inside is dropped as the
        // leading one is, and lines of either encoding keep their letters.
        PiecesForm{"JoinedWithByteOrderMarks",
                   "\xEF\xBB\xBF"
                   "кот\n\xEF\xBB\xBFпёс\n\xEF\xBB\xBFмышь\n",
                   {Cat, Dog, Mouse},
                   "",
                   ""},
        PiecesForm{"Utf8JoinedWithWindows1251",
                   "кот\nпёс\n" + Mouse + "\r\n",
                   {Cat, Dog, Mouse},
                   "pieces.txt: read as UTF-8, but 1 line is Windows-1251 and was read as such; it is line 3.",
                   "pieces.txt: прочитан как UTF-8, но 1 строка в Windows-1251 и прочитана так; первая такая — строка "
                   "3."},
        PiecesForm{"Utf8WithByteOrderMark",
                   "\xEF\xBB\xBF"
                   "кот\nпёс\nмышь\n",
                   {Cat, Dog, Mouse},
                   "",
                   ""},
        PiecesForm{"ControlCharacter",
                   "кот\nп\x1B[1mёс\nмышь\n",
                   {},
                   "pieces.txt, line 2: a control character (byte 27), which a nick cannot hold; remove it "
                   "from the file.",
                   "pieces.txt, строка 2: управляющий символ (байт 27)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileForms, VerboseSaysHowAFileWasReadInRussian)
{
    // The last four bytes of the second line are one character beyond U+FFFF, which the helper
    // writes as a surrogate pair. The tool must count it as 1 character, not as two units.
    const std::string pieces = file("pieces.txt", utf16("кот\r\nпёс\xF0\x9F\x90\xB1\r\n", false));
    const Result r =
        tooltest::runWithLanguage({"--count", "1", "--pieces", pieces, "--verbose"}, {{"LANG", "ru_RU.UTF-8"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("файл кусочков "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(": 2 строки, UTF-16LE с меткой порядка байтов, концы строк CR LF, 1 символ без формы в "
                         "Windows-1251 (прочитаны как «?»)"),
              std::string::npos)
        << r.err;
}

// Two rule files, or two files of taken names, that each start with a byte
// order mark, joined into one: every line of the second holds as well.
TEST_F(FileForms, JoinedFilesKeepTheirSecondFirstLine)
{
    // The second mark stands right before "во". Were it kept as part of the line, the line would
    // no longer equal the nick and "во" would slip through.
    const std::string joined = file("joined.txt", "\xEF\xBB\xBFба\n\xEF\xBB\xBFво\n");
    // Rules and taken names are given by different options, and the same file must forbid both
    // lines through either.
    for (const char* option : {"--rules", "--exclude"}) {
        const Result r = tooltest::run({"--seed", "3", "--count", "500", "--field", "CV", option, joined, "--raw"});
        EXPECT_EQ(r.status, 0) << option << ": " << r.err;
        for (const std::string& nick : splitNickFile(r.out))
            ASSERT_FALSE(nick == "\xE1\xE0" || nick == "\xE2\xEE") << option;
    }
    // The leading mark is told as part of the encoding, so only the one inside the text is counted
    // as dropped.
    const Result r = tooltest::run({"--count", "5", "--field", "CV", "--rules", joined, "--verbose"});
    EXPECT_NE(r.err.find("UTF-8 with byte order mark, line ends LF, 0 characters without a Windows-1251 form, 1 byte "
                         "order mark inside the text dropped"),
              std::string::npos)
        << r.err;
}

// Examples and taken names with a byte that is no UTF-8 are noted as pieces
// and rules are, naming the file and the line.
TEST_F(FileForms, IllFormedExamplesAndTakenNamesAreNoted)
{
    const std::string examples = file("examples.txt", "анна\nборис\nвера\xFF\nглеб\n");
    const std::string taken = file("taken.txt", "ба\nво\xFF\n");
    // Ill-formed bytes are noted but do not stop the run: the status stays 0 and both notes come
    // from the one run.
    const Result r = tooltest::run({"--count", "3", "--like", examples, "--exclude", taken});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* said :
         {"examples.txt: read as UTF-8, but for 1 sequence of bytes that is not UTF-8 and was read as \"?\"; the "
          "first is on line 3.",
          "taken.txt: read as UTF-8, but for 1 sequence of bytes that is not UTF-8 and was read as \"?\"; the first "
          "is on line 2."})
        EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
}

// A rule file is read at the run's first test, after the checks of the other
// files: its refusal names it all the same.
TEST_F(FileForms, ARefusedRuleFileIsNamed)
{
    // The length 6 keeps the NUL inside the string; built from the literal alone it would end
    // after "ab".
    const std::string rules = file("rules.txt", std::string("ab\0cd\n", 6));
    const Result r = tooltest::run({"--count", "3", "--field", "cv", "--rules", rules});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("rules.txt holds NUL bytes, so it is no text file; name a text file."), std::string::npos)
        << r.err;
}

}  // namespace
