#include "cli/NickOutput.h"

#include <cerrno>
#include <string>

#include "cli/Interrupt.h"
#include "formats/Cp1251.h"
#include "generation/AppError.h"
#include "generation/Messages.h"

namespace cli {

BufferedOutput::BufferedOutput(LineFormat format) : format_(format), buffer_(new char[Capacity])
{
}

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

void StreamOutput::write(const char* data, std::size_t size)
{
    while (size > 0) {
        stopIfInterrupted();
        errno = 0;
        const std::size_t n = std::fwrite(data, 1, size, stream_);
        data += n;
        size -= n;
        if (size == 0)
            break;
        if (errno != EINTR)
            throw gen::AppError(std::string(gen::msg::StreamWriteError));
        std::clearerr(stream_);
    }
}

void StreamOutput::finish()
{
    flush();
    while (std::fflush(stream_) != 0) {
        if (errno != EINTR)
            throw gen::AppError(std::string(gen::msg::StreamWriteError));
        stopIfInterrupted();
        std::clearerr(stream_);
    }
}

}  // namespace cli
