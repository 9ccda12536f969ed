#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/Like.h"
#include "cli/NickOutput.h"
#include "generation/RunHost.h"

namespace cli {

// The settings of one invocation, checked for form but not yet for files.
struct Options {
    gen::Mode mode = gen::Mode::Letters;
    std::vector<std::uint8_t> pattern;  // letter mode: the rows of each position
    std::vector<std::optional<char>> fixed;  // letter mode: the pattern's text, by position
    QString piecesPath;                 // piece mode
    int perNick = 2;
    LikeOptions like;                   // nicks in the style of examples
    QStringList rulePaths;              // in the order given
    std::int64_t count = 50;
    std::optional<std::uint32_t> seed;
    LineFormat format;                  // for standard output or the file alike
    QString outputPath;                 // empty: standard output
    bool verbose = false;
    bool capitalize = false;
    std::string separator;              // piece mode, Windows-1251
    bool unique = false;
    QStringList excludePaths;           // files of taken names
    bool singleScript = false;
    bool stats = false;                 // print the figures instead of making nicks
};

struct ParsedArguments {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::UsageError;
    Options options;
    std::string error;  // UTF-8, for UsageError
};

// Reads the command line (program name first).
ParsedArguments parseArguments(const QStringList& arguments);

QString usageText();
QString helpText();

}  // namespace cli
