/*
 * Turns the figures from gen::runFigures into a translated report and returns it as one string.
 * The flags that come with the figures choose the wording, so that an exact number is told from a
 * bound or an estimate, and a figure that was not worked out gets no line. The order of the lines
 * carries meaning, because the texts speak of "them", of "the checks above" and of "the figures
 * below"; moving a line can make it untrue.
 */
#include "cli/Stats.h"

#include <cmath>
#include <cstdio>

#include "cli/Interrupt.h"
#include "cli/Translation.h"
#include "formats/Substitute.h"
#include "generation/RunFigures.h"
#include "generation/RunSpace.h"

namespace cli {
namespace {

std::string number(long double value)
{
    char text[64];
    // Four significant digits suit both tiny chances and huge counts: 16384 becomes "1.638e+04"
    // and 0.5 stays "0.5". The cast is needed because this format reads a double.
    std::snprintf(text, sizeof text, "%.4g", static_cast<double>(value));
    return text;
}

std::string fixed(long double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

}  // namespace

std::vector<OptionInfo> statsOptionList()
{
    return {{"stats", nullptr,
             N_("Make no nicks; print how many distinct nicks the settings can make, the collision "
                "entropy, and how many repeats N nicks are expected to hold (before rules, taken "
                "names and the other checks). The repeats are exact up to 16384 groups of equally "
                "likely nicks, and bounds beyond.")}};
}

std::string statsText(gen::RunHost& host, std::int64_t count, const CheckOptions& checks)
{
    // The counting is done in this one call, before any text is built, so the interrupt check is
    // handed to it.
    const gen::RunFigures figures = gen::runFigures(host, count, checks, gen::StopCheck(&stopIfInterrupted));
    const gen::NickSpace& space = figures.space;
    std::string text;
    // Formats arrive marked with N_ and are translated here, so a new line of the report needs
    // that mark at its call. The views in args may point to temporaries, which last until the call
    // returns.
    const auto line = [&text](const char* format, std::initializer_list<std::string_view> args) {
        text += formats::substitute(tr(format), args);
        text += '\n';
    };
    const std::string distinct = space.distinct.toString();
    // Without the flag the number is an upper limit: "ab" with "c" and "a" with "bc" are two ways
    // to one nick, "abc".
    if (space.distinctExact)
        line(N_("Distinct nicks: %1 (exact)"), {distinct});
    else
        line(N_("Distinct nicks: at most %1 (pieces glued in different ways, or cut at 32 "
                "characters, can give one nick)"),
             {distinct});
    line(N_("log2 of the distinct nicks: %1"), {fixed(space.distinct.log2())});
    // Asks for both the option and the figure, as the figure may be absent though the option is
    // set.
    if (checks.singleScript && space.oneScript)
        line(N_("Of them in one alphabet, not mixing Latin and Russian letters: %1 (exact; the "
                "figures below leave --single-script out)"),
             {space.oneScript->toString()});
    if (figures.spelled)
        line(figures.spellingInOneScript ? N_("Of them in one alphabet and keeping to Russian spelling: %1 (exact; the "
                                              "figures below leave --russian-spelling out)")
                                         : N_("Of them keeping to Russian spelling: %1 (exact; the figures below leave "
                                              "--russian-spelling out)"),
             {figures.spelled->toString()});
    // sayableCounted decides what the later lines describe, the pronounceable nicks alone or the
    // nicks before that check, and the wording has to say which.
    if (figures.sayable)
        line(figures.sayableCounted ? N_("Of them pronounceable, passing the checks above too: %1 (exact; the figures "
                                         "below are of these nicks, which a run makes equally often)")
                                    : N_("Of them pronounceable, passing the checks above too: %1 (exact; the figures "
                                         "below leave --pronounceable out)"),
             {figures.sayable->toString()});
    // The share is a fraction, so 0.4213 is shown as 42.13 %.
    if (figures.sayableShare)
        line(N_("Of them pronounceable: about %1 % (an estimate from %2 nicks drawn; the figures below leave "
                "--pronounceable out)"),
             {fixed(100 * *figures.sayableShare), std::to_string(gen::RunFigures::SayableSample)});
    const std::string bits = fixed(space.collisionBits);
    // Two to the power of minus the bits: 10 bits give 1/1024, shown as 0.0009766. An upper limit
    // on the bits is thus a lower limit on the chance, which is why "at most" is paired with "at
    // least" below.
    const std::string chance = number(std::exp2(-space.collisionBits));
    if (space.collisionExact)
        line(N_("Collision entropy: %1 bits (exact); two nicks are equal with a chance of %2"), {bits, chance});
    else
        line(N_("Collision entropy: at most %1 bits; two nicks are equal with a chance of at "
                "least %2"),
             {bits, chance});
    const gen::Repeats& repeats = figures.repeats;
    // Rounded before they are compared: 12.3401 and 12.3404 both become "12.34" and are reported
    // as one figure. When the groups are not exact, the lower bound alone is printed.
    const std::string low = number(repeats.low);
    const std::string high = number(repeats.high);
    // Bounds that agree to the digits printed give the figure itself.
    if (space.groupsExact && low == high)
        line(N_("Nicks expected to repeat an earlier one among %1: %2 (exact)"), {std::to_string(count), low});
    else if (!space.groupsExact)
        line(N_("Nicks expected to repeat an earlier one among %1: at least %2"), {std::to_string(count), low});
    else
        line(N_("Nicks expected to repeat an earlier one among %1: between %2 and %3 (bounds: the nicks "
                "fall into too many groups of equal chance to add up one by one)"),
             {std::to_string(count), low, high});
    line(N_("Rules and taken names are left out of these figures."), {});
    // These notes continue the sentence before them with "So", so they have to stay after it.
    if (figures.spellingLeftOut)
        line(N_("So is --russian-spelling: its figures can be worked out for --field only."), {});
    if (figures.lengthsLeftOut)
        line(N_("So are --min-length and --max-length."), {});
    return text;
}

}  // namespace cli
