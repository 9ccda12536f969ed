/*
 * Reads the options that say where the nicks go and in what form, and opens the matching
 * NickOutput. readOutputOptions fills an OutputOptions, whose path openOutput later uses to choose
 * between a stream and a file.
 */
#include "cli/Output.h"

#include <strings.h>

#include "cli/Translation.h"
#include "formats/Substitute.h"

namespace cli {
namespace {

// One of the names a value may have, as an index into `names`, or -1.
int choice(const std::string& value, std::initializer_list<const char*> names)
{
    // Letter case is ignored, so UTF-8 finds utf-8. The index is the place in the caller's list,
    // so reordering that list changes what the caller makes of it.
    int i = 0;
    for (const char* name : names) {
        if (::strcasecmp(value.c_str(), name) == 0)
            return i;
        ++i;
    }
    return -1;
}

}  // namespace

std::vector<OptionInfo> outputOptionList()
{
    return {
        {"raw", nullptr, N_("Short for --encoding cp1251 --eol crlf: the window's own nick file format.")},
        {"output", "FILE",
         N_("Write the nicks to FILE, which takes them whole at the end of the run, in the same "
            "form as on standard output; a failed write leaves FILE as it was.")},
    };
}

std::vector<OptionInfo> outputFormatOptionList()
{
    return {
        {"encoding", "E",
         N_("utf-8 or cp1251 (Windows-1251), for standard output or --output alike "
            "(default utf-8).")},
        {"eol", "E", N_("The line end after each nick, lf or crlf (default lf).")},
    };
}

std::string readOutputOptions(const CommandLine& line, OutputOptions& output)
{
    if (line.isSet("output")) {
        output.path = line.value("output");
        if (output.path.empty())
            return tr("--output needs a file name");
    }
    // One format wherever the nicks go: UTF-8 and LF, unless --raw,
    // --encoding or --eol say otherwise.
    const bool raw = line.isSet("raw");
    // Refused even when the values agree, as in --raw --encoding cp1251.
    if (raw && (line.isSet("encoding") || line.isSet("eol")))
        return tr("--raw is --encoding cp1251 --eol crlf; give one or the other");
    // The whole format is set first, so --encoding or --eol alone changes its own half and leaves
    // the other at the default.
    output.format = raw ? LineFormat::nickFile() : LineFormat{};
    if (line.isSet("encoding")) {
        const int e = choice(line.value("encoding"), {"utf-8", "utf8", "cp1251", "windows-1251"});
        if (e < 0)
            return formats::substitute(tr("--encoding wants utf-8 or cp1251, not '%1'"), {line.value("encoding")});
        // Indexes 0 and 1 are the two spellings of UTF-8, 2 and 3 those of Windows-1251.
        output.format.encoding = e < 2 ? LineFormat::Encoding::Utf8 : LineFormat::Encoding::Cp1251;
    }
    if (line.isSet("eol")) {
        const int e = choice(line.value("eol"), {"lf", "crlf"});
        if (e < 0)
            return formats::substitute(tr("--eol wants lf or crlf, not '%1'"), {line.value("eol")});
        output.format.eol = e == 0 ? LineFormat::Eol::Lf : LineFormat::Eol::CrLf;
    }
    return {};
}

std::unique_ptr<NickOutput> openOutput(const OutputOptions& output, std::FILE* stream)
{
    // An empty path means that --output was not given, since readOutputOptions refuses an empty
    // name. `stream` is used only in this case.
    if (output.path.empty())
        return std::make_unique<StreamOutput>(stream, output.format);
    return std::make_unique<FileOutput>(output.path, output.format);
}

}  // namespace cli
