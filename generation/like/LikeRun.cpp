#include "generation/like/LikeRun.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <vector>

#include "generation/Random.h"
#include "generation/like/LikeLengths.h"

namespace gen {

LikeMemory LikeRun::build(const LikeExamples& from, int order, StopCheck stop, bool scoreOrders)
{
    if (from.count() > LikeExamples::MaxCount)
        throw std::length_error("too many examples");
    LikeAlphabet alphabet;
    alphabet.learn(from, stop);
    const std::uint64_t limit = memoryLimit ? *memoryLimit : machineMemory();
    LikeMemory memory;
    try {
        scores = LikeOrderScores();
        if (order == AutoOrder || scoreOrders)
            scores.score(from, alphabet, stop);
        if (order == AutoOrder)
            order = scores.best != 0 ? scores.best : FewExamplesOrder;
        memory = model.build(from, alphabet, order, stop, limit);
        if (!memory.refused)
            examples.build(from, stop);
    } catch (const std::bad_alloc&) {
        // What was built is gone with the stack; the estimate takes a few
        // kilobytes. Scoring the orders builds models up to the highest.
        model = LikeModel();
        examples = ExampleSet();
        scores = LikeOrderScores();
        const int built = order == AutoOrder ? LikeModel::MaxOrder : order;
        // An estimate within the limit would contradict the refusal: the
        // rest of the program took the memory, and only that it ran out is said.
        const std::uint64_t needed = LikeModel::estimateBytes(from, alphabet, built, stop);
        memory = {needed > limit ? needed : 0, limit, built, true};
    }
    if (memory.refused) {
        model = LikeModel();
        examples = ExampleSet();
        return memory;
    }
    exampleLengths.fill(0);
    // When every example holds a vowel, so does every nick.
    longestRuns = LetterRuns{0, 0, true};
    for (std::size_t i = 0; i < from.count(); ++i) {
        stop.tick();
        ++exampleLengths[from[i].size()];
        longestRuns.widen(LetterRuns::of(from[i]));
        longestRuns.vowelNeeded = longestRuns.vowelNeeded && LetterRuns::holdsVowel(from[i]);
    }
    model.limitRuns(longestRuns);
    keep_.fill(KeepScale);
    return memory;
}

LikeMemory prepareLikeRun(const LikeExamples& examples, const RunSettings& settings, LikeRun& run, StopCheck stop,
                          bool scoreOrders)
{
    const LikeMemory memory = run.build(examples, settings.like.order, stop, scoreOrders);
    if (memory.refused)
        return memory;
    const LengthRange lengths = likeLengths(examples, settings.checks.minLength, settings.checks.maxLength);
    run.minLength = lengths.min;
    run.maxLength = lengths.max;
    run.allowExamples = settings.like.allowExamples;
    try {
        run.shapeLengths(stop);
    } catch (const std::bad_alloc&) {
        run.model = LikeModel();
        run.examples = ExampleSet();
        return {0, memory.limit, memory.order, true};
    }
    return memory;
}

}  // namespace gen
