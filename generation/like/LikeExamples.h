#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generation/Case.h"
#include "generation/StopCheck.h"
#include "generation/TextFile.h"

namespace gen {

// The examples a run in their style learns from: the non-empty lines of at
// most MaxLength bytes of one or more files, in the order read.
class LikeExamples {
public:
    static constexpr std::size_t MaxLength = 32;
    // Keeps every count of the model within 32 bits.
    static constexpr std::size_t MaxCount = 100'000'000;

    // Adds the file's usable lines, read as the rule and pieces files are
    // (any line ends, Windows-1251 or UTF-8), and gives how it was read.
    // Throws AppError when the file cannot be read; nothing of it is added
    // then. Asks `stop` every so often, which may throw.
    TextFacts addFile(const std::string& path, StopCheck stop = {});
    // Adds a line as one of a file's lines: empty lines and lines longer than
    // MaxLength are left out, the long ones counted.
    void addLine(std::string_view line);

    std::size_t count() const { return ends_.size(); }
    std::string_view operator[](std::size_t index) const
    {
        const std::size_t start = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(text_.data() + start, ends_[index] - start);
    }
    std::uint64_t tooLong() const { return tooLong_; }
    // Lines left out for a character that Windows-1251 lacks.
    std::uint64_t unmapped() const { return unmapped_; }
    std::size_t shortest() const { return shortest_; }
    std::size_t longest() const { return longest_; }

private:
    std::string text_;  // the examples back to back
    std::vector<std::size_t> ends_;
    std::uint64_t tooLong_ = 0;
    std::uint64_t unmapped_ = 0;
    std::size_t shortest_ = 0;
    std::size_t longest_ = 0;
};

// The hash of a text with the case of its Latin and Russian letters folded,
// taken a character at a time, so that a nick can be hashed as it is drawn:
// a polynomial in the folded characters, mixed at the end.
class FoldedHash {
public:
    static constexpr std::uint64_t Start = 0xCBF29CE484222325ull;
    static constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
    // What a character adds, never 0.
    static constexpr std::uint64_t code(char c) { return LowerCases[static_cast<unsigned char>(c)] + 1u; }

    void add(char c) { state_ = state_ * Multiplier + code(c); }
    std::uint64_t value() const { return finish(state_); }
    static std::uint64_t of(std::string_view text)
    {
        FoldedHash hash;
        for (const char c : text)
            hash.add(c);
        return hash.value();
    }
    // Mixed so that every bit depends on every character.
    static constexpr std::uint64_t finish(std::uint64_t state)
    {
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_ = Start;
};

// Tells whether a candidate equals one of the examples, ignoring the case of
// Latin and Russian letters.
class ExampleSet {
public:
    void build(const LikeExamples& examples, StopCheck stop = {});
    bool contains(std::string_view candidate) const { return contains(candidate, FoldedHash::of(candidate)); }
    // The same, for a candidate whose FoldedHash is known.
    bool contains(std::string_view candidate, std::uint64_t hash) const
    {
        return filtered(hash) && found(candidate, hash);
    }
    std::size_t bytes() const;

private:
    struct Slot {
        std::uint32_t offset = 0;
        std::uint8_t length = 0;  // 0: free
        std::uint8_t tag = 0;
    };

    // The filter's two bits for a hash, from bits the slots and tags do not use.
    static std::uint64_t filterBit(std::uint64_t hash, int which, std::uint64_t mask)
    {
        return (which == 0 ? hash : hash >> 32) & mask;
    }
    // False for most hashes of no example; true for all of an example.
    bool filtered(std::uint64_t hash) const
    {
        if (filter_.empty())
            return false;
        const std::uint64_t first = filterBit(hash, 0, filterMask_);
        const std::uint64_t second = filterBit(hash, 1, filterMask_);
        return (filter_[first / 64] >> (first % 64) & filter_[second / 64] >> (second % 64) & 1) != 0;
    }
    bool found(std::string_view candidate, std::uint64_t hash) const;
    const Slot* find(std::uint64_t hash, std::string_view text) const;

    std::string text_;  // the first example of each folded form, back to back
    std::vector<Slot> slots_;
    unsigned shift_ = 64;
    // Two bits per example, 16 bits of room each: most candidates that are
    // no example are told by this small table without reaching the slots.
    std::vector<std::uint64_t> filter_;
    std::uint64_t filterMask_ = 0;
};

}  // namespace gen
