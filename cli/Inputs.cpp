/*
 * Lists the files a run will read and checks that the output is not one of them. Files are
 * compared by identity on disk, not by path, so another spelling or a link is still recognised.
 */
#include "cli/Inputs.h"

#include <sys/stat.h>

#include "cli/Translation.h"
#include "formats/Substitute.h"

namespace cli {
namespace {

// Inode numbers are unique only within one device, so both fields must match.
struct FileId {
    dev_t device;
    ino_t inode;
};

// The file a path leads to, symbolic links followed; nothing when there is
// none (a missing input is reported when it is read).
std::optional<FileId> fileAt(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

}  // namespace

std::vector<InputFile> inputFiles(const Options& options)
{
    // Grouped by option, with each option's files in their own order. The pieces file counts only
    // in the mode that reads it.
    std::vector<InputFile> inputs;
    if (options.mode == gen::Mode::Pieces)
        inputs.push_back({"--pieces", options.piecesPath});
    for (const std::string& path : options.rulePaths)
        inputs.push_back({"--rules", path});
    for (const std::string& path : options.checks.excludePaths)
        inputs.push_back({"--exclude", path});
    for (const std::string& path : options.like.paths)
        inputs.push_back({"--like", path});
    return inputs;
}

std::optional<std::string> outputReplacesInput(const Options& options)
{
    const std::string& outputPath = options.output.path;
    if (outputPath.empty())
        return std::nullopt;
    // An output that does not exist yet cannot be an input, so there is nothing to compare.
    const std::optional<FileId> output = fileAt(outputPath);
    if (!output)
        return std::nullopt;
    for (const InputFile& input : inputFiles(options)) {
        // An input that cannot be found is passed over here. The first match is the one the
        // message names.
        const std::optional<FileId> in = fileAt(input.path);
        if (in && in->device == output->device && in->inode == output->inode)
            return formats::substitute(tr("--output %1 is the same file as %2 %3; the nicks would replace it"),
                                       {outputPath, input.option, input.path});
    }
    return std::nullopt;
}

}  // namespace cli
