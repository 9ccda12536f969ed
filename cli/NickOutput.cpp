#include "NickOutput.h"

#include <QByteArray>

#include <cerrno>
#include <string>
#include <unistd.h>

#include "AppError.h"
#include "Cp1251.h"
#include "Interrupt.h"
#include "Messages.h"

namespace cli {

StreamOutput::StreamOutput(int fd, Format format)
    : fd_(fd), format_(format), buffer_(new char[Capacity])
{
}

StreamOutput::~StreamOutput() = default;

void StreamOutput::flush()
{
    if (used_ == 0)
        return;
    if (format_ == Format::Raw) {
        writeAll(buffer_.get(), used_);
    } else {
        // A single-byte code page converts chunk by chunk as it would whole.
        const QByteArray text =
            cp1251::toUnicode(std::string_view(buffer_.get(), used_)).toUtf8();
        writeAll(text.constData(), static_cast<std::size_t>(text.size()));
    }
    used_ = 0;
}

void StreamOutput::writeAll(const char* data, std::size_t size)
{
    while (size > 0) {
        stopIfInterrupted();
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            used_ = 0;
            throw gen::AppError(std::string(gen::msg::StreamWriteError));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace cli
