#include "cli/NickOutput.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/Interrupt.h"
#include "formats/Cp1251.h"
#include "generation/AppError.h"
#include "generation/Messages.h"

namespace cli {

BufferedOutput::BufferedOutput(LineFormat format) : format_(format), buffer_(new char[Capacity]) {}

BufferedOutput::~BufferedOutput() = default;

void BufferedOutput::flush()
{
    if (used_ == 0)
        return;
    // Emptied first: a write that throws must not leave the lines for another try.
    const std::size_t size = used_;
    used_ = 0;
    if (format_.encoding == LineFormat::Encoding::Cp1251) {
        write(buffer_.get(), size);
    } else {
        // A single-byte code page converts chunk by chunk as it would whole.
        converted_.clear();
        formats::appendUtf8(converted_, std::string_view(buffer_.get(), size));
        write(converted_.data(), converted_.size());
    }
}

namespace {

constexpr int StopCheckMs = 50;

bool isPipe(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

// How many bytes a write to the pipe takes now without waiting. The pipe
// keeps its bytes in pages, the first and the last of them perhaps partly
// read or filled, so that much less than its free bytes is sure; at least
// PIPE_BUF once poll has said there is room.
std::size_t pipeRoom(int fd)
{
    constexpr long Page = 4096;
    const int capacity = ::fcntl(fd, F_GETPIPE_SZ);
    int queued = 0;
    if (capacity <= 0 || ::ioctl(fd, FIONREAD, &queued) != 0)
        return PIPE_BUF;
    const long freePages = capacity / Page - queued / Page - 2;
    return static_cast<std::size_t>(std::max<long>(PIPE_BUF, freePages * Page));
}

[[noreturn]] void writeFailed(int errnum) { throw gen::AppError(std::string(gen::msg::StreamWriteError), {}, errnum); }

// A stream without a descriptor, such as a test's memory stream.
void writeBuffered(std::FILE* stream, const char* data, std::size_t size)
{
    while (size > 0) {
        stopIfInterrupted();
        errno = 0;
        const std::size_t n = std::fwrite(data, 1, size, stream);
        data += n;
        size -= n;
        if (size > 0 && errno != EINTR)
            writeFailed(errno);
        std::clearerr(stream);
    }
}

}  // namespace

void writeToStream(std::FILE* stream, const char* data, std::size_t size)
{
    const int fd = ::fileno(stream);
    if (fd < 0)
        return writeBuffered(stream, data, size);
    // Whatever the stream holds goes first.
    while (std::fflush(stream) != 0) {
        if (errno != EINTR)
            writeFailed(errno);
        std::clearerr(stream);
        stopIfInterrupted();
    }
    // A write to a full pipe waits for its reader, and a signal that comes
    // just before it would not cut it short: wait for room with a timeout
    // instead, then write no more than the pipe takes without waiting.
    const bool pipe = isPipe(fd);
    while (size > 0) {
        stopIfInterrupted();
        if (pipe) {
            pollfd wait{fd, POLLOUT, 0};
            const int ready = ::poll(&wait, 1, StopCheckMs);
            if (ready == 0 || (ready < 0 && errno == EINTR))
                continue;
            if (ready < 0)
                writeFailed(errno);
        }
        const ssize_t n = ::write(fd, data, pipe ? std::min(size, pipeRoom(fd)) : size);
        if (n < 0 && errno == EAGAIN) {  // a descriptor set not to wait by someone else
            pollfd wait{fd, POLLOUT, 0};
            ::poll(&wait, 1, StopCheckMs);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            writeFailed(n == 0 ? ENOSPC : errno);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void StreamOutput::finish()
{
    flush();
    while (std::fflush(stream_) != 0) {
        if (errno != EINTR)
            writeFailed(errno);
        stopIfInterrupted();
        std::clearerr(stream_);
    }
}

FileOutput::FileOutput(const std::string& path, LineFormat format) : BufferedOutput(format), writer_(path)
{
    writer_.setStopCheck(gen::StopCheck(&stopIfInterrupted));
}

}  // namespace cli
