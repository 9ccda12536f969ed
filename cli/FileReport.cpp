/*
 * Builds the text for file errors and for the --verbose line about a file that was read or left
 * unread.
 */
#include "cli/FileReport.h"

#include <cstring>

#include "generation/Messages.h"

namespace cli {
namespace {

std::string counted(std::uint64_t n, const char* one, const char* many)
{
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

}  // namespace

std::string errorText(const gen::AppError& e)
{
    std::string text = e.what();
    std::string bare(gen::msg::IoErrorFormat);
    // Rebuilds the bare message for this error number to compare with the real one. The format
    // must contain "%d", or replace throws.
    bare.replace(bare.find("%d"), 2, std::to_string(e.errorNumber()));
    // A message that says more than the bare form is left alone, and number 0 has no system error
    // to describe.
    if (e.errorNumber() != 0 && text == bare)
        text += " (" + std::string(std::strerror(e.errorNumber())) + ")";
    return text;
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
