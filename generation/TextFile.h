#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    Ascii,        // no byte above 127: reads the same either way
    Windows1251,  // taken as it is
    Utf8,         // converted to Windows-1251
};

// How a file was read, for reports.
struct TextFacts {
    Encoding encoding = Encoding::Ascii;
    bool byteOrderMark = false;
    std::uint64_t lines = 0;
    std::uint64_t crlf = 0;  // line ends of each kind
    std::uint64_t lf = 0;
    std::uint64_t cr = 0;
    std::uint64_t unmapped = 0;  // characters without a Windows-1251 form
};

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

// The text of a file's bytes. It is UTF-8 when it starts with the byte order
// mark, or when it is valid UTF-8 up to its end and holds a byte above 127;
// otherwise its bytes are Windows-1251. Converts in place: the bytes' memory
// becomes the text's. Gives the facts of the text's lines too. With the byte
// order mark, each ill-formed sequence (the longest start of a well-formed
// character, or one byte) becomes one "?", as a character Windows-1251 lacks
// does. Asks `stop` between stretches of the text.
DecodedText decodeText(std::string bytes, StopCheck stop = {});

// The one way to read a list of lines from a file: opens the file at path as
// the rule and pieces files are opened, reads and decodes it, and closes it.
// Go through the lines with LineReader::ofText(result.text). Throws AppError,
// and whatever `stop` throws.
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

// Inside a catch block: rethrows an AppError as it is, and turns running out
// of memory while taking in the file at path into its I/O error.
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
// access denied. Throws AppError. Asks `stop` between blocks.
FileStamp readFileBytes(const std::string& path, std::string& bytes, StopCheck stop = {});

// The stamp of the file at path now, or the error number of looking.
int stampNow(const std::string& path, FileStamp& stamp, bool& regular);

}  // namespace gen
