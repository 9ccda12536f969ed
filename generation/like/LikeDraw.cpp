#include "generation/like/LikeModel.h"

#include <algorithm>

namespace gen {
namespace {

// A draw below `columns` from the generator's seed after a step.
constexpr std::uint32_t columnOf(std::uint32_t seed, std::uint8_t columns)
{
    return static_cast<std::uint32_t>((std::uint64_t{seed} * columns) >> 32);
}

}  // namespace

void LikeModel::limitRuns(const LetterRuns& longest)
{
    maxConsonants_ = longest.consonants;
    maxVowels_ = longest.vowels;
}

// The nicks are drawn a step at a time, each as drawAny draws it from the
// program's generator but without calls and without branches: a nick that
// has ended, or reached the limit, is at a column that draws the end again,
// so that it adds nothing until all have ended.
void LikeModel::makeSideBySide(const std::array<std::uint32_t, Lanes>& seeds, std::size_t limit,
                               std::array<Drawn, Lanes>& out, Tables tables) const
{
    if (keys_.empty() || limit == 0) {
        for (Drawn& drawn : out) {
            drawn.length = 0;
            drawn.hash = FoldedHash().value();
        }
        return;
    }
    limit = std::min(limit, LikeExamples::MaxLength);
    std::uint32_t seed[Lanes];
    std::uint32_t at[Lanes];
    std::size_t length[Lanes];
    std::uint64_t hash[Lanes];
    // The table the lane's symbol is drawn from, unless it backs off.
    std::uint32_t fromFirst[Lanes];
    std::uint8_t fromColumns[Lanes];
    bool backedOff[Lanes];
    int consonants[Lanes];
    int vowels[Lanes];
    for (std::size_t l = 0; l < Lanes; ++l) {
        seed[l] = Lcg::step(seeds[l]);
        at[l] = start_.first + columnOf(seed[l], start_.columns);
        length[l] = 0;
        hash[l] = FoldedHash::Start;
        fromFirst[l] = start_.first;
        fromColumns[l] = start_.columns;
        backedOff[l] = false;
        consonants[l] = 0;
        vowels[l] = 0;
    }
    const std::vector<Column>& from = columnsFor(tables);
    const Column* const columns = from.data();
    const auto ended = static_cast<std::uint32_t>(from.size() - 1);
    const char* const byteOf = alphabet_.byteOf.data();
    for (std::size_t step = 0; step < MaxSteps; ++step) {
        std::uint32_t live = 0;
        for (std::size_t l = 0; l < Lanes; ++l) {
            const Column& column = columns[at[l]];
            seed[l] = Lcg::step(seed[l]);
            // The choice indexes the column's fields, so that no branch
            // waits for it.
            const std::size_t choice = seed[l] >= column.threshold;
            const std::uint32_t symbol = column.symbol[choice];
            const LetterRuns::Class kind = runClass_[symbol];
            const int c = kind == LetterRuns::Consonant ? consonants[l] + 1
                : kind == LetterRuns::Sign              ? consonants[l]
                                                        : 0;
            const int v = kind == LetterRuns::Vowel ? vowels[l] + 1 : kind == LetterRuns::Sign ? vowels[l] : 0;
            const bool again = backedOff[l] && longer(kind, c, v);
            const bool character = isCharacter_[symbol] && !again;
            out[l].text[length[l]] = byteOf[symbol];
            length[l] += character;
            hash[l] = again ? hash[l] : hash[l] * hashTimes_[symbol] + hashPlus_[symbol];
            consonants[l] = again ? consonants[l] : c;
            vowels[l] = again ? vowels[l] : v;
            backedOff[l] = symbol == BackOff;
            live |= symbol;
            seed[l] = Lcg::step(seed[l]);
            const std::uint32_t next = column.first[choice] + columnOf(seed[l], column.columns[choice]);
            const std::uint32_t redraw = fromFirst[l] + columnOf(seed[l], fromColumns[l]);
            fromFirst[l] = character ? column.first[choice] : fromFirst[l];
            fromColumns[l] = character ? column.columns[choice] : fromColumns[l];
            at[l] = again ? redraw : length[l] < limit ? next : ended;
        }
        if (live == 0)
            break;
    }
    for (std::size_t l = 0; l < Lanes; ++l) {
        out[l].length = length[l];
        out[l].hash = FoldedHash::finish(hash[l]);
    }
}

// The chance that a symbol drawn from `table` after a back-off is one that
// makes a run too long, for runs of these lengths so far.
double LikeModel::shareDrawnAgain(Table table, int consonants, int vowels) const
{
    const bool consonantFull = consonants >= maxConsonants_;
    const bool vowelFull = vowels >= maxVowels_;
    if (!consonantFull && !vowelFull)
        return 0;
    double share = 0;
    for (int s = 1; s <= alphabet_.size; ++s) {
        const auto symbol = static_cast<std::uint8_t>(s);
        const LetterRuns::Class kind = runClass_[symbol];
        if (!(kind == LetterRuns::Consonant && consonantFull) && !(kind == LetterRuns::Vowel && vowelFull))
            continue;
        if (weightOf(table, symbol) != 0)
            continue;  // seen after the context: drawn without a back-off
        double chance = 1;
        for (Table t = table;;) {
            const std::uint32_t b = weightOf(t, BackOff);
            if (b == 0)
                break;
            chance *= static_cast<double>(b) / Total;
            t = next(t, BackOff);
            if (const std::uint32_t w = weightOf(t, symbol)) {
                share += chance * w / Total;
                break;
            }
        }
    }
    return share;
}

// Any source, through its interface: a column, then a value below Total.
template <bool WithProbability>
std::size_t LikeModel::drawAny(const std::vector<Column>& columns, RandomSource& random, char* out, std::size_t limit,
                               double& probability, std::size_t& draws) const
{
    std::size_t length = 0;
    draws = 0;
    if (keys_.empty())
        return length;
    Table table = start_;
    Table from = start_;  // where the draw of the next symbol began
    bool backedOff = false;
    int consonants = 0;
    int vowels = 0;
    double chance = 1;  // of the steps since `from`
    for (std::size_t step = 0; step < MaxSteps && length < limit; ++step) {
        const Column& column = columns[table.first + random.draw(table.columns)];
        const std::uint64_t u = random.draw(Total);
        draws += 2;
        const int choice = (u << 8) < column.threshold ? 0 : 1;
        const std::uint8_t symbol = column.symbol[choice];
        if constexpr (WithProbability)
            chance *= static_cast<double>(weightOf(table, symbol)) / Total;
        const LetterRuns::Class kind = runClass_[symbol];
        const int c = kind == LetterRuns::Consonant ? consonants + 1 : kind == LetterRuns::Sign ? consonants : 0;
        const int v = kind == LetterRuns::Vowel ? vowels + 1 : kind == LetterRuns::Sign ? vowels : 0;
        if (backedOff && longer(kind, c, v)) {
            table = from;
            backedOff = false;
            chance = 1;
            continue;
        }
        table = {column.first[choice], column.columns[choice]};
        backedOff = symbol == BackOff;
        if (backedOff)
            continue;
        if constexpr (WithProbability) {
            probability *= chance / (1 - shareDrawnAgain(from, consonants, vowels));
            chance = 1;
        }
        if (symbol == 0)
            break;
        out[length++] = alphabet_.byteOf[symbol];
        consonants = c;
        vowels = v;
        from = table;
    }
    return length;
}

std::size_t LikeModel::make(RandomSource& random, char* out, std::size_t limit, std::size_t& draws, Tables tables) const
{
    double ignored = 1;
    return drawAny<false>(columnsFor(tables), random, out, limit, ignored, draws);
}

std::size_t LikeModel::make(RandomSource& random, char* out, std::size_t limit) const
{
    std::size_t draws = 0;
    return make(random, out, limit, draws);
}

void LikeModel::make(RandomSource& random, std::string& nick, std::size_t limit) const
{
    char out[LikeExamples::MaxLength];
    nick.append(out, make(random, out, std::min(limit, sizeof out)));
}

double LikeModel::makeWithProbability(RandomSource& random, std::string& nick, std::size_t limit) const
{
    char out[LikeExamples::MaxLength];
    double probability = 1;
    std::size_t draws = 0;
    nick.append(out, drawAny<true>(columns_, random, out, std::min(limit, sizeof out), probability, draws));
    return probability;
}

}  // namespace gen
