/*
 * Reads files through POSIX calls, cuts bytes into text and lines, and turns failures into
 * AppError messages. readTextFile runs the whole path: openRegular checks and opens, readFileBytes
 * collects the bytes, decodeText converts them, and the catch blocks give a refusal its path and a
 * memory shortage its I/O error. Error numbers leave through throwIoError, which words them with
 * ioErrorMessage. Stamps taken while reading and by stampNow both come from stampOf, so they can
 * be compared.
 */
#include "generation/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "generation/AppError.h"
#include "generation/Messages.h"

namespace gen {
namespace {

// Offsets into a file's bytes are kept in 32 bits; a larger file is refused.
constexpr std::uint64_t MaxFileBytes = std::numeric_limits<std::uint32_t>::max();

// Tells whether the folder part of path is absent or is no folder: for "/a/b/" it looks at "/a". A
// failure such as EACCES proves nothing about existence and gives false.
bool folderOfPathMissing(const std::string& path)
{
    std::string folder = path;
    // A trailing slash would make the path its own folder; the size test keeps "/" itself.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return false;  // relative to the current folder, which exists
    // For "/x" the slash is at 0, and cutting there would leave an empty path instead of the root.
    folder.resize(slash == 0 ? 1 : slash);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return !S_ISDIR(st.st_mode);
}

std::int64_t nanoseconds(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

FileStamp stampOf(const struct stat& st)
{
    FileStamp s;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.mtimeNs = nanoseconds(st.st_mtim);
    s.ctimeNs = nanoseconds(st.st_ctim);
    return s;
}

// Closes the descriptor however the reading ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The source is left with -1, so its destructor closes nothing and the descriptor is closed
    // once.
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Opens a regular file for reading and gives its state in st.
Descriptor openRegular(const std::string& path, struct stat& st)
{
    // Anything but a regular file is refused before it is opened (opening a
    // device can have effects of its own), and once more after opening, in
    // case the path changed in between. O_NONBLOCK keeps the open of a pipe
    // from waiting for a writer.
    if (::stat(path.c_str(), &st) != 0)
        throwIoError(errno, path);
    if (!S_ISREG(st.st_mode))
        throwIoError(EACCES, path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throwIoError(errno, path);
    // Owned from here on, so the throws below close it; their errno is passed by value before
    // unwinding can change it.
    Descriptor file(fd);
    if (::fstat(fd, &st) != 0)
        throwIoError(errno, path);
    if (!S_ISREG(st.st_mode))
        throwIoError(EACCES, path);
    if (static_cast<std::uint64_t>(st.st_size) > MaxFileBytes)
        throwIoError(EFBIG, path);
    return file;
}

}  // namespace

FileStamp readFileBytes(const std::string& path, std::string& bytes, StopCheck stop)
{
    struct stat st {};
    const Descriptor file = openRegular(path, st);
    const int fd = file.get();

    bytes.clear();
    try {
        // Only a forecast from the size at opening: the file may grow meanwhile, which is why the
        // limit is tested again for each block.
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            stop();
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0)
                break;
            if (n < 0) {
                // An interrupted read took nothing; the retry passes through stop() first.
                if (errno == EINTR)
                    continue;
                throwIoError(errno, path);
            }
            if (bytes.size() + static_cast<std::size_t>(n) > MaxFileBytes)
                throwIoError(EFBIG, path);
            // True until the block that reaches StartBytes, so the start is tested once: after
            // reads of 40000 and 40000 bytes the second triggers it. A shorter file is left to
            // decodeText, which searches all of it.
            const bool startIn = bytes.size() < StartBytes;
            bytes.append(buffer, static_cast<std::size_t>(n));
            // A file of another kind shows from its start: no need to read it all.
            if (startIn && bytes.size() >= StartBytes)
                refuseNulBytes(std::string_view(bytes).substr(0, StartBytes));
        }
    } catch (const std::bad_alloc&) {
        // Assigning an empty string gives the memory back, where clear() could keep it, before the
        // error message needs some.
        bytes = std::string();
        throwIoError(ENOMEM, path);
    }
    return stampOf(st);
}

std::string_view textOf(std::string_view bytes) { return bytes.substr(0, bytes.find(TextEnd)); }

// The mark is a single byte, so it cannot straddle two stretches and each can be searched alone.
std::string_view textOf(std::string_view bytes, StopCheck& stop)
{
    for (std::size_t from = 0; from < bytes.size(); from += StopStretch) {
        stop();
        const std::size_t at = bytes.substr(from, StopStretch).find(TextEnd);
        if (at != std::string_view::npos)
            return bytes.substr(0, from + at);
    }
    return bytes;
}

std::string_view LineReader::next()
{
    const char* const begin = rest_.data();
    const char* const end = begin + rest_.size();
    const char* p = begin;
    while (p != end && *p != '\r' && *p != '\n')
        ++p;
    const std::string_view line(begin, static_cast<std::size_t>(p - begin));
    // CR LF is skipped as one break: "a\r\nb" gives "a" and leaves "b". The test against end comes
    // before p[1] is read, as a CR may be the last byte.
    if (p != end)
        p += *p == '\r' && p + 1 != end && p[1] == '\n' ? 2 : 1;
    rest_ = std::string_view(p, static_cast<std::size_t>(end - p));
    return line;
}

std::string ioErrorMessage(int errnum, bool folderMissing)
{
    switch (errnum) {
    case ENOENT: return std::string(folderMissing ? msg::InvalidFilename : msg::FileNotFound);
    case ENOTDIR: return std::string(msg::InvalidFilename);
    case EMFILE:
    case ENFILE: return std::string(msg::TooManyOpenFiles);
    case EACCES:
    case EPERM: return std::string(msg::FileAccessDenied);
    default: {
        std::string text(msg::IoErrorFormat);
        // The format must contain "%d": without it find gives npos and replace throws
        // out_of_range.
        text.replace(text.find("%d"), 2, std::to_string(errnum));
        return text;
    }
    }
}

void throwIoError(int errnum, const std::string& path)
{
    // The folder is looked up for ENOENT alone. That lookup may overwrite errno, but errnum is a
    // copy.
    const bool folderMissing = errnum == ENOENT && folderOfPathMissing(path);
    throw AppError(ioErrorMessage(errnum, folderMissing), path, errnum);
}

// Throws the current exception again to sort it by type, so it must be called while one is being
// handled; otherwise the bare throw ends the program. Types not caught here, such as what a stop
// check throws, pass through unchanged.
void rethrowAsIoError(const std::string& path)
{
    try {
        throw;
    } catch (const TextRefused& e) {
        if (e.path().empty())
            throw e.of(path);  // refused while its path was not at hand
        throw;
    } catch (const std::bad_alloc&) {
        throwIoError(ENOMEM, path);
    }
}

void checkReadable(const std::string& path)
{
    struct stat st {};
    // The returned Descriptor is a temporary, closed at the end of this statement.
    openRegular(path, st);
}

// Gives 0 on success; on failure stamp and regular keep their old values.
int stampNow(const std::string& path, FileStamp& stamp, bool& regular)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    stamp = stampOf(st);
    regular = S_ISREG(st.st_mode);
    return 0;
}

