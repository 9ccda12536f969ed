#include "cli/Report.h"

#include <cstring>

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
    std::fwrite(text.data(), 1, text.size(), err_);
    std::fputc('\n', err_);
}

int Reporter::interrupted(int signal, const std::string& outputPath)
{
    line(formats::substitute(tr("Interrupted by signal %1 (%2)."),
                             {std::to_string(signal), ::strsignal(signal)}));
    if (!outputPath.empty())
        line(formats::substitute(tr("%1 was not written."), {outputPath}));
    return 128 + signal;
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
