/*
 * Tells whether a line of a text occurs inside a candidate without comparing it with every line.
 * build puts the lines of 2 to MaxRuleLength bytes into an open-addressed table of offsets into
 * text_ and marks one-byte lines and first byte pairs in bit tables; the filter comes last, once
 * the number of distinct lines is known. matches hashes the substrings from each start and asks
 * the bit tables before the hash table. Table and filter sizes are powers of two, so an index is
 * the top bits of a multiplied hash.
 */
#include "generation/RuleSet.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "generation/Case.h"
#include "generation/TextFile.h"

namespace gen {
namespace {

constexpr std::uint64_t HashStart = 14695981039346656037ull;  // FNV-1a
constexpr std::uint64_t HashFactor = 1099511628211ull;

std::uint64_t step(std::uint64_t hash, char byte) { return (hash ^ static_cast<unsigned char>(byte)) * HashFactor; }

std::uint64_t mix(std::uint64_t hash) { return hash * 0x9E3779B97F4A7C15ull; }

// The filter's bit for a hash, independent of the table's slot.
std::uint64_t filterMix(std::uint64_t hash) { return hash * 0xC2B2AE3D27D4EB4Full; }

std::uint64_t lineHash(std::string_view line)
{
    std::uint64_t hash = HashStart;
    for (const char c : line)
        hash = step(hash, c);
    return hash;
}

std::uint8_t tagOf(std::uint64_t hash) { return static_cast<std::uint8_t>(hash >> 32); }

}  // namespace

void RuleSet::clear()
{
    text_ = {};
    folded_ = std::string();
    standIns_ = {};
    slots_ = std::vector<Slot>();
    shift_ = 64;
    lengths_ = 0;
    longest_ = 0;
    singles_ = {};
    starts_ = {};
    filter_ = std::vector<std::uint64_t>();
    filterShift_ = 64;
    distinct_ = 0;
    longLines_ = false;
}

bool RuleSet::lossy(std::string_view line, std::size_t& next) const
{
    // Lines come in order, so the stand-ins are passed once.
    const auto start = static_cast<std::size_t>(line.data() - text_.data());
    while (next < standIns_.size() && standIns_[next] < start)
        ++next;
    return next < standIns_.size() && standIns_[next] < start + line.size();
}

void RuleSet::build(std::string_view text, std::span<const std::uint32_t> standIns, bool folded, StopCheck stop)
{
    clear();
    text_ = textOf(text, stop);
    // Folding keeps every byte where it was, so the stand-ins still point
    // at their characters.
    if (folded)
        text_ = folded_ = foldCase(text_);
    standIns_ = standIns;
    std::size_t nextStandIn = 0;
    for (LineReader lines = LineReader::ofText(text_); !lines.atEnd();) {
        stop.tick();
        const std::string_view line = lines.next();
        if (lossy(line, nextStandIn))
            continue;
        // Such a line cannot occur in a candidate of up to MaxRuleLength bytes; the flag sends
        // longer candidates to scanText. The limit also keeps the shift by line.size() below
        // within 64 bits and the length within a slot's byte.
        if (line.size() > MaxRuleLength) {
            longLines_ = true;
            continue;
        }
        if (line.empty())
            continue;
        const auto first = static_cast<unsigned char>(line[0]);
        // One-byte lines stay out of the table, so matches can begin its lookups at length 2.
        if (line.size() == 1) {
            set(singles_.data(), first);
            continue;
        }
        set(starts_.data(), first << 8 | static_cast<unsigned char>(line[1]));
        if (insert(lineHash(line), line, stop)) {
            lengths_ |= std::uint64_t{1} << line.size();
            longest_ = std::max(longest_, line.size());
        }
    }
    buildFilter(stop);
}

void RuleSet::buildFilter(StopCheck& stop)
{
    // With no lines in the table starts_ has no bit set either, so matches never reaches the
    // unsized filter.
    if (distinct_ == 0)
        return;
    // 1000 lines ask for 8000 bits and get 8192: 128 words and a shift of 51, which leaves a
    // 13-bit index.
    const std::size_t bits = std::bit_ceil(std::max<std::size_t>(512, distinct_ * 8));
    fillAsking(filter_, bits / 64, stop);
    filterShift_ = 64 - static_cast<unsigned>(std::countr_zero(bits));
    for (const Slot& slot : slots_) {
        stop.tick();
        if (slot.length != 0)
            set(filter_.data(),
                static_cast<unsigned>(filterMix(lineHash(text_.substr(slot.offset, slot.length))) >> filterShift_));
    }
}

bool RuleSet::mayContain(std::uint64_t hash) const
{
    return test(filter_.data(), static_cast<std::size_t>(filterMix(hash) >> filterShift_));
}

void RuleSet::resize(std::size_t size, StopCheck& stop)
{
    std::vector<Slot> old = std::move(slots_);
    fillAsking(slots_, size, stop);
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
    const std::size_t mask = size - 1;
    for (const Slot& slot : old) {
        stop.tick();
        if (slot.length == 0)
            continue;
        // A slot keeps no hash, so it is computed again from the text. The old lines are distinct,
        // so the first free slot will do without comparing.
        std::size_t i = mix(lineHash(text_.substr(slot.offset, slot.length))) >> shift_;
        while (slots_[i].length != 0)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

// The first line makes 16 slots and the ninth distinct one 32. The free half also ends the probe
// loops here and in contains, and growth has to come before the mask and shift are read.
bool RuleSet::insert(std::uint64_t hash, std::string_view line, StopCheck& stop)
{
    // The table grows with the distinct lines, not with all lines, so that a
    // file of many repeated lines takes little room. At most half the slots
    // in use keeps the probe sequences short.
    if ((distinct_ + 1) * 2 > slots_.size())
        resize(std::max<std::size_t>(16, slots_.size() * 2), stop);
    const std::uint64_t mixed = mix(hash);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = mixed >> shift_;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.length == 0) {
            slot.offset = static_cast<std::uint32_t>(line.data() - text_.data());
            slot.length = static_cast<std::uint8_t>(line.size());
            slot.tag = tagOf(mixed);
            ++distinct_;
            return true;
        }
        if (slot.tag == tagOf(mixed) && slot.length == line.size()
            && std::memcmp(text_.data() + slot.offset, line.data(), line.size()) == 0)
            return false;
    }
}

bool RuleSet::contains(std::uint64_t hash, std::string_view piece) const
{
    const std::uint64_t mixed = mix(hash);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = mixed >> shift_;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.length == 0)
            return false;
        if (slot.tag == tagOf(mixed) && slot.length == piece.size()
            && std::memcmp(text_.data() + slot.offset, piece.data(), piece.size()) == 0)
            return true;
    }
}

