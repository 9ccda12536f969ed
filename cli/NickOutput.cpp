#include "cli/NickOutput.h"

#include <QByteArray>

#include <cerrno>
#include <string>
#include <unistd.h>

#include "cli/Interrupt.h"
#include "generation/AppError.h"
#include "generation/Messages.h"
#include "ui/Cp1251.h"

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
        const QByteArray text = cp1251::toUnicode(std::string_view(buffer_.get(), size)).toUtf8();
        write(text.constData(), static_cast<std::size_t>(text.size()));
    }
}

void StreamOutput::writeAll(const char* data, std::size_t size)
{
    while (size > 0) {
        stopIfInterrupted();
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw gen::AppError(std::string(gen::msg::StreamWriteError));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace cli
