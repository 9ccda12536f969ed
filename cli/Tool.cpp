#include "cli/Tool.h"

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include <sys/random.h>

#include "cli/AttemptLimit.h"
#include "cli/CliHost.h"
#include "cli/Inputs.h"
#include "cli/Interrupt.h"
#include "cli/Stats.h"
#include "cli/Translation.h"
#include "formats/Paths.h"
#include "formats/Pattern.h"
#include "formats/Substitute.h"
#include "generation/Messages.h"
#include "generation/Random.h"
#include "generation/Run.h"
#include "generation/TextFile.h"

namespace cli {
namespace {

// The seed of the run: the one given, or one from the system's random source,
// so that runs started together differ; remembered for --verbose.
class SeedSource final : public gen::Clock {
public:
    explicit SeedSource(std::optional<std::uint32_t> fixed) : fixed_(fixed) {}
    std::uint32_t seedNow() override
    {
        taken_ = fixed_ ? *fixed_ : randomSeed();
        return *taken_;
    }
    std::optional<std::uint32_t> taken() const { return taken_; }

private:
    std::uint32_t randomSeed()
    {
        std::uint32_t seed = 0;
        if (::getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed))
            return seed;
        return clock_.seedNow();  // no random source: the time of day at least
    }

    std::optional<std::uint32_t> fixed_;
    gen::SystemClock clock_;
    std::optional<std::uint32_t> taken_;
};

// Where the nicks would go if --stats made any.
class NoOutput final : public NickOutput {
public:
    void add(std::string_view) override {}
    void finish() override {}
};

// Everything a run or the figures need beside the host, read before either
// starts.
struct Prepared {
    LikeSetup like;
    NoOutput none;
    std::unique_ptr<NickOutput> output;
};

// A rule file that cannot be read would stop the run at its first test: say
// so before the run, naming the file. --stats reads neither rules nor taken
// names, which its figures leave out.
bool readInputs(const Options& options, Prepared& prepared, CliHost& host, Reporter& report)
{
    if (!options.stats) {
        for (const std::string& path : options.rulePaths) {
            try {
                gen::checkReadable(formats::absolutePath(path));
            } catch (const gen::AppError& e) {
                report.error(e, path);
                return false;
            }
        }
        if (!loadChecks(options.checks, host.checks(), report))
            return false;
    }
    return options.mode != gen::Mode::Like || loadLike(options, options.stats, host.like(), prepared.like, report);
}

bool openNickOutput(const Options& options, std::FILE* out, Prepared& prepared, Reporter& report)
{
    if (options.stats)
        return true;
    try {
        prepared.output = openOutput(options.output, out);
        return true;
    } catch (const gen::AppError& e) {
        report.error(e);
        return false;
    }
}

// The files of the run on the host: the rules and the pieces file.
bool setUpHost(const Options& options, CliHost& host, Reporter& report)
{
    if (!options.stats)
        for (const std::string& path : options.rulePaths)
            host.rules().add(formats::absolutePath(path));
    if (options.mode != gen::Mode::Pieces)
        return true;
    try {
        if (host.pieces().load(formats::absolutePath(options.piecesPath)) == gen::PiecesFile::LoadResult::TooFewLines) {
            report.line(formats::substitute(
                tr("%1 holds fewer than two pieces; a pieces file needs at least two lines, one piece "
                   "each."),
                {options.piecesPath}));
            return false;
        }
    } catch (const gen::AppError& e) {
        report.error(e, options.piecesPath);
        return false;
    }
    return true;
}

// --stats: the figures of the settings on `out`.
int printFigures(const Options& options, const Prepared& prepared, CliHost& host, std::FILE* out, Reporter& report)
{
    const std::string text = forTerminal(options.mode == gen::Mode::Like
                                             ? likeStatsText(host.like(), prepared.like, options.checks.pronounceable)
                                             : statsText(host, options.count, options.checks));
    try {
        writeToStream(out, text.data(), text.size());
    } catch (const gen::AppError& e) {
        report.error(e);
        return ExitStopped;
    }
    return ExitMade;
}

// What a run leaves: the figures --verbose prints and how it ended.
struct RunResult {
    gen::RunStats stats;
    std::optional<std::uint32_t> seed;
    std::optional<gen::AppError> failure;
    std::optional<gen::TextRefused> refused;  // a file refused for what it holds
    std::optional<Interrupted> interrupted;
};

RunResult makeNicks(const Options& options, CliHost& host, NickOutput& output)
{
    RunResult result;
    SeedSource clock(options.seed);
    gen::Lcg random;
    try {
        stopIfInterrupted();
        gen::generate(host, random, clock, result.stats);
    } catch (const gen::TextRefused& e) {
        result.refused = e;  // a rule file read at the run's first test
    } catch (const gen::AppError& e) {
        result.failure = e;
    } catch (const Interrupted& stop) {
        result.interrupted = stop;
    }
    result.seed = clock.taken();

    // Whatever the run made stays made: a stopped run still writes its nicks.
    // Only a refused setting, which makes nothing, leaves a nick file alone;
    // a failed write or an interrupted run leaves it as it was.
    if (result.stats.candidates > 0 && !host.outputFailed() && !result.interrupted) {
        try {
            stopIfInterrupted();  // the nick file is unfinished until here
            output.finish();
        } catch (const gen::AppError& e) {
            if (!result.failure && !result.refused)
                result.failure = e;
        } catch (const Interrupted& stop) {
            result.interrupted = stop;
        }
    }
    return result;
}

void reportRun(const Options& options, const Prepared& prepared, CliHost& host, const RunResult& run, Reporter& report)
{
    for (const std::string& text : host.messages())
        report.message(text);
    reportAttemptLimit(options, run.stats, host.checks().rejections(), report);
    if (run.refused)
        report.error(*run.refused);
    if (run.failure)
        report.error(*run.failure);
    const std::vector<std::string>& rulePaths = host.rules().paths();
    for (std::size_t i = 0; i < rulePaths.size(); ++i)
        if (const std::string warning = fileWarning(rulePaths[i], host.rules().facts(i)); !warning.empty())
            report.line(warning);
    if (const std::string warning = fileWarning(host.pieces().path(), host.pieces().facts()); !warning.empty())
        report.line(warning);
    if (!options.verbose)
        return;
    for (std::size_t i = 0; i < rulePaths.size(); ++i)
        report.line(describeFile("rule file", rulePaths[i], host.rules().facts(i)));
    if (host.pieces().loaded())
        report.line(describeFile("pieces file", host.pieces().path(), host.pieces().facts()));
    const auto figure = [&report](const char* text, std::uint64_t value) {
        report.line(formats::substitute(tr(text), {std::to_string(value)}));
    };
    if (run.seed)
        figure(N_("seed: %1"), *run.seed);
    figure(N_("candidates built: %1"), run.stats.candidates);
    figure(N_("rejected: %1"), run.stats.rejected);
    figure(N_("nicks made: %1"), run.stats.made);
    if (host.nickChecks())
        reportRejections(report, options.checks, options.mode, host.checks().rejections());
    if (options.mode == gen::Mode::Like)
        printLikeFigures(host.like(), prepared.like, run.stats, report);
}

}  // namespace

