#include "Tool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

#include "AppError.h"
#include "CliHost.h"
#include "FileReport.h"
#include "Inputs.h"
#include "Interrupt.h"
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
    // The error box's text, with its full stop, after the file it concerns
    // as the user spelled it; a bare I/O error number gets its meaning.
    void error(const gen::AppError& e, const QString& path = {})
    {
        std::string text = e.what();
        if (e.errorNumber() != 0 && text == bareIoError(e.errorNumber()))
            text += " (" + std::string(std::strerror(e.errorNumber())) + ")";
        std::string file = path.toStdString();
        if (!e.path().empty()) {
            const auto given = spellings_.find(e.path());
            file = given != spellings_.end() ? given->second : e.path();
        }
        line((file.empty() ? std::string() : file + ": ") + gen::withFullStop(text));
    }
    // Errors met with the engine's path name the file as the user gave it.
    void spell(const std::string& enginePath, const QString& given)
    {
        spellings_.emplace(enginePath, given.toStdString());
    }
    void figure(const QString& format, std::uint64_t value)
    {
        line(format.arg(value).toStdString());
    }
    void line(const std::string& text)
    {
        std::fputs(text.c_str(), err_);
        std::fputc('\n', err_);
    }

private:
    static std::string bareIoError(int number)
    {
        std::string text(gen::msg::IoErrorFormat);
        return text.replace(text.find("%d"), 2, std::to_string(number));
    }

    std::FILE* err_;
    std::map<std::string, std::string> spellings_;
};

// Paths as the engine takes them: absolute, cleaned, in the platform's bytes,
// so that two spellings of one file compare equal as they do in the window.
std::string enginePath(const QString& path)
{
    return QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).toStdString();
}

int reportInterrupt(Reporter& report, int signal, const QString& outputPath)
{
    report.line(QCoreApplication::translate("klichkoplet-cli", "Interrupted by signal %1 (%2).")
                    .arg(signal)
                    .arg(QString::fromLocal8Bit(::strsignal(signal)))
                    .toStdString());
    if (!outputPath.isEmpty())
        report.line(QCoreApplication::translate("klichkoplet-cli", "%1 was not written.")
                        .arg(outputPath)
                        .toStdString());
    return 128 + signal;
}

}  // namespace

int runTool(const Options& options, std::FILE* err)
{
    Reporter report(err);
    for (const InputFile& input : inputFiles(options))
        report.spell(enginePath(input.path), input.path);

    // A rule file that cannot be read would stop the run at its first test;
    // say so before the run, naming the file. The pieces file is read below.
    for (const QString& path : options.rulePaths) {
        try {
            gen::checkReadable(enginePath(path));
        } catch (const gen::AppError& e) {
            report.error(e, path);
            return ExitStopped;
        }
    }

    LikeSetup like;
    if (options.mode == gen::Mode::Like) {
        std::vector<std::string> paths;
        for (const QString& path : options.like.paths)
            paths.push_back(enginePath(path));
        try {
            if (!loadLike(options.like, paths, like, err))
                return ExitStopped;
        } catch (const gen::AppError& e) {
            report.error(e);
            return ExitStopped;
        }
    }

    std::unique_ptr<NickOutput> output;
    try {
        if (options.outputPath.isEmpty())
            output = std::make_unique<StreamOutput>(STDOUT_FILENO, options.format);
        else
            output = std::make_unique<FileOutput>(options.outputPath, options.format);
    } catch (const gen::AppError& e) {
        report.error(e);
        return ExitStopped;
    }

    CliHost host(*output);
    host.setMode(options.mode);
    host.setCount(options.count);
    host.setPiecesPerNick(options.perNick);
    host.setLikeRun(options.mode == gen::Mode::Like ? &like.run : nullptr);
    if (options.mode == gen::Mode::Letters)
        applyPattern(options.pattern, host.field());
    for (std::size_t p = 0; p < options.fixed.size() && p < host.shape().fixed.size(); ++p)
        host.shape().fixed[p] = options.fixed[p];
    host.shape().capitalize = options.capitalize;
    host.shape().separator = options.separator;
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
            report.error(e, options.piecesPath);
            return ExitStopped;
        }
    }

    NotingClock clock(options.seed);
    gen::Lcg random;
    gen::RunStats stats;
    std::optional<gen::AppError> failure;
    std::optional<Interrupted> interrupted;
    try {
        stopIfInterrupted();
        gen::generate(host, random, clock, stats);
    } catch (const gen::AppError& e) {
        failure = e;
    } catch (const Interrupted& stop) {
        interrupted = stop;
    }

    // Whatever the run made stays made: a stopped run still writes its nicks.
    // Only a refused setting, which makes nothing, leaves a nick file alone;
    // a failed write or an interrupted run leaves it as it was.
    if (stats.candidates > 0 && !host.outputFailed() && !interrupted) {
        try {
            stopIfInterrupted();  // the nick file is unfinished until here
            output->finish();
        } catch (const gen::AppError& e) {
            if (!failure)
                failure = e;
        } catch (const Interrupted& stop) {
            interrupted = stop;
        }
    }
    output.reset();

    for (const std::string& text : host.messages())
        report.message(text);
    if (failure)
        report.error(*failure);
    if (options.verbose) {
        const std::vector<std::string>& rulePaths = host.rules().paths();
        for (std::size_t i = 0; i < rulePaths.size(); ++i)
            report.line(describeFile("rule file", rulePaths[i], host.rules().facts(i)));
        if (host.pieces().loaded())
            report.line(describeFile("pieces file", host.pieces().path(), host.pieces().facts()));
        if (const auto seed = clock.taken())
            report.figure(QCoreApplication::translate("klichkoplet-cli", "seed: %1"), *seed);
        report.figure(QCoreApplication::translate("klichkoplet-cli", "candidates built: %1"),
                      stats.candidates);
        report.figure(QCoreApplication::translate("klichkoplet-cli", "rejected: %1"),
                      stats.rejected);
        report.figure(QCoreApplication::translate("klichkoplet-cli", "nicks made: %1"),
                      stats.made);
        if (options.mode == gen::Mode::Like)
            printLikeFigures(like, stats, err);
    }
    if (interrupted)
        return reportInterrupt(report, interrupted->signal, options.outputPath);
    return stats.outcome == gen::RunOutcome::Completed && !failure ? ExitMade : ExitStopped;
}

}  // namespace cli