bool RuleSet::matches(std::string_view candidate) const
{
    if (candidate.size() > MaxRuleLength && longLines_)
        return scanText(candidate);
    const std::size_t n = candidate.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto first = static_cast<unsigned char>(candidate[i]);
        if (test(singles_.data(), first))
            return true;
        if (i + 1 == n || !test(starts_.data(), first << 8 | static_cast<unsigned char>(candidate[i + 1])))
            continue;
        std::uint64_t hash = step(HashStart, candidate[i]);
        const std::size_t end = std::min(n, i + longest_);
        // With "abcd" as the only line and the candidate "xabcd", the start at 1 passes starts_,
        // lengths 2 and 3 have no bit in lengths_, and just "abcd" is looked up. The hash grows by
        // a byte a round and equals lineHash of the piece.
        for (std::size_t j = i + 1; j < end; ++j) {
            hash = step(hash, candidate[j]);
            const std::size_t length = j - i + 1;
            if ((lengths_ >> length) & 1u && mayContain(hash) && contains(hash, candidate.substr(i, length)))
                return true;
        }
    }
    return false;
}

bool RuleSet::scanText(std::string_view candidate) const
{
    // lossy is asked only about lines found in the candidate; leaving out the others does no harm,
    // as the offsets it sees still rise.
    std::size_t nextStandIn = 0;
    for (LineReader lines(text_); !lines.atEnd();) {
        const std::string_view line = lines.next();
        if (!line.empty() && candidate.find(line) != std::string_view::npos && !lossy(line, nextStandIn))
            return true;
    }
    return false;
}

}  // namespace gen
