#include "formats/NickFile.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "formats/Paths.h"
#include "generation/AppError.h"
#include "generation/Messages.h"

namespace formats {
namespace {

constexpr std::size_t BufferSize = 1 << 18;
constexpr int MaxLinks = 40;

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its symbolic links are followed, or nothing
// when they only lead round.
std::optional<std::string> followLinks(std::string path)
{
    for (int hop = 0; hop < MaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return path;
        target.resize(static_cast<std::size_t>(n));
        path = target.starts_with('/') ? target : folderOf(path) + '/' + target;
    }
    return std::nullopt;
}

// A name in the target's folder that no file has yet, to be tried with
// O_EXCL. Short and of one length, so that it fits wherever the target's
// name does, however long that is.
std::string temporaryName(const std::string& folder)
{
    static std::minstd_rand random{std::random_device{}()};
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = folder + "/.klichkoplet-";
    for (int i = 0; i < 8; ++i)
        name += Letters[random() % (sizeof Letters - 1)];
    return name;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

NickFileWriter::NickFileWriter(std::string path) : path_(std::move(path))
{
    // The message names the whole path; the error carries the path as given
    // and the system's error number, for a program that says more.
    const auto cannotCreate = [this](int errnum) {
        return gen::AppError(std::string(gen::msg::CannotCreateFile) + absolutePath(path_), path_, errnum);
    };
    const std::optional<std::string> target = followLinks(path_);
    if (!target)
        throw cannotCreate(ELOOP);
    target_ = *target;
    struct stat st {};
    // The file is replaced by a rename, which would put a regular file in
    // the place of a device or a pipe: only regular files are replaced.
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        throw cannotCreate(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if (exists && ::access(target_.c_str(), W_OK) != 0)
        throw cannotCreate(errno);
    mode_ = static_cast<int>(exists ? st.st_mode & 07777 : 0666 & ~currentUmask());

    fd_ = ::open(folderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    int openError = errno;
    for (int tries = 0; fd_ < 0 && tries < 100; ++tries) {
        // No unnamed files on this file system (NFS, vfat, many FUSE mounts).
        std::string name = temporaryName(folderOf(target_));
        fd_ = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        openError = errno;
        if (fd_ >= 0)
            temporary_ = std::move(name);
        else if (errno != EEXIST)
            break;
    }
    if (fd_ < 0)
        throw cannotCreate(openError);
    ::fchmod(fd_, static_cast<mode_t>(mode_));
    buffer_.reserve(BufferSize);
}

NickFileWriter::~NickFileWriter() { discard(); }

void NickFileWriter::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

void NickFileWriter::fail()
{
    const int errnum = errno;
    discard();
    throw gen::AppError(std::string(gen::msg::StreamWriteError), path_, errnum);
}

void NickFileWriter::add(std::string_view nick)
{
    buffer_.append(nick);
    buffer_.append("\r\n");
    if (buffer_.size() >= BufferSize)
        flushBuffer();
}

void NickFileWriter::addBytes(std::string_view bytes)
{
    buffer_.append(bytes);
    if (buffer_.size() >= BufferSize)
        flushBuffer();
}

void NickFileWriter::writeAll(const char* data, std::size_t size)
{
    while (size > 0) {
        stop_();
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;  // nothing written, and no reason given
        if (n <= 0)
            fail();
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void NickFileWriter::flushBuffer()
{
    if (fd_ < 0) {
        errno = EBADF;
        fail();
    }
    writeAll(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void NickFileWriter::commit()
{
    flushBuffer();
    if (::fsync(fd_) != 0)
        fail();
    if (temporary_.empty()) {
        // An unnamed file gets a temporary name first: a link cannot replace
        // a file, a rename can.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        for (int tries = 0; temporary_.empty() && tries < 100; ++tries) {
            std::string name = temporaryName(folderOf(target_));
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                temporary_ = std::move(name);
            else if (errno != EEXIST)
                fail();
        }
        if (temporary_.empty()) {
            errno = EEXIST;
            fail();
        }
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail();
    temporary_.clear();
    const int fd = std::exchange(fd_, -1);
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    syncFolder(folderOf(target_));
    if (closeError != 0)
        throw gen::AppError(std::string(gen::msg::StreamWriteError), path_, closeError);
}

}  // namespace formats