DecodedText readTextFile(const std::string& path, StopCheck stop)
{
    std::string bytes;
    try {
        readFileBytes(path, bytes, stop);
        DecodedText text = decodeText(std::move(bytes), stop);
        return text;
    } catch (const TextRefused& e) {
        throw e.of(path);
    } catch (...) {
        rethrowAsIoError(path);
    }
}

namespace {

// Names only the last part of the path: "/a/b.txt" shows as «b.txt». The line number is used for a
// control character only.
std::string refusalMessage(TextRefused::Reason reason, const std::string& path, std::uint64_t line)
{
    const std::size_t slash = path.rfind('/');
    const std::string file =
        path.empty() ? "Файл" : "Файл «" + (slash == std::string::npos ? path : path.substr(slash + 1)) + "»";
    switch (reason) {
    case TextRefused::Reason::Utf16WithoutMark:
        return file + " записан в UTF-16 без метки порядка байтов.\rСохраните его в UTF-8";
    case TextRefused::Reason::NulBytes: return file + " не текстовый: в нём есть нулевые байты.\rВыберите другой файл";
    case TextRefused::Reason::ControlCharacter:
        return file + ", строка " + std::to_string(line) + ": управляющий символ.\rУберите его из файла";
    }
    return file;
}

}  // namespace

