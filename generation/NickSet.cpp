#include "generation/NickSet.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <stdexcept>

#include "generation/TextHash.h"

namespace gen {
namespace {

// A slot holds the string's place + 1 in its low 36 bits (64 GiB of
// strings) and the top 28 bits of its hash above. The table is indexed by the
// top bits of the hash, so up to 2^28 slots it grows without reading strings.
constexpr unsigned PlaceBits = 36;
constexpr std::uint64_t PlaceMask = (std::uint64_t{1} << PlaceBits) - 1;
constexpr unsigned HashBits = 64 - PlaceBits;

std::uint64_t tagOf(std::uint64_t hash) { return hash & ~PlaceMask; }

}  // namespace

std::string_view NickSet::at(std::uint64_t slot) const
{
    const std::uint64_t place = (slot & PlaceMask) - 1;
    const char* entry = blocks_[place >> BlockBits].get() + (place & (BlockSize - 1));
    return {entry + 1, static_cast<unsigned char>(entry[0])};
}

std::uint64_t NickSet::store(std::string_view text)
{
    if (used_ + 1 + text.size() > BlockSize) {
        blocks_.emplace_back(new char[BlockSize]);
        used_ = 0;
    }
    char* entry = blocks_.back().get() + used_;
    entry[0] = static_cast<char>(text.size());
    if (!text.empty())
        std::memcpy(entry + 1, text.data(), text.size());
    const std::uint64_t place = ((blocks_.size() - 1) << BlockBits) + used_;
    if (place >= PlaceMask)
        throw std::bad_alloc();
    used_ += 1 + text.size();
    return place + 1;
}

void NickSet::reserve(std::size_t count, StopCheck stop)
{
    std::size_t size = std::max<std::size_t>(16, slots_.size());
    while (count * 4 > size * 3)
        size *= 2;
    if (size > slots_.size())
        rehash(size, stop);
}

void NickSet::rehash(std::size_t size, StopCheck stop)
{
    // The set stays as it was if the stop check throws.
    std::vector<std::uint64_t> table;
    fillAsking(table, size, stop);
    const unsigned shift = 64 - static_cast<unsigned>(std::countr_zero(size));
    const bool tagHoldsIndex = 64 - shift <= HashBits;
    for (const std::uint64_t slot : slots_) {
        stop.tick();
        if (slot == 0)
            continue;
        const std::uint64_t hash = tagHoldsIndex ? slot : textHash(at(slot));
        std::size_t i = hash >> shift;
        while (table[i] != 0)
            i = (i + 1) & (size - 1);
        table[i] = slot;
    }
    slots_ = std::move(table);
    shift_ = shift;
}

bool NickSet::insert(std::string_view text)
{
    if (text.size() > MaxLength)
        throw std::length_error("NickSet: string too long");
    // At most three slots in four in use keeps probing short and the table
    // at 11 to 21 bytes a string.
    if ((size_ + 1) * 4 > slots_.size() * 3)
        rehash(std::max<std::size_t>(16, slots_.size() * 2));
    const std::uint64_t hash = textHash(text);
    const std::uint64_t tag = tagOf(hash);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash >> shift_;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0) {
            slots_[i] = tag | store(text);
            ++size_;
            return true;
        }
        if ((slot & ~PlaceMask) == tag && at(slot) == text)
            return false;
    }
}

bool NickSet::contains(std::string_view text) const
{
    if (size_ == 0)
        return false;
    const std::uint64_t hash = textHash(text);
    const std::uint64_t tag = tagOf(hash);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash >> shift_;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0)
            return false;
        if ((slot & ~PlaceMask) == tag && at(slot) == text)
            return true;
    }
}

void NickSet::clear()
{
    slots_ = std::vector<std::uint64_t>();
    blocks_ = std::vector<std::unique_ptr<char[]>>();
    used_ = BlockSize;
    size_ = 0;
    shift_ = 64;
}

std::size_t NickSet::memoryBytes() const
{
    return slots_.capacity() * sizeof(std::uint64_t) + blocks_.size() * BlockSize
        + blocks_.capacity() * sizeof(blocks_[0]);
}

}  // namespace gen
