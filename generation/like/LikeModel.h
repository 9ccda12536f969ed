#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generation/AliasTable.h"
#include "generation/Random.h"
#include "generation/StopCheck.h"
#include "generation/like/LikeClusters.h"
#include "generation/like/LikeCounts.h"
#include "generation/like/LikeExamples.h"

namespace gen {

// A character model of the examples, smoothed with interpolated Kneser-Ney
// (LikeSmoothing): after every context of up to `order` symbols, the start
// of a name counting as one, every character of the examples and the end
// have a probability, mixed from the context and all its suffixes.
//
// Drawing keeps the probabilities exact without a table of the whole
// alphabet for every context. A context h has two alias tables: its own,
// with the full probability of each symbol seen after h and one entry more,
// "back off", for all the others; and its back-off table, the next shorter
// context h' with the symbols seen after h left out: the symbols seen after
// h' but not h, and again "back off" to h''s back-off table. A symbol is
// drawn in at most order + 1 steps, and the context it leads to is the one
// stored with it: the longest suffix of what was drawn that the examples
// hold, which is h c for a symbol seen after h and h' c for one seen after
// h' but not h.
class LikeSmoothing;

// Whether a model fits in the memory a build may take: the bytes it would
// hold at its height, estimated from the examples' positions before they
// are counted and from the counted contexts before the tables are laid out,
// against the limit. A model that does not fit is not built.
struct LikeMemory {
    std::uint64_t needed = 0;  // 0 when the memory ran out with the model within the limit
    std::uint64_t limit = 0;
    int order = 0;
    bool refused = false;
};

// The memory one build may take: the machine's physical memory, or the
// address space the process may have when that is less.
std::uint64_t machineMemory();

class LikeModel {
public:
    static constexpr int MinOrder = 1;
    static constexpr int MaxOrder = LikeCounts::MaxOrder;
    // The most steps a nick takes: every character and the end can back off
    // down to the empty context.
    static constexpr std::size_t MaxSteps = (MaxOrder + 1) * (LikeExamples::MaxLength + 1);

    static constexpr int End = -1;
    // A context: its characters, and whether it begins at the start.
    struct Context {
        std::string text;
        bool atStart = false;
        bool operator==(const Context&) const = default;
    };

    // Throws std::length_error for more than LikeExamples::MaxCount examples
    // or more than LikeAlphabet::MaxSize different characters. Asks `stop`
    // every so often, which may throw; the model is then left empty, as it
    // is when it would take more than memoryLimit bytes (a refusal).
    LikeMemory build(const LikeExamples& examples, int order, StopCheck stop = {},
                     std::uint64_t memoryLimit = UINT64_MAX);
    // The same with the alphabet already learnt from the examples.
    LikeMemory build(const LikeExamples& examples, const LikeAlphabet& alphabet, int order, StopCheck stop = {},
                     std::uint64_t memoryLimit = UINT64_MAX);

    // The bytes a model of the examples at this order would take at the
    // height of its build, estimated without building it: the distinct
    // contexts and continuations of each length are counted approximately
    // (HyperLogLog, about 2% off), in a few kilobytes, so that it can be
    // asked when memory has run out. One pass over the examples.
    static std::uint64_t estimateBytes(const LikeExamples& examples, const LikeAlphabet& alphabet, int order,
                                       StopCheck stop = {});

    bool built() const { return !keys_.empty(); }

    // The tables a draw reads: the model's own, or those weighLengths made
    // (the model's own when it made none).
    enum class Tables { Model, Weighted };
    // Makes tables that weigh a nick by its length: a nick of length l is
    // drawn with its probability times weights[l] (0 past the end of
    // weights), over the sum of that over all nicks, so that a run keeps
    // every nick drawn where it would otherwise throw some away by their
    // lengths. `limit` is the one of the draws: a nick cut there is weighed
    // as one of that length. Each table gets a copy per length it can be
    // drawn at, so nothing is made, and false returned, when the copies
    // would take more than maxColumns columns; asks `stop` every so often,
    // which may throw, and then nothing is made either.
    static constexpr std::size_t MaxWeightedColumns = std::size_t{1} << 20;
    bool weighLengths(std::span<const double> weights, std::size_t limit, StopCheck stop = {},
                      std::size_t maxColumns = MaxWeightedColumns);
    bool lengthsWeighted() const { return !weighted_.empty(); }
    // From then on, where a draw backs off (the context never saw the
    // symbol it draws), a letter that would make a run of consonants or
    // vowels longer than these is drawn again from the table the symbol's
    // draw began at, so that the examples' classes of letters speak before
    // the single letters of the shorter contexts. Letters the context saw
    // are drawn as they come. Nothing is limited until this is called.
    void limitRuns(const LetterRuns& longest);
    int order() const { return order_; }
    std::size_t contexts() const { return keys_.empty() ? 0 : keys_.size() - 1; }
    // How many characters or ends follow the contexts, each counted once per
    // context.
    std::size_t continuations() const { return continuations_; }
    std::size_t bytes() const;