// The message is worded here from the path, so of() builds a new refusal rather than adding a path
// to the old one.
TextRefused::TextRefused(Reason reason, std::string path, std::uint64_t line, char character)
    : AppError(refusalMessage(reason, path, line), path), reason_(reason), line_(line),
      character_(static_cast<unsigned char>(character))
{}

namespace {

constexpr std::uint64_t EveryByte = 0x0101010101010101ull;
constexpr std::uint64_t HighBits = 0x8080808080808080ull;

// The high bit of each byte of `word` that is below `n` (at most 0x80): no
// byte's sum carries into the next.
constexpr std::uint64_t bytesBelow(std::uint64_t word, std::uint8_t n)
{
    // Adding 0x80 - n raises the high bit of each low seven-bit value that reaches n. With n =
    // 0x20, 0x1F gives 0x7F (below) and 0x20 gives 0x80 (not below). Or-ing in word keeps bytes
    // above 127 out, and the inversion marks what remains.
    return ~(((word & ~HighBits) + (0x80 - n) * EveryByte) | word) & HighBits;
}

// The xor turns exactly the bytes equal to c into zero, the one value below 1.
constexpr std::uint64_t bytesEqual(std::uint64_t word, std::uint8_t c) { return bytesBelow(word ^ (c * EveryByte), 1); }

// Whether the text holds a control character other than a line end, eight
// bytes at a time.
bool holdsControlCharacter(std::string_view text, StopCheck& stop)
{
    std::size_t i = 0;
    for (std::size_t end = 0; i + 8 <= text.size(); i += 8) {
        if (i >= end) {
            stop();
            end = i + StopStretch;
        }
        std::uint64_t word;
        // memcpy because the text need not be aligned for a 64-bit load. Byte order does not
        // matter, as only the presence of a mark is tested.
        std::memcpy(&word, text.data() + i, 8);
        const std::uint64_t control = bytesBelow(word, 0x20) | bytesEqual(word, 0x7F);
        // Line ends are below 0x20 too, so their marks are taken out again.
        if (control & ~(bytesEqual(word, '\n') | bytesEqual(word, '\r')))
            return true;
    }
    // The last bytes, fewer than eight: of 20 bytes, two words cover 16 and four are tested here.
    return std::any_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c < 0x20 || c == 0x7F) && c != '\n' && c != '\r';
    });
}

}  // namespace

void refuseControlCharacters(std::string_view text, const std::string& path, StopCheck stop)
{
    if (!holdsControlCharacter(text, stop))
        return;
    // Found: the slow walk names its line.
    std::uint64_t line = 1;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        stop();
        for (const std::size_t end = std::min(n, i + StopStretch); i < end; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c >= 0x20 && c != 0x7F)
                continue;
            if (c == '\n') {
                ++line;
            } else if (c == '\r') {
                ++line;
                // The LF of a pair is stepped over so that CR LF counts as one line. This may
                // carry i one past end, and the next stretch starts from there.
                if (i + 1 < n && text[i + 1] == '\n')
                    ++i;
            } else {
                throw TextRefused(TextRefused::Reason::ControlCharacter, path, line, static_cast<char>(c));
            }
        }
    }
}

}  // namespace gen
