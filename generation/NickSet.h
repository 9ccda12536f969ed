#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "generation/StopCheck.h"

namespace gen {

// A set of short byte strings, kept compactly for millions of nicks: the
// strings lie one after another in blocks, each behind its length byte, and
// an open-addressing table of 8-byte slots says where each lies together with
// 28 bits of its hash, so that a lookup seldom reads a string that differs.
class NickSet {
public:
    static constexpr std::size_t MaxLength = 255;

    // Adds the string (at most MaxLength bytes); false when it was there.
    bool insert(std::string_view text);
    bool contains(std::string_view text) const;
    void clear();
    // Makes room for `count` strings in all, so that the table need not grow
    // on the way there; asks `stop` while it moves the strings held.
    void reserve(std::size_t count, StopCheck stop = {});

    std::size_t size() const { return size_; }
    // The bytes the set holds: its table and its blocks.
    std::size_t memoryBytes() const;

private:
    static constexpr std::size_t BlockBits = 16;
    static constexpr std::size_t BlockSize = std::size_t{1} << BlockBits;

    std::string_view at(std::uint64_t slot) const;
    std::uint64_t store(std::string_view text);
    void rehash(std::size_t size, StopCheck stop = {});

    std::vector<std::uint64_t> slots_;  // 0: free
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = BlockSize;  // bytes taken in the last block
    std::size_t size_ = 0;
    unsigned shift_ = 64;
};

}  // namespace gen
