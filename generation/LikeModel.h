#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/AliasTable.h"
#include "generation/LikeExamples.h"
#include "generation/Random.h"

namespace gen {

// A character model of the examples: for every context of up to `order`
// characters, with the start of a name as a character of its own, how often
// each character or the end followed it.
//
// A nick is drawn character by character from the longest context, up to the
// order, that was seen at least MinSightings times, or else the one-character
// context whatever its count. A context seen only once offers one
// continuation: following it copies the rest of that example, so the model
// backs off to a shorter context that offers a choice. Never going below one
// character keeps every pair of neighbours (start and end included) one that
// occurs in the examples, so a nick uses only characters of the examples and
// keeps their local shapes.
class LikeModel {
public:
    static constexpr int MinOrder = 1;
    static constexpr int MaxOrder = 6;
    static constexpr int DefaultOrder = 3;
    static constexpr std::uint32_t MinSightings = 2;

    // How often `next` (a byte, or End) followed a context.
    static constexpr int End = -1;
    struct Count {
        int next;
        std::uint32_t count;
        bool operator==(const Count&) const = default;
    };
    // A context: its characters, and whether it begins at the start.
    struct Context {
        std::string text;
        bool atStart = false;
        bool operator==(const Context&) const = default;
    };

    // Throws std::length_error for more than LikeExamples::MaxCount examples.
    void build(const LikeExamples& examples, int order);

    bool built() const { return !keys_.empty(); }
    int order() const { return order_; }
    std::size_t contexts() const { return keys_.size(); }
    // How many characters or ends follow the contexts, each counted once per
    // context.
    std::size_t continuations() const { return continuations_; }
    std::size_t bytes() const;

    // Writes characters to out until the end is drawn or limit characters
    // are written, and returns how many it wrote. Each character costs two
    // draws from its context's alias table: a column, and a value below the
    // context's total that picks the column's own character or its alias.
    std::size_t make(RandomSource& random, char* out, std::size_t limit) const;
    void make(RandomSource& random, std::string& nick, std::size_t limit) const;
    // The same, returning the probability of what was drawn.
    double makeWithProbability(RandomSource& random, std::string& nick, std::size_t limit) const;
    // How many draws make took for a nick of the given length.
    static std::size_t drawsFor(std::size_t length, std::size_t limit) { return 2 * std::min(length + 1, limit); }

    // Several nicks at once, each what make writes from the program's
    // generator started at its seed. A character waits for the one before
    // it; the nicks do not wait for each other, so drawing them side by side
    // keeps the processor busy while each waits.
    static constexpr std::size_t Lanes = 3;
    struct Drawn {
        char text[LikeExamples::MaxLength];  // past the length, what was drawn after the end
        std::size_t length;
        std::uint64_t hash;  // the FoldedHash of the text
        std::string_view view() const { return {text, length}; }
    };
    void makeSideBySide(const std::array<std::uint32_t, Lanes>& seeds, std::size_t limit,
                        std::array<Drawn, Lanes>& out) const;

    // The counts after a context, in byte order after the end; empty for a
    // context never seen.
    std::vector<Count> counts(const Context& context) const;
    // The context the character after the beginning of a nick is drawn from.
    Context contextAfter(std::string_view beginning) const;

private:
    // A column of a context's alias table, with what each of its two choices
    // leads to, so that drawing a character reads one column and nothing else.
    struct Column {
        // The generator's seeds below it, or draws u in [0, total) with
        // ceil(u * 2^32 / total) below it, take the column's own character.
        std::uint32_t threshold;
        std::uint32_t first[2];  // the next context's first column: own choice, alias
        std::uint8_t shift[2];   // 32 less the log2 of the next context's number of columns
        std::uint8_t symbol[2];  // the character drawn, 0 for the end; the same twice
                                 // when the column has no alias
    };
    static_assert(sizeof(Column) == 16);
    struct Node {
        std::uint32_t first;    // the context's first column
        std::uint32_t columns;  // one per character that followed it
        std::uint32_t total;    // of its counts
    };

    template <bool WithProbability>
    std::size_t drawAny(RandomSource& random, char* out, std::size_t limit, double& probability) const;
    const Node& nodeAt(std::uint32_t first) const;
    std::uint32_t countOf(std::uint32_t first, std::uint32_t columns, std::uint32_t total,
                          std::uint8_t symbol) const;
    std::uint64_t keyOf(const Context& context) const;
    std::optional<std::uint32_t> nodeOf(std::uint64_t key) const;
    bool chosen(std::uint32_t node) const;
    void addContext(std::uint64_t key, const std::vector<std::uint32_t>& counts,
                    const std::vector<std::uint8_t>& symbols, std::vector<AliasColumn>& aliases);
    template <typename Find>
    std::uint32_t following(std::uint32_t node, std::uint8_t symbol, Find find) const;
    void link(const std::vector<AliasColumn>& aliases);
    void layOut(const std::vector<std::uint32_t>& next, const std::vector<AliasColumn>& aliases);

    int order_ = 0;
    std::array<std::uint8_t, 256> symbolOf_{};  // 0: start or end
    std::array<char, 256> byteOf_{};
    // A FoldedHash step for each symbol: times the multiplier, plus the
    // code; the end leaves the hash as it is.
    std::array<std::uint64_t, 256> hashTimes_{};
    std::array<std::uint64_t, 256> hashPlus_{};
    std::vector<std::uint64_t> keys_;           // the contexts, sorted
    std::vector<Node> nodes_;                   // in the order of keys_
    std::vector<Column> columns_;
    std::vector<std::uint32_t> byFirst_;        // the contexts in the order of their columns
    std::uint32_t start_ = 0;
    std::size_t continuations_ = 0;
    // A column that draws the end and leads to itself, where the end leads:
    // a nick drawn side by side with others stays there until they end.
    std::uint32_t ended_ = 0;
};

}  // namespace gen
