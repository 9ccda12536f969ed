/*
 * Handles --like from its options to its reports. readLikeOptions checks the command line,
 * loadLike reads the example files and has the model built, and printLikeFigures and likeStatsText
 * describe the result, so they need a LikeRun and LikeSetup that loadLike has filled. Reading,
 * building and estimating are given a stop check that throws Interrupted after a signal; loadLike
 * catches only AppError, so that exception passes through to the caller.
 */
#include "cli/Like.h"

#include <cmath>

#include "cli/Interrupt.h"
#include "cli/Translation.h"
#include "formats/Paths.h"
#include "formats/Substitute.h"
#include "generation/AppError.h"

namespace cli {
namespace {

// Sample size and seed are fixed so that the same model gives the same estimate each time;
// likeStatsText prints both beside it.
constexpr std::uint64_t StatsSample = 100000;
constexpr std::uint32_t StatsSeed = 1;

// The format must take exactly one double. Longer results are cut to 63 characters.
std::string printed(double value, const char* format)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The held-out scores of the orders, or "" when none were scored.
std::string orderScores(const gen::LikeOrderScores& scores)
{
    if (scores.best == 0)
        return {};
    std::string each;
    // Scores are indexed by the order itself, from 1, and come out as "1: 2.900, 2: 2.400" and so
    // on.
    for (int k = 1; k <= gen::LikeCounts::MaxOrder; ++k)
        each += (k > 1 ? ", " : "") + std::to_string(k) + ": " + printed(scores.crossEntropy[k], "%.3f");
    return formats::substitute(tr("order scores, nats per character on %1 held-out examples: %2; best %3"),
                               {std::to_string(scores.scored), each, std::to_string(scores.best)});
}

constexpr std::uint64_t Megabyte = 1 << 20;

// Why a model was not built, with what to do instead.
std::string tooLargeText(const gen::LikeMemory& memory)
{
    const std::string order = std::to_string(memory.order);
    const std::string limit = std::to_string(memory.limit / Megabyte);
    // A need of 0 means there is no figure to quote, so the message says only that memory ran out.
    if (memory.needed == 0)
        return formats::substitute(tr("The model of the --like examples at order %1 ran out of memory (%2 MB on "
                                      "this machine); try a lower --order or fewer examples."),
                                   {order, limit});
    // The need is rounded up and the limit down: one byte over 1000 MB reads as 1001 MB against
    // 1000, never as two equal numbers.
    return formats::substitute(tr("The model of the --like examples at order %1 would need about %2 MB, more than "
                                  "the %3 MB of this machine; try a lower --order or fewer examples."),
                               {order, std::to_string((memory.needed + Megabyte - 1) / Megabyte), limit});
}

}  // namespace

std::string outOfMemoryText()
{
    return formats::substitute(tr("ran out of memory (%1 MB on this machine); try fewer nicks, smaller files, or "
                                  "with --like a lower --order or fewer examples."),
                               {std::to_string(gen::machineMemory() / Megabyte)});
}

const char* likeDescription()
{
    // The line breaks are part of the translated text, unlike those of the option descriptions,
    // which optionLines wraps to the width.
    return tr("\n"
              "With --like, each character is drawn after the up to N characters before it\n"
              "(the start of a name counts as one), from a model of the examples that mixes\n"
              "every shorter context in (interpolated Kneser-Ney), so that rare contexts still\n"
              "vary. By default the examples choose N: each order is scored on examples held\n"
              "out from it. Nick lengths follow the examples' lengths, and nicks equal to an\n"
              "example, ignoring letter case, are rejected.\n");
}

const char* likeExamples()
{
    return tr("  Twenty new names in the style of the starter file of Russian names:\n"
              "    klichkoplet-cli --count 20 --like /usr/share/klichkoplet/examples/names.txt\n");
}

std::vector<OptionInfo> likeOptionList()
{
    // N_ only marks the descriptions for translation; optionLines translates them when the help is
    // shown.
    return {
        {"like", "FILE",
         N_("New nicks in the style of the examples in FILE, one per line; repeat for more "
            "files.")},
        {"order", "N",
         N_("With --like: how many preceding characters choose the next, 1 to 6, or auto: the "
            "order that predicts held-out examples best (default).")},
        {"allow-examples", nullptr, N_("With --like: let a nick equal an example.")},
    };
}

std::string readLikeOptions(const CommandLine& line, LikeOptions& like)
{
    // Without --like the options that depend on it are refused rather than ignored, and `like` is
    // left untouched.
    if (!line.isSet("like")) {
        for (const char* name : {"order", "allow-examples"})
            if (line.isSet(name))
                return formats::substitute(tr("--%1 goes with --like"), {name});
        return {};
    }
    // value would quietly take the last of several, so a repeated --order is refused before it is
    // read.
    if (line.values("order").size() > 1)
        return formats::substitute(tr("--%1 is given more than once"), {"order"});

    like.paths = line.values("like");
    for (const std::string& path : like.paths)
        if (path.empty())
            return tr("--like needs a file name");
    std::string error;
    // With "auto", or no --order at all, like.order keeps the value it came in with.
    if (line.isSet("order") && line.value("order") != "auto") {
        const auto n = line.number("order", gen::LikeModel::MinOrder, gen::LikeModel::MaxOrder, error);
        // The error from number is dropped because it cannot mention auto. The range is written
        // out here and in the option's description, so both texts must follow MinOrder and
        // MaxOrder if those change.
        if (!n)
            return formats::substitute(tr("--order wants auto or a whole number from 1 to 6, not '%1'"),
                                       {line.value("order")});
        like.order = static_cast<int>(*n);
    }
    like.allowExamples = line.isSet("allow-examples");
    return {};
}

// False means the reason has been reported already. `setup` may then be partly filled and should
// not be used.
bool loadLike(const gen::RunSettings& settings, bool scoreOrders, gen::LikeRun& run, LikeSetup& setup, Reporter& report)
{
    const gen::StopCheck stop(&stopIfInterrupted);
    gen::LikeExamples examples;
    try {
        for (const std::string& path : settings.like.paths) {
            // The file is opened by its absolute path, but the path is kept as the user gave it
            // for warnings and reports.
            setup.files.push_back({path, examples.addFile(formats::absolutePath(path), stop)});
            // A warning does not stop the load; only an AppError does, and then the remaining
            // files are not read.
            if (const std::string warning = fileWarning(path, &setup.files.back().facts); !warning.empty())
                report.line(warning);
        }
    } catch (const gen::AppError& e) {
        report.error(e);
        return false;
    }
    // Counted over all files together, so one file may hold a single example if another supplies
    // the rest.
    if (examples.count() < 2) {
        report.line(tr("Fewer than 2 usable examples in the --like files (an example is a "
                       "non-empty line of at most 32 characters)."));
        return false;
    }
    if (examples.count() > gen::LikeExamples::MaxCount) {
        report.line(formats::substitute(tr("More than %1 examples in the --like files."),
                                        {std::to_string(gen::LikeExamples::MaxCount)}));
        return false;
    }
    // The examples are local to this function, so the counts the reports need are copied out
    // before it returns.
    setup.examples = examples.count();
    setup.tooLong = examples.tooLong();
    setup.unmapped = examples.unmapped();
    // Too little memory comes back as a refusal in the result, not as an AppError, and so is
    // tested separately.
    const gen::LikeMemory memory = gen::prepareLikeRun(examples, settings, run, stop, scoreOrders);
    if (memory.refused) {
        report.line(tooLargeText(memory));
        return false;
    }
    return true;
}

void printLikeFigures(const gen::LikeRun& run, const LikeSetup& setup, const gen::RunStats& stats, Reporter& report)
{
    for (const ExamplesFile& file : setup.files)
        report.line(describeFile("examples file", file.path, &file.facts));
    const gen::LikeModel& model = run.model;
    // The numbers follow the list of values, not the order of the lines: %9 is the ninth value,
    // setup.unmapped, though it stands second in the text. A new figure goes at the end of the
    // list, so that existing numbers in the translations keep their meaning.
    std::string lines = formats::substitute(
        tr("examples: %1 (lines longer than 32 characters left out: %2)\n"
           "lines with a character Windows-1251 lacks left out: %9\n"
           "model: order %3, %4 contexts, %5 continuations, %6 bytes\n"
           "rejected for their length: %7\n"
           "rejected for runs of consonants or vowels longer than the examples': %10\n"
           "rejected as examples: %8"),
        {std::to_string(setup.examples), std::to_string(setup.tooLong), std::to_string(model.order()),
         std::to_string(model.contexts()), std::to_string(model.continuations()), std::to_string(model.bytes()),
         std::to_string(stats.rejectedLength), std::to_string(stats.rejectedExamples), std::to_string(setup.unmapped),
         std::to_string(stats.rejectedClusters)});
    report.line(lines);
    // Empty when no orders were scored, and then no line is printed.
    if (const std::string scores = orderScores(run.scores); !scores.empty())
        report.line(scores);
}

namespace {

// An estimate whose standard error is a good part of it is given only as a
// power of ten: its digits would mean nothing.
std::string estimateText(double nicks, double errorPercent)
{
    // Estimates below 10 take this branch whatever their error, which also keeps 0 away from the
    // logarithm in the other one.
    if (errorPercent <= 30 || nicks < 10) {
        // Large figures as a power of ten a reader takes in at once, not 5.65e+11.
        const int power = nicks >= 1e6 ? static_cast<int>(std::floor(std::log10(nicks))) : 0;
        // 565,000,000,000 has power 11 and becomes "5.65 × 10^11".
        const std::string figure = power == 0
            ? printed(nicks, "%.3g")
            : printed(nicks / std::pow(10.0, power), "%.3g") + " × 10^" + std::to_string(power);
        return formats::substitute(tr("about %1 (an estimate, standard error %2%)"),
                                   {figure, printed(errorPercent, "%.1f")});
    }
    // The exponent is rounded to the nearest whole number: 400,000,000 has a logarithm of about
    // 8.6 and is given as 10^9.
    return formats::substitute(tr("about 10^%1, roughly (the estimate is too uncertain for more "
                                  "digits: standard error %2%)"),
                               {std::to_string(std::lround(std::log10(nicks))), printed(errorPercent, "%.0f")});
}

}  // namespace

std::string likeStatsText(const gen::LikeRun& run, const LikeSetup& setup, bool pronounceable)
{
    // Draws the whole sample on each call, so this is the slow step here, and a signal can end it.
    const gen::LikeEstimate e =
        gen::estimateNicks(run, StatsSample, StatsSeed, gen::StopCheck(&stopIfInterrupted), pronounceable);
    const std::string kind = run.allowExamples ? tr("distinct nicks") : tr("distinct new nicks");
    // The standard error as a percentage of the estimate, which is the form estimateText expects.
    // An estimate of 0 would divide by zero and gets 0 instead.
    const double error = e.nicks > 0 ? 100 * e.standardError / e.nicks : 0;
    // There is a score to show only when the orders were compared; otherwise the text after the
    // order stays empty.
    const std::string crossEntropy = run.scores.best == 0
        ? std::string()
        : formats::substitute(tr(" (held-out cross-entropy %1 nats per character)"),
                              {printed(run.scores.crossEntropy[run.model.order()], "%.3f")});
    // %13 and %16 can be empty, so they bring their own spaces: %13 ends with one and %16 begins
    // with one. Whether examples are allowed changes both %8 and %13, which must agree.
    const std::string text = formats::substitute(
        tr("mode: in the style of examples\n"
           "examples: %1\n"
           "order: %2%16\n"
           "model: %3 contexts, %4 continuations, %5 bytes\n"
           "lengths: %6 to %7\n"
           "%8 it can make: %9\n"
           "  method: %11 candidates drawn from seed %12; each one of an allowed length,\n"
           "  with no run of consonants or vowels longer than the examples',\n"
           "  %13scores 1/p, p being its chance of being drawn, and the mean score\n"
           "  estimates the number of such nicks (%14 candidates passed, %15 of them\n"
           "  distinct). Rules and other filters are not counted.\n"),
        {std::to_string(setup.examples), std::to_string(run.model.order()), std::to_string(run.model.contexts()),
         std::to_string(run.model.continuations()), std::to_string(run.model.bytes()), std::to_string(run.minLength),
         std::to_string(run.maxLength), kind, estimateText(e.nicks, error), std::string(), std::to_string(e.sample),
         std::to_string(StatsSeed), run.allowExamples ? std::string() : std::string(tr("that is not an example ")),
         std::to_string(e.passed), std::to_string(e.distinct), crossEntropy});
    // The pronounceable count is optional in the estimate; without it the text ends here.
    if (!e.sayableNicks)
        return text;
    const double sayableError = *e.sayableNicks > 0 ? 100 * e.sayableError / *e.sayableNicks : 0;
    // A part of the total above, with its own standard error, so it may be shown with digits while
    // the total is not, or the reverse.
    return text + formats::substitute(tr("Of them pronounceable: %1\n"), {estimateText(*e.sayableNicks, sayableError)});
}

}  // namespace cli
