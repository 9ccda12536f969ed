#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generation/AppError.h"
#include "generation/StopCheck.h"

// Reading the rule and pieces files: their line structure, their encoding,
// and the messages of the errors met while opening them.
namespace gen {

inline constexpr char TextEnd = '\x1A';  // byte 26 ends the text

// A scan over a file's bytes asks its stop check once per stretch of this
// many bytes: well under a millisecond of work.
inline constexpr std::size_t StopStretch = std::size_t{1} << 20;

// The part of a file's bytes that counts as text: everything before the
// first byte 26.
std::string_view textOf(std::string_view bytes);
// The same, asking `stop` between stretches of a large text.
std::string_view textOf(std::string_view bytes, StopCheck& stop);

// Reads the lines of a text one by one. A line ends at CR LF, at a lone CR or
// at a lone LF. A break at the very end opens no further line. Reading past
// the end gives empty lines.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : rest_(textOf(bytes)) {}
    // Over a text already cut at byte 26 (a DecodedText's), which need not be
    // searched for it again.
    static LineReader ofText(std::string_view text)
    {
        LineReader reader;
        reader.rest_ = text;
        return reader;
    }

    bool atEnd() const { return rest_.empty(); }
    std::string_view next();

private:
    LineReader() = default;
    std::string_view rest_;
};

enum class Encoding {
    Ascii,           // no byte above 127: reads the same either way
    Windows1251,     // taken as it is
    Utf8,            // converted to Windows-1251
    Utf16,           // little endian, with its byte order mark; converted
    Utf16BigEndian,  // the same, big endian
};

// How a file was read, for reports.
struct TextFacts {
    Encoding encoding = Encoding::Ascii;
    bool byteOrderMark = false;
    std::uint64_t lines = 0;
    std::uint64_t crlf = 0;  // line ends of each kind
    std::uint64_t lf = 0;
    std::uint64_t cr = 0;
    std::uint64_t unmapped = 0;            // characters read as "?": without a Windows-1251 form, or ill-formed
    std::uint64_t illFormed = 0;           // of those, ill-formed sequences
    std::uint64_t firstIllFormedLine = 0;  // counted from 1; 0 when none
    std::uint64_t innerMarks = 0;          // byte order marks after the start (of joined files), dropped
    // Lines read otherwise than the file: as Windows-1251 in a UTF-8 file, or
    // as UTF-8 in a Windows-1251 one, and the first of them.
    std::uint64_t otherLines = 0;
    std::uint64_t firstOtherLine = 0;  // counted from 1; 0 when none
};

// A file that is not text the program can read, refused whole: UTF-16
// without its byte order mark, NUL bytes, or (in pieces and examples) a
// control character, which a nick must not hold. Its message, for the window
// and the page, is Russian and names the file; the tool words it from the
// reason.
class TextRefused : public AppError {
public:
    enum class Reason { Utf16WithoutMark, NulBytes, ControlCharacter };

    explicit TextRefused(Reason reason, std::string path = {}, std::uint64_t line = 0, char character = 0);

    Reason reason() const { return reason_; }
    // Where a control character stands, and which.
    std::uint64_t line() const { return line_; }
    unsigned char character() const { return character_; }
    // The same refusal of the file at path.
    TextRefused of(std::string path) const { return TextRefused(reason_, std::move(path), line_, character_); }

private:
    Reason reason_;
    std::uint64_t line_;
    unsigned char character_;
};

// Refuses a text whose lines hold a control character (below 32, or 127):
// throws TextRefused naming the file at path and the first such line.
void refuseControlCharacters(std::string_view text, const std::string& path, StopCheck stop = {});

// A file's text as the program reads it: Windows-1251 bytes up to the first
// byte 26, the UTF-8 byte order mark dropped.
struct DecodedText {
    std::string text;
    TextFacts facts;
    // Where in text a "?" stands for a character that Windows-1251 lacks, in
    // increasing order.
    std::vector<std::uint32_t> standIns;

    // Whether a line (a view into text) holds such a stand-in. A rule line
    // that does can never occur in a nick.
    bool lossy(std::string_view line) const;
};

// The text of a file's bytes. It is UTF-16 when it starts with that byte
// order mark (either way round); UTF-8 when it starts with the UTF-8 one, or
// when its sequences of bytes above 127 are more often well-formed UTF-8
// than not; ASCII when it has no byte above 127; otherwise its bytes are
// Windows-1251. A line whose own sequences say clearly otherwise (two more
// of one kind than of the other) is read the other way: files in the two
// encodings joined into one keep every line. A byte order mark anywhere is
// dropped. Converts in place: the bytes' memory becomes the text's. Letters
// written as a letter and a combining mark are composed first, as text
// typed by the user is. Each ill-formed sequence (in UTF-8 the longest start
// of a well-formed character, or one byte) becomes one "?", as a character
// Windows-1251 lacks does. Gives the facts of the text's lines too. Throws
// TextRefused, without a path, for NUL bytes anywhere in the file (UTF-16
// without its mark among them). Asks `stop` between stretches of the text.
DecodedText decodeText(std::string bytes, StopCheck stop = {});

// How much of a file's start tells a text from a file of another kind.
inline constexpr std::size_t StartBytes = std::size_t{1} << 16;

// Throws TextRefused, without a path, when the bytes hold a NUL byte and do
// not start with a UTF-16 byte order mark.
void refuseNulBytes(std::string_view bytes);

// The one way to read a list of lines from a file: opens the file at path as
// the rule and pieces files are opened, reads and decodes it, and closes it.
// Go through the lines with LineReader::ofText(result.text). Throws AppError
// (TextRefused for a file that is no text), and whatever `stop` throws.
DecodedText readTextFile(const std::string& path, StopCheck stop = {});

// The facts of the line ends of a text already cut at byte 26.
void countLineEnds(std::string_view text, TextFacts& facts, StopCheck stop = {});

// Names for reports: "UTF-8", "CR LF", "LF and CR LF", ...
std::string_view encodingName(Encoding encoding);
std::string lineEndsName(const TextFacts& facts);

// The message shown for an error number met while opening or reading a
// file. folderMissing tells whether a folder of the path does not exist,
// which turns a missing file into an invalid file name.
std::string ioErrorMessage(int errnum, bool folderMissing);

// Throws the AppError for an error number met with the given path; for a
// missing file it looks whether the path's folder exists.
[[noreturn]] void throwIoError(int errnum, const std::string& path);

// Inside a catch block: rethrows an AppError as it is (a refused text that
// names no file gets path), and turns running out of memory while taking in
// the file at path into its I/O error.
[[noreturn]] void rethrowAsIoError(const std::string& path);

// Opens the file as reading it would, and closes it again. Throws the
// AppError that reading it would throw on opening.
void checkReadable(const std::string& path);

// What tells one state of a file from another without reading it.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;

    bool operator==(const FileStamp&) const = default;
};

// Reads a regular file's bytes and gives the stamp it had when it was opened,
// so that a change made while reading shows as a different stamp afterwards.
// Anything but a regular file (a folder, a pipe, a device) is refused as
// access denied, and a file with NUL bytes in its first StartBytes as
// decodeText refuses it, before the rest is read. Throws AppError. Asks
// `stop` between blocks.
FileStamp readFileBytes(const std::string& path, std::string& bytes, StopCheck stop = {});

// The stamp of the file at path now, or the error number of looking.
int stampNow(const std::string& path, FileStamp& stamp, bool& regular);

}  // namespace gen