    // Writes characters to out until the end is drawn or limit characters
    // are written, and returns how many it wrote; `draws` is set to the
    // number of draws taken. A step costs two draws: a column of an alias
    // table, and a value that picks its own symbol or its alias.
    std::size_t make(RandomSource& random, char* out, std::size_t limit, std::size_t& draws,
                     Tables tables = Tables::Model) const;
    std::size_t make(RandomSource& random, char* out, std::size_t limit) const;
    void make(RandomSource& random, std::string& nick, std::size_t limit) const;
    // The same, returning the probability of what was drawn.
    double makeWithProbability(RandomSource& random, std::string& nick, std::size_t limit) const;

    // Several nicks at once, each what make writes from the program's
    // generator started at its seed. A step waits for the one before it;
    // the nicks do not wait for each other, so drawing them side by side
    // keeps the processor busy while each waits.
    static constexpr std::size_t Lanes = 3;
    struct Drawn {
        char text[LikeExamples::MaxLength + 1];  // past the length, what was drawn after the end
        std::size_t length;
        std::uint64_t hash;  // the FoldedHash of the text
        // Whether a run of consonants or vowels of the text is longer than
        // limitRuns allows (from letters drawn without a back-off).
        bool longerRuns;
        std::string_view view() const { return {text, length}; }
    };
    void makeSideBySide(const std::array<std::uint32_t, Lanes>& seeds, std::size_t limit, std::array<Drawn, Lanes>& out,
                        Tables tables = Tables::Model) const;

    // The probability, as the tables draw it before any limit on runs, of
    // `next` (a byte from 0 to 255, or End) after a beginning the model can
    // make; 0 for one it cannot.
    double probability(std::string_view beginning, int next) const;
    // The context the character after the beginning of a nick is drawn from.
    Context contextAfter(std::string_view beginning) const;

private:
    // A column of an alias table, with what each of its two choices leads
    // to, so that a step reads one column and nothing else.
    struct Column {
        // The generator's seeds below it take the column's own symbol.
        std::uint32_t threshold;
        std::uint32_t first[2];   // the next table's first column: own choice, alias
        std::uint8_t columns[2];  // the next table's number of columns
        std::uint8_t symbol[2];   // the symbol drawn; the same twice when the column has no alias
    };
    static_assert(sizeof(Column) == 16);
    // How much of Total a column gives its own symbol; the rest goes to its alias.
    static constexpr std::uint32_t ownShare(const Column& column)
    {
        return column.symbol[1] != column.symbol[0] ? column.threshold >> 8 : Total;
    }
    static constexpr std::uint8_t BackOff = 0xFF;
    // Every table's weights add up to this, so that a draw compares a seed.
    static constexpr std::uint32_t Total = 1u << 24;

