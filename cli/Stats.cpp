#include "cli/Stats.h"

#include <QCoreApplication>

#include <cmath>
#include <string>

#include "cli/CliHost.h"
#include "cli/FileReport.h"
#include "cli/Interrupt.h"
#include "cli/Like.h"
#include "cli/Pattern.h"
#include "cli/Tool.h"
#include "generation/AppError.h"
#include "generation/LetterPlan.h"
#include "generation/Messages.h"

namespace cli {
namespace {

// The texts, marked for lupdate.
const char* const DistinctExact = QT_TRANSLATE_NOOP("klichkoplet-cli", "Distinct nicks: %1 (exact)");
const char* const DistinctAtMost = QT_TRANSLATE_NOOP(
    "klichkoplet-cli",
    "Distinct nicks: at most %1 (pieces glued in different ways, or cut at 32 characters, can "
    "give one nick)");
const char* const DistinctLog2 = QT_TRANSLATE_NOOP("klichkoplet-cli", "log2 of the distinct nicks: %1");
const char* const OneAlphabet = QT_TRANSLATE_NOOP(
    "klichkoplet-cli",
    "Of them in one alphabet, not mixing Latin and Russian letters: %1 (exact; the figures "
    "below leave --single-script out)");
const char* const CollisionExact = QT_TRANSLATE_NOOP(
    "klichkoplet-cli",
    "Collision entropy: %1 bits (exact); two nicks are equal with a chance of %2");
const char* const CollisionAtMost = QT_TRANSLATE_NOOP(
    "klichkoplet-cli",
    "Collision entropy: at most %1 bits; two nicks are equal with a chance of at least %2");
const char* const RepeatsExact = QT_TRANSLATE_NOOP(
    "klichkoplet-cli", "Nicks expected to repeat an earlier one among %1: %2 (exact)");
const char* const RepeatsAtLeast = QT_TRANSLATE_NOOP(
    "klichkoplet-cli", "Nicks expected to repeat an earlier one among %1: at least %2");
const char* const RepeatsBetween = QT_TRANSLATE_NOOP(
    "klichkoplet-cli",
    "Nicks expected to repeat an earlier one among %1: between %2 and %3 (bounds: the nicks "
    "fall into too many groups of equal chance to add up one by one)");
const char* const LeftOut =
    QT_TRANSLATE_NOOP("klichkoplet-cli", "Rules and taken names are left out of these figures.");
const char* const AllMixed = QT_TRANSLATE_NOOP(
    "klichkoplet-cli",
    "--single-script: every nick these settings make mixes Latin and Russian letters");
const char* const TooFew = QT_TRANSLATE_NOOP(
    "klichkoplet-cli",
    "--unique: these settings make only %1 distinct nicks, fewer than the %2 asked");
const char* const TooFewAtMost = QT_TRANSLATE_NOOP(
    "klichkoplet-cli",
    "--unique: these settings make at most %1 distinct nicks, fewer than the %2 asked");
const char* const TooFewInOneAlphabet = QT_TRANSLATE_NOOP(
    "klichkoplet-cli",
    "--unique: these settings make only %1 distinct nicks in one alphabet, fewer than the %2 "
    "asked");

QString translated(const char* text) { return QCoreApplication::translate("klichkoplet-cli", text); }

QString number(long double value) { return QString::number(static_cast<double>(value), 'g', 4); }

QString fixed(long double value) { return QString::number(static_cast<double>(value), 'f', 2); }

QString whole(const gen::BigCount& count) { return QString::fromStdString(count.toString()); }

// Where the nicks would go if --stats made any.
class NoOutput final : public NickOutput {
public:
    void add(std::string_view) override {}
    void finish() override {}
};

}  // namespace

gen::NickSpace spaceOf(const Options& options, CliHost& host, bool chances)
{
    const gen::StopCheck stop(&stopIfInterrupted);
    if (options.mode == gen::Mode::Letters)
        return gen::letterSpace(gen::LetterPlan(host.field(), shapeOf(options)), chances, stop);
    return gen::pieceSpace(host.pieces(), options.perNick, options.separator, chances, stop);
}

QString statsText(const Options& options, const gen::NickSpace& space)
{
    QStringList lines;
    lines << translated(space.distinctExact ? DistinctExact : DistinctAtMost)
                 .arg(whole(space.distinct));
    lines << translated(DistinctLog2).arg(fixed(space.distinct.log2()));
    if (options.singleScript && space.oneScript)
        lines << translated(OneAlphabet).arg(whole(*space.oneScript));
    const long double chance = std::exp2(-space.collisionBits);
    lines << translated(space.collisionExact ? CollisionExact : CollisionAtMost)
                 .arg(fixed(space.collisionBits), number(chance));
    const gen::Repeats repeats = gen::expectedRepeats(space, options.count);
    // Bounds that agree to the digits printed give the figure itself.
    if (!space.groupsExact || number(repeats.low) == number(repeats.high))
        lines << translated(space.groupsExact ? RepeatsExact : RepeatsAtLeast)
                     .arg(options.count)
                     .arg(number(repeats.low));
    else
        lines << translated(RepeatsBetween)
                     .arg(options.count)
                     .arg(number(repeats.low), number(repeats.high));
    lines << translated(LeftOut);
    return lines.join(u'\n') + u'\n';
}

QString checksRefusal(const Options& options, CliHost& host)
{
    // In the style of examples only a sample can estimate the nicks; the
    // attempt limit stops a run that runs out of them.
    if (options.mode == gen::Mode::Like || (!options.unique && !options.singleScript))
        return {};
    const gen::NickSpace space = spaceOf(options, host, false);
    const bool oneScript = options.singleScript && space.oneScript;
    if (oneScript && space.oneScript->compare(0) == 0)
        return translated(AllMixed);
    const gen::BigCount& most = oneScript ? *space.oneScript : space.distinct;
    if (!options.unique || most.compare(static_cast<std::uint64_t>(options.count)) >= 0)
        return {};
    const char* text = oneScript ? TooFewInOneAlphabet
        : space.distinctExact    ? TooFew
                                 : TooFewAtMost;
    return translated(text).arg(whole(most)).arg(options.count);
}

int runStats(const Options& options, std::FILE* out, std::FILE* err)
{
    if (options.mode == gen::Mode::Like) {
        std::vector<std::string> paths;
        for (const QString& path : options.like.paths)
            paths.push_back(enginePath(path));
        return runLikeStats(options.like, paths, out, err);
    }
    NoOutput none;
    CliHost host(none);
    if (options.mode == gen::Mode::Letters) {
        applyPattern(options.pattern, host.field());
    } else {
        try {
            if (host.pieces().load(enginePath(options.piecesPath))
                == gen::PiecesFile::LoadResult::TooFewLines) {
                std::string text(gen::msg::TooFewPieces);
                for (char& c : text)
                    if (c == '\r')
                        c = '\n';
                std::fprintf(err, "%s\n", text.c_str());
                return ExitStopped;
            }
        } catch (const gen::AppError& e) {
            std::fprintf(err, "%s: %s\n", options.piecesPath.toUtf8().constData(),
                         gen::withFullStop(errorText(e)).c_str());
            return ExitStopped;
        }
    }
    std::fputs(statsText(options, spaceOf(options, host, true)).toUtf8().constData(), out);
    return finishStats(out, err);
}

int finishStats(std::FILE* out, std::FILE* err)
{
    if (std::fflush(out) == 0 && !std::ferror(out))
        return ExitMade;
    std::fprintf(err, "%s\n", gen::withFullStop(std::string(gen::msg::StreamWriteError)).c_str());
    return ExitStopped;
}

}  // namespace cli
