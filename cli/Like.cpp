#include "cli/Like.h"

#include "cli/Translation.h"
#include "formats/Paths.h"
#include "formats/Substitute.h"
#include "generation/AppError.h"
#include "generation/LikeEstimate.h"
#include "generation/LikeLengths.h"

namespace cli {
namespace {

constexpr std::uint64_t StatsSample = 100000;
constexpr std::uint32_t StatsSeed = 1;

std::string printed(double value, const char* format)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

const char* likeDescription()
{
    return tr("\n"
              "With --like, each character is drawn after the up to N characters before it\n"
              "(the start of a name counts as one), as often as it followed them in the\n"
              "examples; contexts seen only once give way to shorter ones. A nick ends where\n"
              "an example could end, or at 32 characters. Nicks equal to an example,\n"
              "ignoring letter case, are rejected.\n");
}

const char* likeExamples()
{
    return tr("  Twenty new names in the style of the starter file of Russian names:\n"
              "    klichkoplet-cli --count 20 --like /usr/share/klichkoplet/examples/names.txt\n");
}

std::vector<OptionInfo> likeOptionList()
{
    return {
        {"like", "FILE",
         N_("New nicks in the style of the examples in FILE, one per line; repeat for more "
            "files.")},
        {"order", "N",
         N_("With --like: how many preceding characters choose the next, 1 to 6 (default 3).")},
        {"allow-examples", nullptr, N_("With --like: let a nick equal an example.")},
    };
}

std::string readLikeOptions(const CommandLine& line, LikeOptions& like)
{
    if (!line.isSet("like")) {
        for (const char* name : {"order", "allow-examples"})
            if (line.isSet(name))
                return formats::substitute(tr("--%1 goes with --like"), {name});
        return {};
    }
    if (line.values("order").size() > 1)
        return formats::substitute(tr("--%1 is given more than once"), {"order"});

    like.paths = line.values("like");
    for (const std::string& path : like.paths)
        if (path.empty())
            return tr("--like needs a file name");
    std::string error;
    if (line.isSet("order")) {
        const auto n = line.number("order", gen::LikeModel::MinOrder, gen::LikeModel::MaxOrder, error);
        if (!n)
            return error;
        like.order = static_cast<int>(*n);
    }
    like.allowExamples = line.isSet("allow-examples");
    return {};
}

bool loadLike(const LikeOptions& options, std::optional<int> minLength, std::optional<int> maxLength,
              LikeSetup& setup, Reporter& report)
{
    gen::LikeExamples examples;
    try {
        for (const std::string& path : options.paths)
            examples.addFile(formats::absolutePath(path));
    } catch (const gen::AppError& e) {
        report.error(e);
        return false;
    }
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
    setup.examples = examples.count();
    setup.tooLong = examples.tooLong();
    setup.unmapped = examples.unmapped();
    gen::LikeRun& run = setup.run;
    run.build(examples, options.order);
    const gen::LengthRange lengths = gen::likeLengths(examples, minLength, maxLength);
    run.minLength = lengths.min;
    run.maxLength = lengths.max;
    run.allowExamples = options.allowExamples;
    return true;
}

void printLikeFigures(const LikeSetup& setup, const gen::RunStats& stats, Reporter& report)
{
    const gen::LikeModel& model = setup.run.model;
    std::string lines = formats::substitute(
        tr("examples: %1 (lines longer than 32 characters left out: %2)\n"
           "lines with a character Windows-1251 lacks left out: %9\n"
           "model: order %3, %4 contexts, %5 continuations, %6 bytes\n"
           "rejected for their length: %7\n"
           "rejected as examples: %8"),
        {std::to_string(setup.examples), std::to_string(setup.tooLong), std::to_string(model.order()),
         std::to_string(model.contexts()), std::to_string(model.continuations()),
         std::to_string(model.bytes()), std::to_string(stats.rejectedLength),
         std::to_string(stats.rejectedExamples), std::to_string(setup.unmapped)});
    report.line(lines);
}

std::string likeStatsText(const LikeSetup& setup)
{
    const gen::LikeRun& run = setup.run;
    const gen::LikeEstimate e = gen::estimateNicks(run, StatsSample, StatsSeed);
    const std::string kind = run.allowExamples ? tr("distinct nicks") : tr("distinct new nicks");
    const double error = e.nicks > 0 ? 100 * e.standardError / e.nicks : 0;
    return formats::substitute(
        tr("mode: in the style of examples\n"
           "examples: %1\n"
           "order: %2\n"
           "model: %3 contexts, %4 continuations, %5 bytes\n"
           "lengths: %6 to %7\n"
           "%8 it can make: about %9 (an estimate, standard error %10%)\n"
           "  method: %11 candidates drawn from seed %12; each one of an allowed length\n"
           "  %13scores 1/p, p being its chance of being drawn, and the mean score\n"
           "  estimates the number of such nicks (%14 candidates passed, %15 of them\n"
           "  distinct). Rules and other filters are not counted.\n"),
        {std::to_string(setup.examples), std::to_string(run.model.order()),
         std::to_string(run.model.contexts()), std::to_string(run.model.continuations()),
         std::to_string(run.model.bytes()), std::to_string(run.minLength),
         std::to_string(run.maxLength), kind, printed(e.nicks, "%.3g"), printed(error, "%.1f"),
         std::to_string(e.sample), std::to_string(StatsSeed),
         run.allowExamples ? std::string() : std::string(tr("that is not an example ")),
         std::to_string(e.passed), std::to_string(e.distinct)});
}

}  // namespace cli
