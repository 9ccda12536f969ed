#include "cli/Tool.h"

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

#include "cli/CliHost.h"
#include "cli/FileReport.h"
#include "cli/Inputs.h"
#include "cli/Interrupt.h"
#include "cli/Pattern.h"
#include "cli/Stats.h"
#include "generation/AppError.h"
#include "generation/Messages.h"
#include "generation/Random.h"
#include "generation/Run.h"
#include "generation/TextFile.h"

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
        const std::string text = errorText(e);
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
    std::FILE* err_;
    std::map<std::string, std::string> spellings_;
};

void reportRejections(Reporter& report, const gen::NickChecks::Rejections& r)
{
    const auto line = [&report](const char* text, std::uint64_t n) {
        report.line(QCoreApplication::translate("klichkoplet-cli", text).arg(n).toStdString());
    };
    line(QT_TRANSLATE_NOOP("klichkoplet-cli", "rejected for mixing Latin and Russian letters: %1"),
         r.mixedScripts);
    line(QT_TRANSLATE_NOOP("klichkoplet-cli", "rejected as taken: %1"), r.taken);
    line(QT_TRANSLATE_NOOP("klichkoplet-cli", "rejected as repeats: %1"), r.repeats);
}

}  // namespace

gen::NickShape shapeOf(const Options& options)
{
    gen::NickShape shape;
    for (std::size_t p = 0; p < options.fixed.size() && p < shape.fixed.size(); ++p)
        shape.fixed[p] = options.fixed[p];
    shape.capitalize = options.capitalize;
    shape.separator = options.separator;
    return shape;
}

// Two spellings of one file compare equal, as they do in the window.
std::string enginePath(const QString& path)
{
    return QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).toStdString();
}

namespace {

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

// The steps of a run; a signal noticed before the run itself throws
// Interrupted out of them.
int runSteps(const Options& options, std::FILE* err)
{
    if (options.stats)
        return runStats(options, stdout, err);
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

    gen::NickChecks checks;
    checks.unique = options.unique;
    checks.singleScript = options.singleScript;
    checks.setStopCheck(gen::StopCheck(&stopIfInterrupted));
    for (const QString& path : options.excludePaths) {
        try {
            checks.taken.load(enginePath(path), gen::StopCheck(&stopIfInterrupted));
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
    if (checks.unique || checks.singleScript || !checks.taken.empty())
        host.setChecks(&checks);
    host.setLikeRun(options.mode == gen::Mode::Like ? &like.run : nullptr);
    if (options.mode == gen::Mode::Letters)
        applyPattern(options.pattern, host.field());
    host.shape() = shapeOf(options);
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

    // A combination that cannot work is refused before anything is written.
    if (const QString refusal = checksRefusal(options, host); !refusal.isEmpty()) {
        report.line("klichkoplet-cli: " + refusal.toStdString());
        return ExitUsage;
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
        if (host.nickChecks())
            reportRejections(report, checks.rejections());
        if (options.mode == gen::Mode::Like)
            printLikeFigures(like, stats, err);
    }
    if (interrupted)
        return reportInterrupt(report, interrupted->signal, options.outputPath);
    return stats.outcome == gen::RunOutcome::Completed && !failure ? ExitMade : ExitStopped;
}

}  // namespace

int runTool(const Options& options, std::FILE* err)
{
    try {
        return runSteps(options, err);
    } catch (const Interrupted& stop) {
        Reporter report(err);
        return reportInterrupt(report, stop.signal, options.outputPath);
    }
}

}  // namespace cli
