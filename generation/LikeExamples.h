#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gen {

// The examples a run in their style learns from: the non-empty lines of at
// most MaxLength bytes of one or more files, in the order read.
class LikeExamples {
public:
    static constexpr std::size_t MaxLength = 32;
    // Keeps every count of the model within 32 bits.
    static constexpr std::size_t MaxCount = 100'000'000;

    // Adds the file's usable lines, read as the rule and pieces files are
    // (any line ends, Windows-1251 or UTF-8). Throws AppError when the file
    // cannot be read; nothing of it is added then.
    void addFile(const std::string& path);
    // Adds a line as one of a file's lines: empty lines and lines longer than
    // MaxLength are left out, the long ones counted.
    void addLine(std::string_view line);

    std::size_t count() const { return ends_.size(); }
    std::string_view operator[](std::size_t index) const;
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

// Tells whether a candidate equals one of the examples, ignoring the case of
// Latin and Russian letters.
class ExampleSet {
public:
    void build(const LikeExamples& examples);
    bool contains(std::string_view candidate) const;
    std::size_t bytes() const;

private:
    struct Slot {
        std::uint32_t offset = 0;
        std::uint8_t length = 0;  // 0: free
        std::uint8_t tag = 0;
    };

    const Slot* find(std::uint64_t hash, std::string_view folded) const;

    std::string text_;  // the distinct examples, folded, back to back
    std::vector<Slot> slots_;
    unsigned shift_ = 64;
    // Two bits per example, 16 bits of room each: most candidates that are
    // no example are told by this small table without reaching the slots.
    std::vector<std::uint64_t> filter_;
    std::uint64_t filterMask_ = 0;
};

}  // namespace gen
