#pragma once

#include <QString>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "NickFile.h"

namespace cli {

// Where the nicks of a run go. add() is called once per nick and must be
// cheap; failures throw gen::AppError.
class NickOutput {
public:
    virtual ~NickOutput() = default;
    virtual void add(std::string_view nick) = 0;
    // Makes the output final; the nicks added so far are kept.
    virtual void finish() = 0;
};

// A file descriptor (standard output): either the nick file's bytes
// (Windows-1251, CR LF) or text converted to UTF-8 with LF.
class StreamOutput final : public NickOutput {
public:
    enum class Format { Utf8, Raw };

    StreamOutput(int fd, Format format);
    ~StreamOutput() override;

    void add(std::string_view nick) override
    {
        // The longest nick plus its line break always fits after a flush.
        if (used_ + nick.size() + 2 > Capacity)
            flush();
        char* out = buffer_.get() + used_;
        if (!nick.empty())
            std::memcpy(out, nick.data(), nick.size());
        out += nick.size();
        if (format_ == Format::Raw)
            *out++ = '\r';
        *out++ = '\n';
        used_ = static_cast<std::size_t>(out - buffer_.get());
    }
    void finish() override { flush(); }

private:
    static constexpr std::size_t Capacity = std::size_t{1} << 20;

    void flush();
    void writeAll(const char* data, std::size_t size);

    int fd_;
    Format format_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

// A nick file, replaced atomically when the output is finished.
class FileOutput final : public NickOutput {
public:
    explicit FileOutput(const QString& path) : writer_(path) {}

    void add(std::string_view nick) override { writer_.add(nick); }
    void finish() override { writer_.commit(); }

private:
    NickFileWriter writer_;
};

}  // namespace cli
