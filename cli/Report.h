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
    // The error box's text, with its full stop, after the file it concerns;
    // a bare I/O error number gets the system's description.
    void error(const gen::AppError& e, const std::string& path = {});
    // Errors met with the engine's path name the file as the user gave it.
    void spell(const std::string& enginePath, const std::string& given);
    void line(std::string_view text);
    // "Interrupted by signal N (name)." and that the output was not
    // written; gives the exit status, 128 plus the signal.
    int interrupted(int signal, const std::string& outputPath);

private:
    std::FILE* err_;
    std::map<std::string, std::string> spellings_;
};

// One line of --verbose about a rule or pieces file: how it was read (its
// lines, encoding and line ends, and the characters that had no Windows-1251
// form), or that it was not read. kind is "rule file" or "pieces file".
std::string describeFile(const char* kind, const std::string& path, const gen::TextFacts* facts);

}  // namespace cli
