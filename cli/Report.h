#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "generation/AppError.h"
#include "generation/TextFile.h"

namespace cli {

enum ExitStatus { ExitMade = 0, ExitStopped = 1, ExitUsage = 2 };

// What the tool says on standard error, and how it says it: message boxes'
// texts as lines, errors with their full stop and the file they concern as
// the user spelled it.
class Reporter {
public:
    explicit Reporter(std::FILE* err) : err_(err) {}

    // A message box's text: its "\r" line breaks become line ends.
    void message(std::string text);
    // A failure with a file says, in the user's language, what is wrong
    // with the file as the user named it and what to do (see fileErrorText).
    // Other failures give the error box's text, with its full stop, after
    // the file they concern; a bare I/O error number gets the system's
    // description.
    void error(const gen::AppError& e, const std::string& path = {});
    // Errors met with the engine's path name the file as the user gave it.
    void spell(const std::string& enginePath, const std::string& given);
    // The file the nicks go to, as given: its errors are those of an output.
    void setOutput(const std::string& path) { output_ = path; }
    void line(std::string_view text);
    // "Interrupted by signal N (name)." and that the output was not
    // written; gives the exit status, 128 plus the signal.
    int interrupted(int signal, const std::string& outputPath);

private:
    std::FILE* err_;
    std::map<std::string, std::string> spellings_;
    std::string output_;
};

enum class FileUse { Read, Write };

// What is wrong with a file the tool could not read or write, and what to
// do, in the user's language: one table of causes for inputs and outputs
// (no such file, no such folder on the way, a folder, no permission, not a
// regular file, links in a loop, an error of the system with its reason).
// `path` is the file as the user named it; the file is looked at again to
// tell the causes apart.
std::string fileErrorText(const std::string& path, int errnum, FileUse use);

// One line of --verbose about a rule, pieces or examples file, in the user's
// language: how it was read (its lines, encoding and line ends, the
// characters that had no Windows-1251 form and the ill-formed sequences among
// them, the lines read in the other encoding, the byte order marks dropped
// inside), or that it was not read. kind is "rule file", "pieces file" or
// "examples file".
std::string describeFile(const char* kind, const std::string& path, const gen::TextFacts* facts);

// What a file refused as no text is and what to do, naming it as given.
std::string refusalText(const std::string& path, const gen::TextRefused& refused);

// The warning for a file with lines read in the other encoding, or read as
// UTF-8 with ill-formed sequences in it, naming the file and the first such
// line; "" for any other file.
std::string fileWarning(const std::string& path, const gen::TextFacts* facts);

}  // namespace cli
