#include "cli/Like.h"

#include <QCoreApplication>

#include <algorithm>

#include "cli/FileReport.h"
#include "cli/Stats.h"
#include "cli/Tool.h"
#include "generation/AppError.h"
#include "generation/LikeEstimate.h"

namespace cli {
namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

constexpr int MaxLength = static_cast<int>(gen::LikeExamples::MaxLength);
constexpr std::uint64_t StatsSample = 100000;
constexpr std::uint32_t StatsSeed = 1;

// The whole number of an option within [low, high], or the usage error.
std::optional<int> number(const QCommandLineParser& parser, const QString& name, int low, int high,
                          QString& error)
{
    const QString text = parser.value(name);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok && value >= low && value <= high)
        return value;
    error = QCoreApplication::translate("klichkoplet-cli", "--%1 wants a whole number from %2 to %3, not '%4'").arg(name).arg(low).arg(high).arg(text);
    return std::nullopt;
}

}  // namespace

QString likeDescription()
{
    return QCoreApplication::translate("klichkoplet-cli", "\n"
              "With --like, each character is drawn after the up to N characters before it\n"
              "(the start of a name counts as one), as often as it followed them in the\n"
              "examples; contexts seen only once give way to shorter ones. A nick ends where\n"
              "an example could end, or at 32 characters. Nicks equal to an example,\n"
              "ignoring letter case, are rejected.\n");
}

QString likeExamples()
{
    return QCoreApplication::translate("klichkoplet-cli", "  Twenty new names in the style of a file of names:\n"
              "    klichkoplet-cli --count 20 --like names.txt\n");
}

QList<QCommandLineOption> likeOptionList()
{
    auto option = [](const char* name, const QString& description, const char* valueName = nullptr) {
        QCommandLineOption o(QString::fromLatin1(name), description);
        if (valueName)
            o.setValueName(QString::fromLatin1(valueName));
        return o;
    };
    return {
        option("like",
               QCoreApplication::translate("klichkoplet-cli", "New nicks in the style of the examples in FILE, one per line; repeat for more "
                  "files."),
               "FILE"),
        option("order", QCoreApplication::translate("klichkoplet-cli", "With --like: how many preceding characters choose the next, 1 to 6 "
                           "(default 3)."),
               "N"),
        option("min-length", QCoreApplication::translate("klichkoplet-cli", "With --like: the shortest nick, 1 to 32 (default: the shortest "
                                "example, at most --max-length)."),
               "N"),
        option("max-length", QCoreApplication::translate("klichkoplet-cli", "With --like: the longest nick, 1 to 32 (default: the longest "
                                "example, at least --min-length)."),
               "N"),
        option("allow-examples", QCoreApplication::translate("klichkoplet-cli", "With --like: let a nick equal an example.")),
    };
}

QString readLikeOptions(const QCommandLineParser& parser, LikeOptions& like)
{
    const QString order = QStringLiteral("order");
    const QString minLength = QStringLiteral("min-length");
    const QString maxLength = QStringLiteral("max-length");
    if (!parser.isSet(QStringLiteral("like"))) {
        for (const QString& name : {order, minLength, maxLength, QStringLiteral("allow-examples")})
            if (parser.isSet(name))
                return QCoreApplication::translate("klichkoplet-cli", "--%1 goes with --like").arg(name);
        return {};
    }
    for (const QString& name : {order, minLength, maxLength})
        if (parser.values(name).size() > 1)
            return QCoreApplication::translate("klichkoplet-cli", "--%1 is given more than once").arg(name);

    like.paths = parser.values(QStringLiteral("like"));
    if (like.paths.contains(QString()))
        return QCoreApplication::translate("klichkoplet-cli", "--like needs a file name");
    QString error;
    if (parser.isSet(order)) {
        const auto n = number(parser, order, gen::LikeModel::MinOrder, gen::LikeModel::MaxOrder, error);
        if (!n)
            return error;
        like.order = *n;
    }
    for (const auto& [name, value] : {std::pair{minLength, &like.minLength}, std::pair{maxLength, &like.maxLength}})
        if (parser.isSet(name)) {
            *value = number(parser, name, 1, MaxLength, error);
            if (!*value)
                return error;
        }
    if (like.minLength && like.maxLength && *like.minLength > *like.maxLength)
        return QCoreApplication::translate("klichkoplet-cli", "--min-length %1 is above --max-length %2").arg(*like.minLength).arg(*like.maxLength);
    like.allowExamples = parser.isSet(QStringLiteral("allow-examples"));
    return {};
}

