#pragma once

#include <array>
#include <cstdint>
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

    bool built() const { return !first_.empty(); }
    int order() const { return order_; }
    std::size_t contexts() const { return keys_.size(); }
    std::size_t continuations() const { return cumulative_.size(); }
    std::size_t bytes() const;

    // Appends characters to nick until the end is drawn or nick holds limit
    // characters. A context with one continuation costs no draw.
    void make(RandomSource& random, std::string& nick, std::size_t limit) const;
    // The same, returning the probability of what was drawn.
    double makeWithProbability(RandomSource& random, std::string& nick, std::size_t limit) const;

    // The counts after a context, in byte order after the end; empty for a
    // context never seen.
    std::vector<Count> counts(const Context& context) const;
    // The context the character after the beginning of a nick is drawn from.
    Context contextAfter(std::string_view beginning) const;

private:
    template <bool WithProbability>
    double draw(RandomSource& random, std::string& nick, std::size_t limit) const;
    std::uint64_t keyOf(const Context& context) const;
    const std::uint32_t* nodeOf(std::uint64_t key) const;
    bool chosen(std::uint32_t node) const;
    void link();

    int order_ = 0;
    std::array<std::uint8_t, 256> symbolOf_{};  // 0: start or end
    std::array<char, 256> byteOf_{};
    std::vector<std::uint64_t> keys_;           // the contexts, sorted
    std::vector<std::uint32_t> first_;          // where each context's continuations begin
    std::vector<std::uint32_t> cumulative_;     // running totals of the counts
    std::vector<std::uint32_t> next_;           // the context drawn from next
    std::vector<std::uint8_t> symbol_;
    std::uint32_t start_ = 0;
};

}  // namespace gen
