#include "NickFile.h"

#include <QFileInfo>

#include "AppError.h"
#include "Messages.h"

namespace {
constexpr std::size_t BufferSize = 1 << 18;
}

NickFileWriter::NickFileWriter(const QString& path) : path_(path), file_(path)
{
    const QFileInfo target(path);
    // The file is replaced by a rename, which would put a regular file in
    // the place of a device or a pipe: only regular files are replaced.
    const bool special = target.exists() && !target.isFile();
    // Unbuffered, so that every write reports what really reached the file.
    if (special || !file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw gen::AppError(std::string(gen::msg::CannotCreateFile)
                            + QFile::encodeName(target.absoluteFilePath()).toStdString());
    buffer_.reserve(BufferSize);
}

NickFileWriter::~NickFileWriter()
{
    if (!committed_)
        file_.cancelWriting();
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

void NickFileWriter::flushBuffer()
{
    const qint64 size = static_cast<qint64>(buffer_.size());
    if (size > 0 && file_.write(buffer_.data(), size) != size) {
        file_.cancelWriting();
        throw gen::AppError(std::string(gen::msg::StreamWriteError));
    }
    buffer_.clear();
}

void NickFileWriter::commit()
{
    flushBuffer();
    if (file_.error() != QFileDevice::NoError || !file_.commit()) {
        file_.cancelWriting();
        throw gen::AppError(std::string(gen::msg::StreamWriteError));
    }
    committed_ = true;
}