bool loadLike(const LikeOptions& options, const std::vector<std::string>& paths, LikeSetup& setup,
              std::FILE* err)
{
    gen::LikeExamples examples;
    for (const std::string& path : paths)
        examples.addFile(path);
    if (examples.count() < 2) {
        std::fprintf(err, "%s\n",
                     utf8(QCoreApplication::translate("klichkoplet-cli", "Fewer than 2 usable examples in the --like files (an example is a "
                             "non-empty line of at most 32 characters).")).c_str());
        return false;
    }
    if (examples.count() > gen::LikeExamples::MaxCount) {
        std::fprintf(err, "%s\n",
                     utf8(QCoreApplication::translate("klichkoplet-cli", "More than %1 examples in the --like files.").arg(gen::LikeExamples::MaxCount))
                         .c_str());
        return false;
    }
    setup.examples = examples.count();
    setup.tooLong = examples.tooLong();
    setup.unmapped = examples.unmapped();
    gen::LikeRun& run = setup.run;
    run.build(examples, options.order);
    const int shortest = static_cast<int>(examples.shortest());
    const int longest = static_cast<int>(examples.longest());
    run.minLength = options.minLength.value_or(std::min(shortest, options.maxLength.value_or(shortest)));
    run.maxLength = options.maxLength.value_or(std::max(longest, run.minLength));
    run.allowExamples = options.allowExamples;
    return true;
}

void printLikeFigures(const LikeSetup& setup, const gen::RunStats& stats, std::FILE* err)
{
    const gen::LikeModel& model = setup.run.model;
    const QString lines =
        QCoreApplication::translate("klichkoplet-cli", "examples: %1 (lines longer than 32 characters left out: %2)\n"
           "lines with a character Windows-1251 lacks left out: %9\n"
           "model: order %3, %4 contexts, %5 continuations, %6 bytes\n"
           "rejected for their length: %7\n"
           "rejected as examples: %8\n")
            .arg(setup.examples)
            .arg(setup.tooLong)
            .arg(model.order())
            .arg(model.contexts())
            .arg(model.continuations())
            .arg(model.bytes())
            .arg(stats.rejectedLength)
            .arg(stats.rejectedExamples)
            .arg(setup.unmapped);
    std::fputs(utf8(lines).c_str(), err);
}

void printLikeStats(const LikeSetup& setup, std::FILE* out)
{
    const gen::LikeRun& run = setup.run;
    const gen::LikeEstimate e = gen::estimateNicks(run, StatsSample, StatsSeed);
    const QString kind = run.allowExamples ? QCoreApplication::translate("klichkoplet-cli", "distinct nicks") : QCoreApplication::translate("klichkoplet-cli", "distinct new nicks");
    const double error = e.nicks > 0 ? 100 * e.standardError / e.nicks : 0;
    const QString lines =
        QCoreApplication::translate("klichkoplet-cli", "mode: in the style of examples\n"
           "examples: %1\n"
           "order: %2\n"
           "model: %3 contexts, %4 continuations, %5 bytes\n"
           "lengths: %6 to %7\n"
           "%8 it can make: about %9 (an estimate, standard error %10%)\n"
           "  method: %11 candidates drawn from seed %12; each one of an allowed length\n"
           "  %13scores 1/p, p being its chance of being drawn, and the mean score\n"
           "  estimates the number of such nicks (%14 candidates passed, %15 of them\n"
           "  distinct). Rules and other filters are not counted.\n")
            .arg(setup.examples)
            .arg(run.model.order())
            .arg(run.model.contexts())
            .arg(run.model.continuations())
            .arg(run.model.bytes())
            .arg(run.minLength)
            .arg(run.maxLength)
            .arg(kind)
            .arg(e.nicks, 0, 'g', 3)
            .arg(error, 0, 'f', 1)
            .arg(e.sample)
            .arg(StatsSeed)
            .arg(run.allowExamples ? QString() : QCoreApplication::translate("klichkoplet-cli", "that is not an example "))
            .arg(e.passed)
            .arg(e.distinct);
    std::fputs(utf8(lines).c_str(), out);
}

int runLikeStats(const LikeOptions& options, const std::vector<std::string>& paths, std::FILE* out,
                 std::FILE* err)
{
    LikeSetup setup;
    try {
        if (!loadLike(options, paths, setup, err))
            return ExitStopped;
    } catch (const gen::AppError& e) {
        const auto at = std::find(paths.begin(), paths.end(), e.path());
        const QString given = at == paths.end() ? QString::fromStdString(e.path())
                                                : options.paths[static_cast<int>(at - paths.begin())];
        std::fprintf(err, "%s: %s\n", utf8(given).c_str(), gen::withFullStop(errorText(e)).c_str());
        return ExitStopped;
    }
    printLikeStats(setup, out);
    return finishStats(out, err);
}

}  // namespace cli
