#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "generation/LikeModel.h"
#include "generation/LikeRun.h"
#include "generation/Run.h"

namespace cli {

// Nicks in the style of examples: the command line's settings.
struct LikeOptions {
    QStringList paths;  // in the order given
    int order = gen::LikeModel::DefaultOrder;
    std::optional<int> minLength;
    std::optional<int> maxLength;
    bool allowExamples = false;
};

// The paragraph and the example --help adds for this mode.
QString likeDescription();
QString likeExamples();

// The options that go with --like (and --like itself), for the parser.
QList<QCommandLineOption> likeOptionList();

// Reads the options into `like`; returns the text of a usage error, empty
// when there is none. Options that go with --like are refused without it.
QString readLikeOptions(const QCommandLineParser& parser, LikeOptions& like);

// The examples read and the run built from them.
struct LikeSetup {
    gen::LikeRun run;
    std::size_t examples = 0;
    std::uint64_t tooLong = 0;
    std::uint64_t unmapped = 0;
};

// Reads the example files (paths as the engine takes them, in the order of
// options.paths) and builds the model. False, after saying why on err, when
// the files hold fewer than two usable examples; throws gen::AppError, with
// the file's path, when one cannot be read.
bool loadLike(const LikeOptions& options, const std::vector<std::string>& paths, LikeSetup& setup,
              std::FILE* err);

// The lines --verbose adds for this mode.
void printLikeFigures(const LikeSetup& setup, const gen::RunStats& stats, std::FILE* err);

// The lines --stats prints for this mode, with the estimate from a sample.
void printLikeStats(const LikeSetup& setup, std::FILE* out);

// --stats in this mode: reads the examples, builds the model and prints its
// figures on out; messages go to err. Returns the exit status.
int runLikeStats(const LikeOptions& options, const std::vector<std::string>& paths, std::FILE* out,
                 std::FILE* err);

}  // namespace cli
