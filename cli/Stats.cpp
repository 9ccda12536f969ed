#include "Stats.h"

#include <QCoreApplication>

#include <cmath>
#include <string>

#include "AppError.h"
#include "CliHost.h"
#include "LetterPlan.h"
#include "Messages.h"
#include "Pattern.h"
#include "Tool.h"

namespace cli {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("klichkoplet-cli", text); }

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
    if (options.mode == gen::Mode::Letters)
        return gen::letterSpace(gen::LetterPlan(host.field()), chances);
    return gen::pieceSpace(host.pieces(), options.perNick);
}

QString statsText(const Options& options, const gen::NickSpace& space)
{
    QStringList lines;
    lines << (space.distinctExact ? tr("Distinct nicks: %1 (exact)")
                                  : tr("Distinct nicks: at most %1 (pieces glued in different "
                                       "ways, or cut at 32 characters, can give one nick)"))
                 .arg(whole(space.distinct));
    lines << tr("log2 of the distinct nicks: %1").arg(fixed(space.distinct.log2()));
    if (options.singleScript && space.oneScript)
        lines << tr("Of them in one alphabet, not mixing Latin and Russian letters: %1 (exact; "
                    "the figures below leave --single-script out)")
                     .arg(whole(*space.oneScript));
    const long double chance = std::exp2(-space.collisionBits);
    lines << (space.collisionExact
                  ? tr("Collision entropy: %1 bits (exact); two nicks are equal with a chance of %2")
                  : tr("Collision entropy: at most %1 bits; two nicks are equal with a chance of "
                       "at least %2"))
                 .arg(fixed(space.collisionBits), number(chance));
    const long double repeats = gen::expectedRepeats(space.groups, options.count);
    lines << (space.groupsExact ? tr("Nicks expected to repeat an earlier one among %1: %2 (exact)")
                                : tr("Nicks expected to repeat an earlier one among %1: at least %2"))
                 .arg(options.count)
                 .arg(number(repeats));
    lines << tr("Rules and taken names are left out of these figures.");
    return lines.join(u'\n') + u'\n';
}

QString checksRefusal(const Options& options, CliHost& host)
{
    if (!options.unique && !options.singleScript)
        return {};
    const gen::NickSpace space = spaceOf(options, host, false);
    const bool oneScript = options.singleScript && space.oneScript;
    if (oneScript && space.oneScript->compare(0) == 0)
        return tr("--single-script: every nick these settings make mixes Latin and Russian "
                  "letters");
    const gen::BigCount& most = oneScript ? *space.oneScript : space.distinct;
    if (!options.unique || most.compare(static_cast<std::uint64_t>(options.count)) >= 0)
        return {};
    const char* text =
        oneScript ? "--unique: these settings make only %1 distinct nicks in one alphabet, "
                    "fewer than the %2 asked"
        : space.distinctExact
            ? "--unique: these settings make only %1 distinct nicks, fewer than the %2 asked"
            : "--unique: these settings make at most %1 distinct nicks, fewer than the %2 asked";
    return tr(text).arg(whole(most)).arg(options.count);
}

int runStats(const Options& options, std::FILE* out, std::FILE* err)
{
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
                         gen::withFullStop(e.what()).c_str());
            return ExitStopped;
        }
    }
    std::fputs(statsText(options, spaceOf(options, host, true)).toUtf8().constData(), out);
    return std::fflush(out) == 0 ? ExitMade : ExitStopped;
}

}  // namespace cli
