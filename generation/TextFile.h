#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reading the rule and pieces files: their line structure, the messages of
// the errors met while opening them, and a copy of a file's bytes kept in
// memory between uses.
namespace gen {

inline constexpr char TextEnd = '\x1A';  // byte 26 ends the text

// The part of a file's bytes that counts as text: everything before the
// first byte 26.
std::string_view textOf(std::string_view bytes);

// Reads the lines of a text one by one. A line runs up to the next CR; an LF
// right after that CR belongs to the break, any other LF is an ordinary byte.
// A break at the very end opens no further line. Reading past the end gives
// empty lines.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : rest_(textOf(bytes)) {}

    bool atEnd() const { return rest_.empty(); }
    std::string_view next();

private:
    std::string_view rest_;
};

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

// A file's bytes kept in memory with the stamp they were read under. The file
// is open only while it is read; each refresh looks at the path once (one
// stat) and reads it again only when its stamp has changed, or when it was
// changed so recently that a later change could keep the same stamp.
class CachedFile {
public:
    // Returns true when the bytes were read anew. Throws AppError when the
    // file cannot be read; nothing is kept then.
    bool refresh(const std::string& path);
    // Reads the file whatever its stamp says. Anything but a regular file (a
    // folder, a pipe, a device) is refused as access denied.
    void reload(const std::string& path);
    void drop();

    bool valid() const { return valid_; }
    const std::string& bytes() const { return bytes_; }

private:
    void read(const std::string& path);

    std::string bytes_;
    FileStamp stamp_;
    bool valid_ = false;
    bool recent_ = false;  // changed within the clock tick it was read in
};

}  // namespace gen
