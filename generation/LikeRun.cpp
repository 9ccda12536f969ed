/*
 * Prepares a run that imitates examples: builds the model and the set of examples, then works out
 * how often to keep a candidate of each length. The steps depend on their order: build counts the
 * example lengths that shapeLengths reads, and the bounds and allowExamples must be set in
 * between. A refused build ends the preparation early, with the model and the set emptied.
 */
#include "generation/LikeRun.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <vector>

#include "generation/LikeLengths.h"
#include "generation/Random.h"

namespace gen {

LikeMemory LikeRun::build(const LikeExamples& from, int order, StopCheck stop, bool scoreOrders)
{
    if (from.count() > LikeExamples::MaxCount)
        throw std::length_error("too many examples");
    LikeAlphabet alphabet;
    alphabet.learn(from, stop);
    // Cleared even when nothing is scored, so that an earlier build's scores don't linger.
    scores = LikeOrderScores();
    if (order == AutoOrder || scoreOrders)
        scores.score(from, alphabet, stop);
    // A best of 0 means there were too few examples to score.
    if (order == AutoOrder)
        order = scores.best != 0 ? scores.best : FewExamplesOrder;
    LikeMemory memory;
    try {
        memory = model.build(from, alphabet, order, stop, memoryLimit);
        if (!memory.refused)
            examples.build(from, stop);
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as a refusal; other exceptions, such as one thrown by
        // stop, pass through.
        memory = {0, memoryLimit, order, true};
    }
    if (memory.refused) {
        model = LikeModel();
        examples = ExampleSet();
        return memory;
    }
    exampleLengths.fill(0);
    for (std::size_t i = 0; i < from.count(); ++i) {
        stop.tick();
        ++exampleLengths[from[i].size()];
    }
    keep_.fill(KeepScale);
    return memory;
}

void LikeRun::shapeLengths(StopCheck stop)
{
    // Lengths stay unfiltered if the model isn't built and the function returns early.
    keep_.fill(KeepScale);
    constexpr std::size_t Lengths = LikeExamples::MaxLength + 1;
    std::array<double, Lengths> wanted{};
    double wantedSum = 0;
    // Half an example more of every length: a length within the bounds
    // that no example has is rare, not impossible.
    for (int l = std::max(minLength, 1); l <= maxLength; ++l) {
        wanted[l] = static_cast<double>(exampleLengths[l]) + 0.5;
        wantedSum += wanted[l];
    }
    if (!model.built())
        return;
    std::array<double, Lengths> made{};
    double madeSum = 0;
    // A fixed seed makes the same model and settings give the same shares each time.
    Lcg random(1);
    char text[LikeExamples::MaxLength];
    for (std::uint32_t i = 0; i < LengthSample; ++i) {
        stop.tick(CandidateWeight);
        const std::size_t length = model.make(random, text, drawLimit());
        const std::string_view candidate(text, length);
        // Counts only candidates that pass the bounds and the example check, so the shares correct
        // the lengths of what is left after those checks.
        if (static_cast<int>(length) < minLength || static_cast<int>(length) > maxLength
            || (!allowExamples && examples.contains(candidate)))
            continue;
        ++made[length];
        ++madeSum;
    }
    for (std::size_t l = 0; l < Lengths; ++l) {
        wanted[l] /= wantedSum;
        if (madeSum > 0)
            made[l] /= madeSum;
    }
    // Keeping a length in proportion to wanted / made, scaled so that the
    // most over-made length is kept least, matches the histograms exactly;
    // a cap on that ratio keeps more candidates at the cost of a little
    // distance, and the smallest cap within the tolerance is taken.
    std::vector<double> caps;
    for (std::size_t l = 0; l < Lengths; ++l)
        if (made[l] > 0 && wanted[l] > 0)
            caps.push_back(wanted[l] / made[l]);
    std::sort(caps.begin(), caps.end());
    // With wanted 0.2 and 0.8 against made 0.4 and 0.6, the ratios are 0.5 and 1.33. A cap of 1.33
    // keeps 0.375 and 1 of them, which restores 0.2 and 0.8 exactly; a cap of 0.5 keeps everything
    // and leaves a distance of 0.2.
    const auto keptShare = [&](double cap, std::size_t l) {
        if (wanted[l] == 0)
            return 0.0;
        return made[l] == 0 ? 1.0 : std::min(1.0, wanted[l] / made[l] / cap);
    };
    const auto distance = [&](double cap) {
        std::array<double, Lengths> kept{};
        double sum = 0;
        for (std::size_t l = 0; l < Lengths; ++l)
            sum += kept[l] = made[l] * keptShare(cap, l);
        double d = 0;
        for (std::size_t l = 0; l < Lengths; ++l)
            d += std::abs((sum > 0 ? kept[l] / sum : 0) - wanted[l]);
        // Halved because a share moved from one length to another shows up in both differences.
        return d / 2;
    };
    // The largest ratio clips no share, so it is the closest match available when no cap comes
    // within the tolerance.
    double cap = caps.empty() ? 1.0 : caps.back();
    for (const double c : caps)
        if (distance(c) <= LengthTolerance) {
            cap = c;
            break;
        }
    std::array<double, Lengths> weights{};
    for (std::size_t l = 0; l < Lengths; ++l) {
        weights[l] = keptShare(cap, l);
        keep_[l] = static_cast<std::uint32_t>(std::lround(weights[l] * KeepScale));
    }
    // Drawn from tables that weigh the lengths so, a run keeps every length
    // it draws.
    if (model.weighLengths(weights, drawLimit(), stop, weightedColumns))
        for (std::uint32_t& keep : keep_)
            keep = keep > 0 ? KeepScale : 0;
}

LikeMemory prepareLikeRun(const LikeExamples& examples, const LikeSettings& settings, LikeRun& run, StopCheck stop)
{
    const LikeMemory memory = run.build(examples, settings.order, stop, settings.scoreOrders);
    if (memory.refused)
        return memory;
    const LengthRange lengths = likeLengths(examples, settings.minLength, settings.maxLength);
    run.minLength = lengths.min;
    run.maxLength = lengths.max;
    run.allowExamples = settings.allowExamples;
    run.shapeLengths(stop);
    return memory;
}

}  // namespace gen
