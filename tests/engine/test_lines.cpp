/*
 * Checks how raw file bytes become lines and how system error numbers become messages. The line
 * cases pass their bytes through gen::decodeText, then read the decoded text line by line and
 * compare the result both with the expected lines and with the count the decoder reports. Two
 * further tests drive the reader directly, once past its end and once over a very long line. The
 * error cases form a separate table that maps an errno value and a missing-folder flag to the
 * expected text.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "generation/Messages.h"
#include "generation/TextFile.h"

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// The end is tested before each read, since next() past the end keeps returning empty lines and
// can't signal it. Each line is copied into a string, so the result may outlive the bytes passed
// in.
Lines readAll(std::string_view bytes)
{
    Lines lines;
    for (gen::LineReader reader(bytes); !reader.atEnd();)
        lines.emplace_back(reader.next());
    return lines;
}

struct LineCase {
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only letters, digits and underscores.
    const char* name;
    // Built from a plain literal, this would end at the first zero byte.
    std::string bytes;
    Lines lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineReading : public testing::TestWithParam<LineCase> {};

TEST_P(LineReading, SplitsTheTextIntoLines)
{
    const gen::DecodedText decoded = gen::decodeText(GetParam().bytes);
    EXPECT_EQ(readAll(decoded.text), GetParam().lines);
    EXPECT_EQ(decoded.facts.lines, GetParam().lines.size()) << "the count agrees with the reading";
}

// A break closes a line rather than opening one, so "\n" gives one empty line and "ab\r\n" gives
// one line. CR, LF and CR LF each count as one break: in "ab\r\r\ncd" the first CR ends "ab", the
// CR LF ends an empty line, and "cd" follows. Byte 1A ends the text wherever it stands. Literals
// are split after some hex escapes because a following a or b would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(Cases, LineReading,
                         testing::Values(LineCase{"Empty", "", {}}, LineCase{"LastLineWithoutBreak", "ab", {"ab"}},
                                         LineCase{"CrLf", "ab\r\ncd\r\n", {"ab", "cd"}},
                                         LineCase{"LoneCr", "ab\rcd", {"ab", "cd"}},
                                         LineCase{"CrCrLfAddsAnEmptyLine", "ab\r\r\ncd", {"ab", "", "cd"}},
                                         LineCase{"LfAlone", "ab\ncd\n", {"ab", "cd"}},
                                         LineCase{"LfAloneWithoutLastBreak", "ab\ncd", {"ab", "cd"}},
                                         LineCase{"LfCrIsTwoBreaks", "ab\n\rcd", {"ab", "", "cd"}},
                                         LineCase{"CrLfLfAddsAnEmptyLine", "ab\r\n\ncd", {"ab", "", "cd"}},
                                         LineCase{"OnlyAnLf", "\n", {""}},
                                         LineCase{"MixedBreaks", "a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}},
                                         LineCase{"ByteOrderMarkIsSkipped",
                                                  "\xEF\xBB\xBF"
                                                  "ab\ncd",
                                                  {"ab", "cd"}},
                                         LineCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}},
                                         LineCase{"EndMarkAfterByteOrderMark",
                                                  "\xEF\xBB\xBF\x1A"
                                                  "ab\n",
                                                  {}},
                                         LineCase{"EndMarkSplittingAnLfBreak", "ab\n\x1A\ncd", {"ab"}},
                                         LineCase{"OnlyABreak", "\r\n", {""}}, LineCase{"OnlyACr", "\r", {""}},
                                         LineCase{"TwoBreaksEncloseAnEmptyLine", "ab\r\n\r\ncd", {"ab", "", "cd"}},
                                         LineCase{"EndMarkInsideALine",
                                                  "a\x1A"
                                                  "b\r\ncd",
                                                  {"a"}},
                                         LineCase{"EndMarkBetweenLines", "ab\r\n\x1A\r\ncd\r\n", {"ab"}},
                                         LineCase{"EndMarkSplittingABreak", "ab\r\x1A\ncd", {"ab"}},
                                         LineCase{"EndMarkFirst",
                                                  "\x1A"
                                                  "ab",
                                                  {}},
                                         LineCase{"TabsInsideLines", "a\tb\tc\r\n\t\r\n", {"a\tb\tc", "\t"}},
                                         LineCase{"HighBytesAsTheyAre", "\x98\xFF\xC0\r\n", {"\x98\xFF\xC0"}},
                                         // The UTF-8 byte order mark, even in Windows-1251: files joined.
                                         LineCase{"ByteOrderMarkDropped", "\x98\xFF\xEF\xBB\xBF\r\n", {"\x98\xFF"}},
                                         LineCase{"BlanksAreKept", " a \t\r\n", {" a \t"}}),
                         [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(LineReadingPastTheEnd, GivesEmptyLinesWithoutEnd)
{
    gen::LineReader reader("ab\r\n");
    EXPECT_EQ(reader.next(), "ab");
    // Repeated to show that reading past the end leaves the reader at its end.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(reader.atEnd());
        EXPECT_EQ(reader.next(), "");
    }
}

TEST(LineReadingLongLines, HaveNoLengthLimit)
{
    const std::string longLine(100000, 'x');
    // The parentheses around Lines keep the macro from taking the comma inside the braces as an
    // argument separator.
    EXPECT_EQ(readAll(longLine + "\r\nb"), (Lines{longLine, "b"}));
}

struct ErrorCase {
    const char* name;
    int errnum;
    bool folderMissing;
    // Only a view, so the text must outlive the tests, as a string literal does.
    std::string_view message;
};

class IoErrorMessage : public testing::TestWithParam<ErrorCase> {};

TEST_P(IoErrorMessage, NamesTheFailure)
{
    EXPECT_EQ(gen::ioErrorMessage(GetParam().errnum, GetParam().folderMissing), GetParam().message);
}

// The missing-folder flag changes the message for ENOENT, while EACCES with the flag set still
// reports denied access. Errors without a text of their own show their number; the expected 36 for
// ENAMETOOLONG is the Linux value, and other systems number it differently.
INSTANTIATE_TEST_SUITE_P(Table, IoErrorMessage,
                         testing::Values(ErrorCase{"MissingFile", ENOENT, false, gen::msg::FileNotFound},
                                         ErrorCase{"MissingFolder", ENOENT, true, gen::msg::InvalidFilename},
                                         ErrorCase{"FileUsedAsFolder", ENOTDIR, false, gen::msg::InvalidFilename},
                                         ErrorCase{"TooManyForTheProcess", EMFILE, false, gen::msg::TooManyOpenFiles},
                                         ErrorCase{"TooManyForTheSystem", ENFILE, false, gen::msg::TooManyOpenFiles},
                                         ErrorCase{"AccessDenied", EACCES, false, gen::msg::FileAccessDenied},
                                         ErrorCase{"NotPermitted", EPERM, false, gen::msg::FileAccessDenied},
                                         ErrorCase{"FolderFlagOnlyForMissingFiles", EACCES, true,
                                                   gen::msg::FileAccessDenied},
                                         ErrorCase{"OtherWithItsNumber", EIO, false, "I/O error 5"},
                                         ErrorCase{"NameTooLong", ENAMETOOLONG, false, "I/O error 36"},
                                         ErrorCase{"Busy", EBUSY, false, "I/O error 16"}),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
