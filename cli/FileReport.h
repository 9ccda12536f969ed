#pragma once

#include <string>

#include "generation/AppError.h"
#include "generation/TextFile.h"

namespace cli {

// An error's message as the tool prints it, before its full stop: a bare
// "I/O error N" gets the system's description of N.
std::string errorText(const gen::AppError& e);

// One line of --verbose about a rule or pieces file: how it was read (its
// lines, encoding and line ends, and the characters that had no Windows-1251
// form), or that it was not read. kind is "rule file" or "pieces file".
std::string describeFile(const char* kind, const std::string& path, const gen::TextFacts* facts);

}  // namespace cli
