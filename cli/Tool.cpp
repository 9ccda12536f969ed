#include "Tool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "AppError.h"
#include "CliHost.h"
#include "Messages.h"
#include "Pattern.h"
#include "Random.h"
#include "Run.h"
#include "TextFile.h"

namespace cli {
namespace {

// Remembers the seed the run took, for --verbose.
class NotingClock final : public gen::Clock {
public:
    explicit NotingClock(std::optional<std::uint32_t> fixed) : fixed_(fixed) {}
    std::uint32_t seedNow() override
    {
        taken_ = fixed_ ? *fixed_ : system_.seedNow();
        return *taken_;
    }
    std::optional<std::uint32_t> taken() const { return taken_; }

private:
    std::optional<std::uint32_t> fixed_;
    gen::SystemClock system_;
    std::optional<std::uint32_t> taken_;
};

class Reporter {
public:
    explicit Reporter(std::FILE* err) : err_(err) {}

    // A message box's text: its "\r" line breaks become line ends.
    void message(std::string text)
    {
        for (char& c : text)
            if (c == '\r')
                c = '\n';
        line(text);
    }
    // The error box's text, with its full stop, after the file it concerns.
    void error(const std::string& text, const QString& path = {})
    {
        const std::string prefix = path.isEmpty() ? std::string() : path.toStdString() + ": ";
        line(prefix + gen::withFullStop(text));
    }
    void line(const std::string& text)
    {
        std::fputs(text.c_str(), err_);
        std::fputc('\n', err_);
    }

private:
    std::FILE* err_;
};

// Paths as the engine takes them: absolute, cleaned, in the platform's bytes,
// so that two spellings of one file compare equal as they do in the window.
std::string enginePath(const QString& path)
{
    return QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).toStdString();
}

}  // namespace

int runTool(const Options& options, std::FILE* err)
{
    Reporter report(err);

    // A rule file that cannot be read would stop the run at its first test;
    // say so before the run, naming the file. The pieces file is read below.
    for (const QString& path : options.rulePaths) {
        try {
            gen::checkReadable(enginePath(path));
        } catch (const gen::AppError& e) {
            report.error(e.what(), path);
            return ExitStopped;
        }
    }

    LikeSetup like;
    if (options.mode == gen::Mode::Like) {
        std::vector<std::string> paths;
        for (const QString& path : options.like.paths)
            paths.push_back(enginePath(path));
        if (!loadLike(options.like, paths, like, err))
            return ExitStopped;
    }

    std::unique_ptr<NickOutput> output;
    try {
        if (options.outputPath.isEmpty())
            output = std::make_unique<StreamOutput>(STDOUT_FILENO,
                                                    options.raw ? StreamOutput::Format::Raw
                                                                : StreamOutput::Format::Utf8);
        else
            output = std::make_unique<FileOutput>(options.outputPath);
    } catch (const gen::AppError& e) {
        report.error(e.what());
        return ExitStopped;
    }

    CliHost host(*output);
    host.setMode(options.mode);
    host.setCount(options.count);
    host.setPiecesPerNick(options.perNick);
    host.setLikeRun(options.mode == gen::Mode::Like ? &like.run : nullptr);
    if (options.mode == gen::Mode::Letters)
        applyPattern(options.pattern, host.field());
    for (const QString& path : options.rulePaths)
        host.rules().add(enginePath(path));
    if (options.mode == gen::Mode::Pieces) {
        try {
            if (host.pieces().load(enginePath(options.piecesPath))
                == gen::PiecesFile::LoadResult::TooFewLines) {
                report.message(std::string(gen::msg::TooFewPieces));
                return ExitStopped;
            }
        } catch (const gen::AppError& e) {
            report.error(e.what(), options.piecesPath);
            return ExitStopped;
        }
    }

    NotingClock clock(options.seed);
    gen::Lcg random;
    gen::RunStats stats;
    std::optional<std::string> failure;
    try {
        gen::generate(host, random, clock, stats);
    } catch (const gen::AppError& e) {
        failure = e.what();
    }

    // Whatever the run made stays made: a stopped run still writes its nicks.
    // Only a refused setting, which makes nothing, leaves a nick file alone;
    // a failed write leaves it as it was.
    if (stats.candidates > 0 && !host.outputFailed()) {
        try {
            output->finish();
        } catch (const gen::AppError& e) {
            if (!failure)
                failure = e.what();
        }
    }
    output.reset();

    for (const std::string& text : host.messages())
        report.message(text);
    if (failure)
        report.error(*failure);
    if (options.verbose) {
        if (const auto seed = clock.taken())
            report.line("seed: " + std::to_string(*seed));
        report.line("candidates built: " + std::to_string(stats.candidates));
        report.line("rejected: " + std::to_string(stats.rejected));
        report.line("nicks made: " + std::to_string(stats.made));
        if (options.mode == gen::Mode::Like)
            printLikeFigures(like, stats, err);
    }
    return stats.outcome == gen::RunOutcome::Completed && !failure ? ExitMade : ExitStopped;
}

}  // namespace cli
