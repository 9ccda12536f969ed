#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generation/StopCheck.h"

namespace gen {

// The non-empty lines of one rule file, looked up by the substrings of a
// candidate. Lines longer than a nick can never occur in one, so only lines
// of up to MaxRuleLength bytes go into the hash table; a longer candidate
// falls back to scanning the text. Small bit tables answer most substrings
// before the hash table (which, for a large file, lies outside the
// processor's caches) is asked: the one-byte lines, the first two bytes of the
// longer lines, and a filter of one bit a line hash (8 bits a line).
class RuleSet {
public:
    static constexpr std::size_t MaxRuleLength = 32;

    // Takes the lines of text (a file's decoded text). A line holding one of
    // the stand-ins (offsets into text of characters that Windows-1251 lacks)
    // can never occur in a nick and is left out. The text and the stand-ins
    // must stay alive and unchanged while the set is used. With folded, the
    // set keeps the lines with their Latin and Russian letters in lower case
    // (a copy of the text), to be matched against candidates folded alike.
    // Asks `stop` every so many lines.
    void build(std::string_view text, std::span<const std::uint32_t> standIns = {}, bool folded = false,
               StopCheck stop = {});
    void clear();

    // True when a non-empty line occurs in the candidate as a contiguous run
    // of bytes.
    bool matches(std::string_view candidate) const;

private:
    struct Slot {
        std::uint32_t offset = 0;
        std::uint8_t length = 0;  // 0: free
        std::uint8_t tag = 0;
    };

    bool contains(std::uint64_t hash, std::string_view piece) const;
    bool insert(std::uint64_t hash, std::string_view line, StopCheck& stop);
    void resize(std::size_t size, StopCheck& stop);
    void buildFilter(StopCheck& stop);
    bool mayContain(std::uint64_t hash) const;
    bool scanText(std::string_view candidate) const;
    bool lossy(std::string_view line, std::size_t& next) const;

    using Bits = std::array<std::uint64_t, 1024>;  // one bit per pair of bytes

    static bool test(const std::uint64_t* bits, std::size_t i) { return (bits[i >> 6] >> (i & 63)) & 1u; }
    static void set(std::uint64_t* bits, std::size_t i) { bits[i >> 6] |= std::uint64_t{1} << (i & 63); }

    std::string_view text_;
    std::string folded_;  // the text in lower case, when built so
    std::span<const std::uint32_t> standIns_;
    std::array<std::uint64_t, 4> singles_{};  // the one-byte lines
    Bits starts_{};                           // the first two bytes of the longer lines
    std::vector<std::uint64_t> filter_;       // bit set: a line may have a hash like this
    unsigned filterShift_ = 64;
    std::vector<Slot> slots_;
    unsigned shift_ = 64;
    std::uint64_t lengths_ = 0;  // bit n set: a line of n bytes is present
    std::size_t longest_ = 0;    // among the lines in the table
    std::size_t distinct_ = 0;
    bool longLines_ = false;
};

}  // namespace gen
