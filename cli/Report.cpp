/*
 * Words what the tool says about errors, interruptions and the files it reads, and prints
 * Reporter's part of it. Reporter::error goes from the most telling wording to the plainest: a
 * refused text, a failed write to standard output, the cause found by fileErrorText, then the
 * exception's own text. It looks paths up in what spell and setOutput stored, so those have to be
 * called before the error they concern. The free functions return their text and print nothing,
 * while Reporter's output passes through line.
 */
#include "cli/Report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <sys/stat.h>

#include "cli/Translation.h"
#include "formats/Substitute.h"
#include "generation/Messages.h"

namespace cli {
namespace {

// Rebuilds the text of an error that has nothing to say but its number, so that Reporter::error
// can recognise it by comparison. IoErrorFormat must contain "%d": without it find gives npos and
// replace throws.
std::string bareIoError(int number)
{
    std::string text(gen::msg::IoErrorFormat);
    return text.replace(text.find("%d"), 2, std::to_string(number));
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
    // Tested first, because the reason for a refusal lies in the exception's type and not in an
    // error number. The name shown is the stored spelling, else the path argument, else the
    // exception's own path.
    if (const auto* refused = dynamic_cast<const gen::TextRefused*>(&e)) {
        const auto given = spellings_.find(e.path());
        return line(refusalText(given != spellings_.end() ? given->second : !path.empty() ? path : e.path(), *refused));
    }
    if (e.path().empty() && e.errorNumber() != 0 && e.what() == gen::msg::StreamWriteError)
        return line(formats::substitute(tr("Cannot write to standard output: %1."), {std::strerror(e.errorNumber())}));
    // An error of the output comes in here even with number 0, since a look at the file may still
    // show a folder or a device. If that finds nothing, the text is empty and the error goes on to
    // the general wording below.
    if (!e.path().empty() && (e.errorNumber() != 0 || e.path() == output_)) {
        const bool output = e.path() == output_;
        const auto given = spellings_.find(e.path());
        // The output's path is stored as the user gave it, so it needs no lookup; an input's path
        // may be the engine's and is exchanged for its spelling.
        const std::string& file = output || given == spellings_.end() ? e.path() : given->second;
        if (std::string text = fileErrorText(file, e.errorNumber(), output ? FileUse::Write : FileUse::Read);
            !text.empty())
            return line(text);
    }
    std::string text = e.what();
    // The system's description is added just to the bare number; a text that already explains
    // itself is left alone.
    if (e.errorNumber() != 0 && text == bareIoError(e.errorNumber()))
        text += " (" + std::string(std::strerror(e.errorNumber())) + ")";
    // The argument stands in for exceptions that carry no path; the exception's own path outranks
    // it. With neither, the line has no file in front.
    std::string file = path;
    if (!e.path().empty()) {
        const auto given = spellings_.find(e.path());
        file = given != spellings_.end() ? given->second : e.path();
    }
    line((file.empty() ? std::string() : file + ": ") + gen::withFullStop(text));
}

// emplace keeps the first spelling: a later call for the same engine path changes nothing.
void Reporter::spell(const std::string& enginePath, const std::string& given) { spellings_.emplace(enginePath, given); }

void Reporter::line(std::string_view text)
{
    // The line end is added after forTerminal, so that it is not part of the text which that call
    // works on.
    const std::string shown = forTerminal(text) + '\n';
    std::fwrite(shown.data(), 1, shown.size(), err_);
}

int Reporter::interrupted(int signal, const std::string& outputPath)
{
    line(formats::substitute(tr("Interrupted by signal %1 (%2)."), {std::to_string(signal), ::strsignal(signal)}));
    if (!outputPath.empty())
        line(formats::substitute(tr("%1 was not written."), {outputPath}));
    // SIGINT, number 2, gives 130, as shells report it.
    return 128 + signal;
}

namespace {

// The first folder on the way to path that does not exist, or "".
std::string missingFolder(const std::string& path)
{
    // Climbs from the path towards the root, keeping the last folder that failed the test, until
    // one exists. For "/a/b/c/d.txt" with just /a there, "/a/b/c" and then "/a/b" fail, and "/a/b"
    // is the answer.
    std::string missing;
    std::string folder = path;
    for (;;) {
        // Without this, "a/b/" would make b itself a folder on the way. The size test keeps a lone
        // "/" whole.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        const std::size_t slash = folder.rfind('/');
        if (slash == std::string::npos)
            return missing;
        // The root's own slash is kept; cutting at 0 would leave an empty path.
        folder.resize(slash == 0 ? 1 : slash);
        struct stat st {};
        // A plain file standing where a folder is needed counts as missing too, which is the
        // ENOTDIR case.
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
    // stat follows symbolic links, so the kind found is the target's. The cause is already in
    // errnum, so this call may overwrite errno.
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (errnum == ELOOP)
        return formats::substitute(tr("%1: its symbolic links lead round in a loop; point the link at a file."),
                                   {path});
    // The kind of file is tested before the number's meaning, so a folder is named as one whatever
    // number the failure left, even 0.
    if (exists && S_ISDIR(st.st_mode))
        return formats::substitute(tr("%1 is a folder; name a file in it."), {path});
    if (exists && !S_ISREG(st.st_mode))
        return formats::substitute(
            reading ? tr("%1 is not a regular file but a device, a pipe or a socket; name a text file.")
                    : tr("%1 is not a regular file but a device, a pipe or a socket; the nicks go to a "
                         "regular file, or to standard output without --output."),
            {path});
    if (errnum == ENOENT || errnum == ENOTDIR) {
        // A missing folder is the more useful cause, so it goes before the missing file. When
        // writing with every folder present, neither applies and the general text at the end is
        // used.
        if (const std::string folder = missingFolder(path); !folder.empty())
            return formats::substitute(reading ? tr("%1: there is no folder %2; check the path.")
                                               : tr("%1: there is no folder %2; create it first, or check the path."),
                                       {path, folder});
        if (reading)
            return formats::substitute(tr("%1: there is no such file; check its name."), {path});
    }
    if (errnum == EACCES || errnum == EPERM)
        return formats::substitute(reading
                                       ? tr("%1: no permission to read it; check its permissions (ls -l).")
                                       : tr("%1: no permission to write it; check the permissions of the file and its "
                                            "folder (ls -ld)."),
                                   {path});
    // The empty result tells Reporter::error to fall back on the exception's text; without it the
    // last return would give the system's words for 0 as the reason.
    if (errnum == 0)
        return {};
    return formats::substitute(reading ? tr("%1: cannot be read: %2.") : tr("%1: cannot be written: %2."),
                               {path, std::strerror(errnum)});
}

std::string refusalText(const std::string& path, const gen::TextRefused& refused)
{
    switch (refused.reason()) {
    case gen::TextRefused::Reason::Utf16WithoutMark:
        return formats::substitute(
            tr("%1 is UTF-16 without a byte order mark; save it as UTF-8, or as UTF-16 with the mark."), {path});
    case gen::TextRefused::Reason::NulBytes:
        return formats::substitute(tr("%1 holds NUL bytes, so it is no text file; name a text file."), {path});
    case gen::TextRefused::Reason::ControlCharacter: {
        char code[8];
        // The cast prints the byte's number, such as 7, instead of putting the control character
        // itself into the message.
        std::snprintf(code, sizeof code, "%u", static_cast<unsigned>(refused.character()));
        return formats::substitute(
            tr("%1, line %2: a control character (byte %3), which a nick cannot hold; remove it from the file."),
            {path, std::to_string(refused.line()), code});
    }
    }
    return path;
}

namespace {

// The kinds of file that --verbose describes, as the caller names them.
[[maybe_unused]] const char* const FileKinds[] = {N_("rule file"), N_("pieces file"), N_("examples file")};

// The encoding a file's other lines were read in.
std::string_view otherEncoding(const gen::TextFacts& facts)
{
    // The choice has two sides: UTF-8 gives Windows-1251 and any other encoding gives UTF-8. It
    // has a meaning only when otherLines is above 0, which both callers test.
    return gen::encodingName(facts.encoding == gen::Encoding::Utf8 ? gen::Encoding::Windows1251 : gen::Encoding::Utf8);
}

std::string encodingText(const gen::TextFacts& facts)
{
    const std::string name(gen::encodingName(facts.encoding));
    return facts.byteOrderMark ? formats::substitute(tr("%1 with byte order mark"), {name}) : name;
}

std::string lineEndsText(const gen::TextFacts& facts)
{
    std::string text;
    // Kinds that do not occur are left out and the rest keep this order: 3 CR LF and 1 CR give "CR
    // LF and CR". A third kind is joined by using the same pattern again.
    for (const auto& [count, kind] :
         {std::pair{facts.crlf, "CR LF"}, std::pair{facts.lf, "LF"}, std::pair{facts.cr, "CR"}}) {
        if (count == 0)
            continue;
        text = text.empty() ? kind : formats::substitute(tr("%1 and %2"), {text, kind});
    }
    return text.empty() ? tr("none") : text;
}

}  // namespace

std::string describeFile(const char* kind, const std::string& path, const gen::TextFacts* facts)
{
    // Null means that the file was not read, which differs from a file read and found to have no
    // lines.
    if (!facts)
        return formats::substitute(tr("%1 %2: not read during the run"), {tr(kind), path});
    const std::string lines = std::to_string(facts->lines);
    const std::string unmapped = std::to_string(facts->unmapped);
    // Each count is used twice: trn picks the plural form by it, and substitute puts in its
    // digits. The parts are translated first and then set into the frame, whose numbered places
    // let a language reorder them.
    std::string text =
        formats::substitute(tr("%1 %2: %3, %4, line ends %5, %6"),
                            {tr(kind), path, formats::substitute(trn("%1 line", "%1 lines", facts->lines), {lines}),
                             encodingText(*facts), lineEndsText(*facts),
                             formats::substitute(trn("%1 character without a Windows-1251 form",
                                                     "%1 characters without a Windows-1251 form", facts->unmapped),
                                                 {unmapped})});
    if (facts->unmapped > 0)
        text += tr(" (read as \"?\")");
    // Ill-formed sequences are part of the unmapped count, so "of them" has to follow that figure
    // directly.
    if (facts->illFormed > 0)
        text += formats::substitute(trn(", of them %1 ill-formed sequence, the first on line %2",
                                        ", of them %1 ill-formed sequences, the first on line %2", facts->illFormed),
                                    {std::to_string(facts->illFormed), std::to_string(facts->firstIllFormedLine)});
    if (facts->otherLines > 0)
        text += formats::substitute(
            trn(", %1 line read as %2, line %3", ", %1 lines read as %2, the first on line %3", facts->otherLines),
            {std::to_string(facts->otherLines), std::string(otherEncoding(*facts)),
             std::to_string(facts->firstOtherLine)});
    if (facts->innerMarks > 0)
        text += formats::substitute(trn(", %1 byte order mark inside the text dropped",
                                        ", %1 byte order marks inside the text dropped", facts->innerMarks),
                                    {std::to_string(facts->innerMarks)});
    return text;
}

std::string fileWarning(const std::string& path, const gen::TextFacts* facts)
{
    if (!facts)
        return {};
    std::string text;
    if (facts->otherLines > 0)
        text = formats::substitute(
            trn("%1: read as %2, but %3 line is %4 and was read as such; it is line %5.",
                "%1: read as %2, but %3 lines are %4 and were read as such; the first is line %5.", facts->otherLines),
            {path, std::string(gen::encodingName(facts->encoding)), std::to_string(facts->otherLines),
             std::string(otherEncoding(*facts)), std::to_string(facts->firstOtherLine)});
    // The two warnings do not depend on each other; when both apply they become two lines.
    // Unmapped characters alone give no warning.
    if (facts->illFormed == 0)
        return text;
    if (!text.empty())
        text += '\n';
    return text
        + formats::substitute(trn("%1: read as UTF-8, but for %2 sequence of bytes that is not UTF-8 and was "
                                  "read as \"?\"; the first is on line %3.",
                                  "%1: read as UTF-8, but for %2 sequences of bytes that are not UTF-8 and "
                                  "were read as \"?\"; the first is on line %3.",
                                  facts->illFormed),
                              {path, std::to_string(facts->illFormed), std::to_string(facts->firstIllFormedLine)});
}

}  // namespace cli
