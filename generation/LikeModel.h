#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LikeExamples.h"
#include "Random.h"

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
    std::size_t continuations() const { return columns_.size(); }
    std::size_t bytes() const;

    // Writes characters to out until the end is drawn or limit characters
    // are written, and returns how many it wrote. Each character costs two
    // draws from its context's alias table (a column and a value below the
    // context's total), none where only one character can follow.
    std::size_t make(RandomSource& random, char* out, std::size_t limit) const;
    void make(RandomSource& random, std::string& nick, std::size_t limit) const;
    // The same, returning the probability of what was drawn.
    double makeWithProbability(RandomSource& random, std::string& nick, std::size_t limit) const;

    // The counts after a context, in byte order after the end; empty for a
    // context never seen.
    std::vector<Count> counts(const Context& context) const;
    // The context the character after the beginning of a nick is drawn from.
    Context contextAfter(std::string_view beginning) const;

private:
    // A column of a context's alias table, with what each of its two choices
    // leads to, so that drawing a character reads one column and nothing else.
    struct Column {
        std::uint32_t threshold;
        std::uint32_t first[2];  // the next context's first column: own choice, alias
        std::uint32_t total[2];  // the next context's total count
        std::uint8_t last[2];    // the next context's number of columns less one
        std::uint8_t symbol[2];  // the character drawn, 0 for the end
        std::uint8_t alias;      // the alias's column in the same context
    };
    struct Node {
        std::uint32_t first;    // the context's first column
        std::uint32_t columns;
        std::uint32_t total;    // of its counts
    };

    template <bool WithProbability>
    std::size_t draw(RandomSource& random, char* out, std::size_t limit, double& probability) const;
    std::uint32_t countOf(std::uint32_t first, std::uint32_t columns, std::uint32_t total,
                          std::uint32_t column) const;
    std::uint64_t keyOf(const Context& context) const;
    std::optional<std::uint32_t> nodeOf(std::uint64_t key) const;
    bool chosen(std::uint32_t node) const;
    void addContext(std::uint64_t key, const std::vector<std::uint32_t>& counts,
                    const std::vector<std::uint8_t>& symbols);
    template <typename Find>
    std::uint32_t following(std::uint32_t node, std::uint8_t symbol, Find find) const;
    void link();
    void layOut(const std::vector<std::uint32_t>& next);

    int order_ = 0;
    std::array<std::uint8_t, 256> symbolOf_{};  // 0: start or end
    std::array<char, 256> byteOf_{};
    std::vector<std::uint64_t> keys_;           // the contexts, sorted
    std::vector<Node> nodes_;                   // in the order of keys_
    std::vector<Column> columns_;
    std::uint32_t start_ = 0;
};

}  // namespace gen
