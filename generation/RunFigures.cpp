#include "generation/RunFigures.h"

#include "generation/LetterPlan.h"
#include "generation/Spelling.h"

namespace gen {

RunFigures runFigures(RunHost& host, std::int64_t count, const CheckSettings& checks, StopCheck stop)
{
    RunFigures figures;
    figures.space = runSpace(host, true, stop);
    const bool letters = host.mode() == Mode::Letters;
    if (checks.russianSpelling && letters) {
        figures.spellingInOneScript = checks.singleScript && figures.space.oneScript;
        figures.spelled = spelledNicks(LetterPlan(host.letterField(), host.nickShape()), figures.spellingInOneScript);
    }
    figures.repeats = expectedRepeats(figures.space, count);
    figures.spellingLeftOut = checks.russianSpelling && !letters;
    figures.lengthsLeftOut = !letters && (checks.minLength || checks.maxLength);
    return figures;
}

}  // namespace gen
