#include "cli/Report.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "cli/Translation.h"
#include "formats/Substitute.h"
#include "generation/Messages.h"

namespace cli {
namespace {

std::string bareIoError(int number)
{
    std::string text(gen::msg::IoErrorFormat);
    return text.replace(text.find("%d"), 2, std::to_string(number));
}

std::string counted(std::uint64_t n, const char* one, const char* many)
{
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

}  // namespace

void Reporter::message(std::string text)
{
    for (char& c : text)
        if (c == '\r')
            c = '\n';
    line(text);
}

void Reporter::error(const gen::AppError& e, const std::string& path)
{
    if (e.path().empty() && e.errorNumber() != 0 && e.what() == gen::msg::StreamWriteError)
        return line(formats::substitute(tr("Cannot write to standard output: %1."),
                                        {std::strerror(e.errorNumber())}));
    if (!e.path().empty() && (e.errorNumber() != 0 || e.path() == output_)) {
        const bool output = e.path() == output_;
        const auto given = spellings_.find(e.path());
        const std::string& file = output || given == spellings_.end() ? e.path() : given->second;
        if (std::string text = fileErrorText(file, e.errorNumber(), output ? FileUse::Write : FileUse::Read);
            !text.empty())
            return line(text);
    }
    std::string text = e.what();
    if (e.errorNumber() != 0 && text == bareIoError(e.errorNumber()))
        text += " (" + std::string(std::strerror(e.errorNumber())) + ")";
    std::string file = path;
    if (!e.path().empty()) {
        const auto given = spellings_.find(e.path());
        file = given != spellings_.end() ? given->second : e.path();
    }
    line((file.empty() ? std::string() : file + ": ") + gen::withFullStop(text));
}

void Reporter::spell(const std::string& enginePath, const std::string& given)
{
    spellings_.emplace(enginePath, given);
}

void Reporter::line(std::string_view text)
{
    const std::string shown = forTerminal(text) + '\n';
    std::fwrite(shown.data(), 1, shown.size(), err_);
}

int Reporter::interrupted(int signal, const std::string& outputPath)
{
    line(formats::substitute(tr("Interrupted by signal %1 (%2)."),
                             {std::to_string(signal), ::strsignal(signal)}));
    if (!outputPath.empty())
        line(formats::substitute(tr("%1 was not written."), {outputPath}));
    return 128 + signal;
}

namespace {

// The first folder on the way to path that does not exist, or "".
std::string missingFolder(const std::string& path)
{
    std::string missing;
    std::string folder = path;
    for (;;) {
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        const std::size_t slash = folder.rfind('/');
        if (slash == std::string::npos)
            return missing;
        folder.resize(slash == 0 ? 1 : slash);
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return missing;
        missing = folder;
        if (folder == "/")
            return missing;
    }
}

}  // namespace

std::string fileErrorText(const std::string& path, int errnum, FileUse use)
{
    const bool reading = use == FileUse::Read;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (errnum == ELOOP)
        return formats::substitute(tr("%1: its symbolic links lead round in a loop; point the link at a file."),
                                   {path});
    if (exists && S_ISDIR(st.st_mode))
        return formats::substitute(tr("%1 is a folder; name a file in it."), {path});
    if (exists && !S_ISREG(st.st_mode))
        return formats::substitute(
            reading ? tr("%1 is not a regular file but a device, a pipe or a socket; name a text file.")
                    : tr("%1 is not a regular file but a device, a pipe or a socket; the nicks go to a "
                         "regular file, or to standard output without --output."),
            {path});
    if (errnum == ENOENT || errnum == ENOTDIR) {
        if (const std::string folder = missingFolder(path); !folder.empty())
            return formats::substitute(
                reading ? tr("%1: there is no folder %2; check the path.")
                        : tr("%1: there is no folder %2; create it first, or check the path."),
                {path, folder});
        if (reading)
            return formats::substitute(tr("%1: there is no such file; check its name."), {path});
    }
    if (errnum == EACCES || errnum == EPERM)
        return formats::substitute(
            reading ? tr("%1: no permission to read it; check its permissions (ls -l).")
                    : tr("%1: no permission to write it; check the permissions of the file and its "
                         "folder (ls -ld)."),
            {path});
    if (errnum == 0)
        return {};
    return formats::substitute(reading ? tr("%1: cannot be read: %2.") : tr("%1: cannot be written: %2."),
                               {path, std::strerror(errnum)});
}

std::string describeFile(const char* kind, const std::string& path, const gen::TextFacts* facts)
{
    std::string line = std::string(kind) + ' ' + path + ": ";
    if (!facts)
        return line + "not read during the run";
    line += counted(facts->lines, "line", "lines");
    line += ", ";
    line += gen::encodingName(facts->encoding);
    if (facts->byteOrderMark)
        line += " with byte order mark";
    line += ", line ends " + gen::lineEndsName(*facts);
    line += ", " + counted(facts->unmapped, "character", "characters") + " without a Windows-1251 form";
    if (facts->unmapped > 0)
        line += " (read as \"?\")";
    return line;
}

}  // namespace cli
