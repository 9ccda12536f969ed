/*
 * Works out the figures for a host's current settings: how many nicks they can make, how many of
 * those pass the spelling and pronounceability checks, and how many repeats to expect. Letter mode
 * gets counts from a LetterPlan, piece mode an estimate from sample draws. The space comes first
 * because the checks read it and may replace its chances, and the repeats come after both.
 */
#include "generation/RunFigures.h"

#include <cmath>

#include "generation/LetterPlan.h"
#include "generation/PiecesFile.h"
#include "generation/Pronounce.h"
#include "generation/Random.h"
#include "generation/Run.h"
#include "generation/Spelling.h"

namespace gen {
namespace {

// Piece mode: the share of pronounceable nicks among `draws` glued as a run
// glues them, from a fixed seed so that the figure is the same every time.
double sayableShare(RunHost& host, int draws, StopCheck& stop)
{
    PiecesFile& pieces = host.piecesFile();
    const std::string& separator = host.nickShape().separator;
    Lcg random(1);
    std::string nick;
    int kept = 0;
    for (int i = 0; i < draws; ++i) {
        // 20000 draws ask stop 20 times, the first before any draw.
        if (i % 1024 == 0)
            stop();
        nick.clear();
        for (int k = 0; k < host.piecesPerNick(); ++k) {
            if (k > 0)
                nick += separator;
            nick += pieces.line(random.draw(pieces.count()));
        }
        // Cutting the glued nick once gives the same bytes as runPieces, which cuts at each
        // append: both keep the first MaxNickLength bytes.
        kept += isPronounceable(std::string_view(nick).substr(0, MaxNickLength));
    }
    return static_cast<double>(kept) / draws;
}

}  // namespace

RunFigures runFigures(RunHost& host, std::int64_t count, const CheckSettings& checks, StopCheck stop)
{
    RunFigures figures;
    figures.space = runSpace(host, true, stop);
    const bool letters = host.mode() == Mode::Letters;
    if (checks.russianSpelling && letters) {
        figures.spellingInOneScript = checks.singleScript && figures.space.oneScript;
        figures.spelled = spelledNicks(LetterPlan(host.letterField(), host.nickShape()), figures.spellingInOneScript);
    }
    if (checks.pronounceable && letters) {
        const SayableSpace said = sayableSpace(LetterPlan(host.letterField(), host.nickShape()), checks.russianSpelling,
                                               checks.singleScript && figures.space.oneScript, stop);
        figures.sayable = said.distinct;
        // When the nicks left are equally likely, the chances are theirs.
        if (said.equallyLikely) {
            NickSpace& space = figures.space;
            // For n equally likely nicks the collision chance is 1/n, so 1024 of them give 10
            // bits. These values replace the pattern's before expectedRepeats reads the space, so
            // the repeats are those of the nicks left.
            space.collisionBits = -std::log2(said.collision);
            space.collisionExact = true;
            space.groups = {ChanceGroup{said.collision, said.collision, 1}};
            space.groupsExact = true;
            space.chancesExact = true;
            figures.sayableCounted = true;
        }
    } else if (checks.pronounceable && host.mode() == Mode::Pieces)
        figures.sayableShare = sayableShare(host, RunFigures::SayableSample, stop);
    figures.repeats = expectedRepeats(figures.space, count);
    figures.spellingLeftOut = checks.russianSpelling && !letters;
    figures.lengthsLeftOut = !letters && (checks.minLength || checks.maxLength);
    return figures;
}

}  // namespace gen
