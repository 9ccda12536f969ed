#include "ui/NickFile.h"

#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

#include "generation/AppError.h"
#include "generation/Messages.h"

namespace {

constexpr std::size_t BufferSize = 1 << 18;

bool linkLoop(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ELOOP;
}

gen::AppError writeError(const QString& path)
{
    return gen::AppError(std::string(gen::msg::StreamWriteError), QFile::encodeName(path).toStdString());
}

}  // namespace

NickFileWriter::NickFileWriter(const QString& path) : path_(path), file_(path)
{
    const QFileInfo target(path);
    // The file is replaced by a rename, which would put a regular file in
    // the place of a device or a pipe: only regular files are replaced. A
    // symbolic link is written through, so one that leads nowhere but round
    // in a loop is no file that can be written.
    const bool special = (target.exists() && !target.isFile()) || linkLoop(path);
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
        throw writeError(path_);
    }
    buffer_.clear();
}

void NickFileWriter::commit()
{
    flushBuffer();
    if (file_.error() != QFileDevice::NoError || !file_.commit()) {
        file_.cancelWriting();
        throw writeError(path_);
    }
    committed_ = true;
}