int runTool(const Options& options, std::FILE* out, std::FILE* err)
{
    Reporter report(err);
    for (const InputFile& input : inputFiles(options))
        report.spell(formats::absolutePath(input.path), input.path);
    report.setOutput(options.output.path);
    try {
        Prepared prepared;
        CliHost host(options);
        if (!readInputs(options, prepared, host, report) || !openNickOutput(options, out, prepared, report))
            return ExitStopped;
        NickOutput& output = prepared.output ? *prepared.output : prepared.none;
        host.setOutput(output);
        if (!setUpHost(options, host, report))
            return ExitStopped;
        if (options.stats)
            return printFigures(options, prepared, host, out, report);
        // A combination that cannot work is refused before anything is written.
        if (const auto refusal = checksRefusal(options.checks, host)) {
            report.line("klichkoplet-cli: " + refusalText(*refusal, options.count));
            return ExitUsage;
        }
        const RunResult run = makeNicks(options, host, output);
        prepared.output.reset();
        reportRun(options, prepared, host, run, report);
        if (run.interrupted)
            return report.interrupted(run.interrupted->signal, options.output.path);
        return run.stats.outcome == gen::RunOutcome::Completed && !run.failure && !run.refused ? ExitMade : ExitStopped;
    } catch (const Interrupted& stop) {
        return report.interrupted(stop.signal, options.output.path);
    }
}

}  // namespace cli

namespace cli {

int runCommandLine(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err)
{
    ParsedArguments parsed = parseArguments(arguments);
    if (parsed.action == ParsedArguments::Action::Run) {
        if (auto clash = outputReplacesInput(parsed.options)) {
            parsed.action = ParsedArguments::Action::UsageError;
            parsed.error = std::move(*clash);
        }
    }
    switch (parsed.action) {
    case ParsedArguments::Action::Help:
        std::fputs(forTerminal(helpText()).c_str(), out);
        return std::fflush(out) == 0 ? ExitMade : ExitStopped;
    case ParsedArguments::Action::Version:
        std::fprintf(out, "klichkoplet-cli %s\n", KLICHKOPLET_VERSION);
        return std::fflush(out) == 0 ? ExitMade : ExitStopped;
    case ParsedArguments::Action::UsageError:
        std::fputs(forTerminal("klichkoplet-cli: " + parsed.error + '\n' + usageHint()).c_str(), err);
        return ExitUsage;
    case ParsedArguments::Action::Run: break;
    }
    try {
        return runTool(parsed.options, out, err);
    } catch (const std::bad_alloc&) {
        // Whatever ran out of memory, the user hears what to ask for instead.
        std::fputs(forTerminal("klichkoplet-cli: " + outOfMemoryText() + '\n').c_str(), err);
        return ExitStopped;
    } catch (const std::exception& e) {
        std::fputs(forTerminal(std::string("klichkoplet-cli: ") + e.what() + '\n').c_str(), err);
        return ExitStopped;
    }
}

}  // namespace cli
