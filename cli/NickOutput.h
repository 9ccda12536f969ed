#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "formats/NickFile.h"

namespace cli {

// How the nicks are written: the text's encoding and the line end after
// every nick, the last one too.
struct LineFormat {
    enum class Encoding { Utf8, Cp1251 };
    enum class Eol { Lf, CrLf };
    Encoding encoding = Encoding::Utf8;
    Eol eol = Eol::Lf;

    // The nick file's own format, which the window writes.
    static constexpr LineFormat nickFile() { return {Encoding::Cp1251, Eol::CrLf}; }
};

// Where the nicks of a run go. add() is called once per nick and must be
// cheap; failures throw gen::AppError.
class NickOutput {
public:
    virtual ~NickOutput() = default;
    virtual void add(std::string_view nick) = 0;
    // Makes the output final; the nicks added so far are kept.
    virtual void finish() = 0;
};

// Nicks gathered with their line ends in a large buffer and handed on in
// chunks, converted to UTF-8 when the format asks for it.
class BufferedOutput : public NickOutput {
public:
    void add(std::string_view nick) final
    {
        // The longest nick plus its line break always fits after a flush.
        if (used_ + nick.size() + 2 > Capacity)
            flush();
        char* out = buffer_.get() + used_;
        if (!nick.empty())
            std::memcpy(out, nick.data(), nick.size());
        out += nick.size();
        if (format_.eol == LineFormat::Eol::CrLf)
            *out++ = '\r';
        *out++ = '\n';
        used_ = static_cast<std::size_t>(out - buffer_.get());
    }

protected:
    explicit BufferedOutput(LineFormat format);
    ~BufferedOutput() override;

    // Hands on what the buffer holds.
    void flush();
    virtual void write(const char* data, std::size_t size) = 0;

private:
    static constexpr std::size_t Capacity = std::size_t{1} << 20;

    LineFormat format_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::string converted_;
};

// Writes all the bytes to the stream, asking about a stop (stopIfInterrupted)
// before every write the system may block in, so that a signal ends the tool
// however full the pipe behind it. Throws gen::AppError with the system's
// error number, and no path, when the stream refuses them.
void writeToStream(std::FILE* stream, const char* data, std::size_t size);

// A stream: standard output, or what a test gives.
class StreamOutput final : public BufferedOutput {
public:
    StreamOutput(std::FILE* stream, LineFormat format) : BufferedOutput(format), stream_(stream) {}

    void finish() override;

private:
    void write(const char* data, std::size_t size) override { writeToStream(stream_, data, size); }

    std::FILE* stream_;
};

// A file, replaced atomically when the output is finished.
class FileOutput final : public BufferedOutput {
public:
    FileOutput(const std::string& path, LineFormat format);

    void finish() override
    {
        flush();
        writer_.commit();
    }

private:
    void write(const char* data, std::size_t size) override { writer_.addBytes(std::string_view(data, size)); }

    formats::NickFileWriter writer_;
};

}  // namespace cli