    // A table has one column per entry, at most 255: a draw picks one by a
    // multiplication.
    struct Table {
        std::uint32_t first = 0;
        std::uint8_t columns = 1;
    };
    // An entry of a table: its weight, its symbol and the table it leads to.
    struct Entry {
        double weight;
        std::uint8_t symbol;
        Table to;
    };
    struct FillScratch {
        std::vector<std::uint32_t> weights;
        std::vector<AliasColumn> aliases;
        AliasScratch alias;
    };
    // Writes the alias table of the entries from `out` on. An entry of weight
    // 0 is never drawn; any other is, however small. Not all weights 0.
    static void fill(std::span<const Entry> entries, Column* out, FillScratch& scratch);
    template <bool WithProbability>
    std::size_t drawAny(const std::vector<Column>& columns, RandomSource& random, char* out, std::size_t limit,
                        double& probability, std::size_t& draws) const;
    const std::vector<Column>& columnsFor(Tables tables) const
    {
        return tables == Tables::Weighted && !weighted_.empty() ? weighted_ : columns_;
    }
    std::uint32_t weightOf(Table table, std::uint8_t symbol) const;
    double shareDrawnAgain(Table table, std::uint32_t runs) const;
    Table tableAfter(std::string_view text, Tables tables) const;
    // The runs a nick ends with, as a number: the consonants in its low
    // byte and the vowels in the next, each counted from a bias that sets
    // the byte's top bit once the run is longer than the limit. A symbol
    // keeps part of it and adds to it; `over` is the bit that, set after
    // the symbol, makes it a letter to draw again after a back-off.
    static constexpr std::uint32_t BackedOff = 1u << 16;  // set by a back-off, cleared by the next symbol
    static constexpr std::uint32_t LongerRun = 1u << 17;  // set once a run was too long, and kept
    struct RunStep {
        std::uint32_t keep = 0xFFFF | LongerRun;  // the end and back-off leave the runs as they are
        std::uint32_t add = 0;
        std::uint32_t over = 0;
    };
    static constexpr std::uint32_t runsAfter(std::uint32_t runs, const RunStep& step)
    {
        return (runs & step.keep) + step.add;
    }
    Table next(Table table, std::uint8_t symbol) const;
    // The steps of weighLengths (LikeLengths.cpp).
    std::vector<std::uint8_t> tableSizes(StopCheck& stop) const;
    std::vector<std::uint64_t> entryShares(const std::vector<std::uint8_t>& tableColumns, StopCheck& stop) const;
    std::vector<Column> weighedCopies(std::span<const double> weights, std::size_t limit,
                                      const std::vector<std::uint8_t>& tableColumns,
                                      const std::vector<std::uint64_t>& share, const std::vector<double>& worth,
                                      const std::vector<std::uint32_t>& tableOf, StopCheck& stop) const;
    // The bytes a build holds while it lays the counted contexts out.
    // Counting holds two 8-byte keys per position of the examples.
    static constexpr std::uint64_t CountingBytesPerPosition = 16;
    static std::uint64_t layoutBytes(const LikeCounts& counts, StopCheck& stop);
    static std::uint64_t layoutBytes(std::uint64_t contexts, std::uint64_t pairs, std::uint64_t backOffColumns,
                                     std::uint64_t contextBytes);
    // `nexts`: the symbol of each of the counts' pairs.
    void layOut(const LikeCounts& counts, const std::vector<std::uint8_t>& nexts, const LikeSmoothing& smoothing,
                const std::vector<float>& probabilities, const std::vector<float>& rest, StopCheck& stop);

    int order_ = 0;
    LikeAlphabet alphabet_;
    // Per symbol: the FoldedHash step (times the multiplier, plus the code;
    // the end and back-off leave the hash as it is) and whether it is a
    // character.
    std::array<std::uint64_t, 256> hashTimes_{};
    std::array<std::uint64_t, 256> hashPlus_{};
    std::array<std::uint8_t, 256> isCharacter_{};
    // Per symbol, what it does to the runs; no run is too long until
    // limitRuns says.
    std::array<RunStep, 256> runSteps_{};
    std::uint32_t runStart_ = 0;
    std::vector<std::uint64_t> keys_;  // the contexts, in key order, the empty one first
    std::vector<Table> own_;           // each context's own table; none for the empty one
    std::vector<Column> columns_;
    std::vector<std::uint32_t> byFirst_;  // the contexts in the order of their own tables
    Table start_;
    std::size_t continuations_ = 0;
    // A column that draws the end and leads to itself, where the end leads:
    // a nick drawn side by side with others stays there until they end.
    std::uint32_t ended_ = 0;
    // The tables weighted by length: for each length drawn at, a copy of
    // columns_ without its ended column, the copy for length l from l times
    // ended_ on; the ended column last. Empty when none were made.
    std::vector<Column> weighted_;
};

}  // namespace gen
