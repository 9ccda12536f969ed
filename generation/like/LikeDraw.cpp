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
    // A run is at most 32 long, so a bias of at most 127 reaches the top bit
    // of its byte only past the limit, and never the next byte.
    const std::uint32_t consonants = 127 - static_cast<std::uint32_t>(std::min(longest.consonants, 32));
    const std::uint32_t vowels = (127 - static_cast<std::uint32_t>(std::min(longest.vowels, 32))) << 8;
    runStart_ = consonants | vowels;
    runSteps_.fill(RunStep());
    runSteps_[BackOff].add = BackedOff;
    for (int s = 1; s <= alphabet_.size; ++s) {
        RunStep& step = runSteps_[s];
        switch (letterClass(alphabet_.byteOf[s])) {
        case LetterClass::Consonant: step = {0x00FF | LongerRun, 1 + vowels, 0x0080}; break;
        case LetterClass::Vowel: step = {0xFF00 | LongerRun, 0x0100 + consonants, 0x8000}; break;
        case LetterClass::Sign: break;
        case LetterClass::Other: step = {LongerRun, runStart_, 0}; break;
        }
    }
}

// The nicks are drawn a step at a time, each as drawAny draws it from the
// program's generator but without calls and without branches, save for the
// rare letter drawn again: a nick that has ended, or reached the limit, is
// at a column that draws the end again, so that it adds nothing until all
// have ended.
void LikeModel::makeSideBySide(const std::array<std::uint32_t, Lanes>& seeds, std::size_t limit,
                               std::array<Drawn, Lanes>& out, Tables tables) const
{
    if (keys_.empty() || limit == 0) {
        for (Drawn& drawn : out) {
            drawn.length = 0;
            drawn.hash = FoldedHash().value();
            drawn.longerRuns = false;
        }
        return;
    }
    limit = std::min(limit, LikeExamples::MaxLength);
    std::uint32_t seed[Lanes];
    std::uint32_t at[Lanes];
    std::size_t length[Lanes];
    std::uint64_t hash[Lanes];
    std::uint32_t runs[Lanes];
    for (std::size_t l = 0; l < Lanes; ++l) {
        seed[l] = Lcg::step(seeds[l]);
        at[l] = start_.first + columnOf(seed[l], start_.columns);
        length[l] = 0;
        hash[l] = FoldedHash::Start;
        runs[l] = runStart_;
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
            const RunStep& runStep = runSteps_[symbol];
            const std::uint32_t runsAfterIt = runsAfter(runs[l], runStep);
            out[l].text[length[l]] = byteOf[symbol];
            seed[l] = Lcg::step(seed[l]);
            live |= symbol;
            // Rare, so a branch the processor foresees, and the table to
            // draw again from is found again from the text rather than
            // kept at every step.
            if ((runs[l] & BackedOff) != 0 && (runsAfterIt & runStep.over) != 0) [[unlikely]] {
                const Table again = tableAfter({out[l].text, length[l]}, tables);
                runs[l] &= ~BackedOff;
                at[l] = again.first + columnOf(seed[l], again.columns);
                continue;
            }
            length[l] += isCharacter_[symbol];
            hash[l] = hash[l] * hashTimes_[symbol] + hashPlus_[symbol];
            runs[l] = runsAfterIt | ((runsAfterIt & runStep.over) != 0 ? LongerRun : 0);
            const std::uint32_t next = column.first[choice] + columnOf(seed[l], column.columns[choice]);
            at[l] = length[l] < limit ? next : ended;
        }
        if (live == 0)
            break;
    }
    for (std::size_t l = 0; l < Lanes; ++l) {
        out[l].length = length[l];
        out[l].hash = FoldedHash::finish(hash[l]);
        out[l].longerRuns = (runs[l] & LongerRun) != 0;
    }
}

// Where the draw of the character after `text` begins: where the draw of
// its last character led, in the tables of a nick that long.
LikeModel::Table LikeModel::tableAfter(std::string_view text, Tables tables) const
{
    const auto offers = [this](Table t, std::uint8_t symbol) {
        for (std::uint32_t j = 0; j < t.columns; ++j) {
            const Column& column = columns_[t.first + j];
            const std::uint32_t own = ownShare(column);
            if ((column.symbol[0] == symbol && own > 0) || (column.symbol[1] == symbol && own < Total))
                return true;
        }
        return false;
    };
    Table table = start_;
    for (const char c : text) {
        const std::uint8_t symbol = alphabet_.symbolOf[static_cast<unsigned char>(c)];
        while (!offers(table, symbol))
            table = next(table, BackOff);
        table = next(table, symbol);
    }
    if (tables == Tables::Weighted && !weighted_.empty())
        table.first += static_cast<std::uint32_t>(text.size() * ended_);
    return table;
}

// The chance that a symbol drawn from `table` after a back-off is one that
// makes a run too long, after these runs.
double LikeModel::shareDrawnAgain(Table table, std::uint32_t runs) const
{
    double share = 0;
    for (int s = 1; s <= alphabet_.size; ++s) {
        const auto symbol = static_cast<std::uint8_t>(s);
        const RunStep& step = runSteps_[symbol];
        if ((runsAfter(runs, step) & step.over) == 0 || weightOf(table, symbol) != 0)
            continue;  // not too long, or seen after the context: drawn without a back-off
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
    std::uint32_t runs = runStart_;
    double chance = 1;  // of the steps since `from`
    for (std::size_t step = 0; step < MaxSteps && length < limit; ++step) {
        const Column& column = columns[table.first + random.draw(table.columns)];
        const std::uint64_t u = random.draw(Total);
        draws += 2;
        const int choice = (u << 8) < column.threshold ? 0 : 1;
        const std::uint8_t symbol = column.symbol[choice];
        if constexpr (WithProbability)
            chance *= static_cast<double>(weightOf(table, symbol)) / Total;
        const RunStep& runStep = runSteps_[symbol];
        const std::uint32_t runsAfterIt = runsAfter(runs, runStep);
        if (backedOff && (runsAfterIt & runStep.over) != 0) {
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
            probability *= chance / (1 - shareDrawnAgain(from, runs));
            chance = 1;
        }
        if (symbol == 0)
            break;
        out[length++] = alphabet_.byteOf[symbol];
        runs = runsAfterIt;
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
