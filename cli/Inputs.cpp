#include "cli/Inputs.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

namespace cli {
namespace {

struct FileId {
    dev_t device;
    ino_t inode;
};

// The file a path leads to, symbolic links followed; nothing when there is
// none (a missing input is reported when it is read).
std::optional<FileId> fileAt(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

}  // namespace

std::vector<InputFile> inputFiles(const Options& options)
{
    std::vector<InputFile> inputs;
    if (options.mode == gen::Mode::Pieces)
        inputs.push_back({QStringLiteral("--pieces"), options.piecesPath});
    for (const QString& path : options.rulePaths)
        inputs.push_back({QStringLiteral("--rules"), path});
    for (const QString& path : options.excludePaths)
        inputs.push_back({QStringLiteral("--exclude"), path});
    for (const QString& path : options.like.paths)
        inputs.push_back({QStringLiteral("--like"), path});
    return inputs;
}

std::optional<QString> outputReplacesInput(const Options& options)
{
    if (options.outputPath.isEmpty())
        return std::nullopt;
    const std::optional<FileId> output = fileAt(options.outputPath);
    if (!output)
        return std::nullopt;
    for (const InputFile& input : inputFiles(options)) {
        const std::optional<FileId> in = fileAt(input.path);
        if (in && in->device == output->device && in->inode == output->inode)
            return QCoreApplication::translate("klichkoplet-cli",
                                               "--output %1 is the same file as %2 %3; "
                                               "the nicks would replace it")
                .arg(options.outputPath, input.option, input.path);
    }
    return std::nullopt;
}

}  // namespace cli
