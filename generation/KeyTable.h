#pragma once

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace gen {

// Counts or indexes under 64-bit keys, for building tables from many small
// pieces of text: open addressing, linear probing, at most half full. Key 0
// marks a free slot and must not be used.
class KeyTable {
public:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t value = 0;
    };

    std::size_t size() const { return used_; }
    const std::vector<Slot>& slots() const { return slots_; }

    // The value under key, inserted as 0 when the key is new.
    std::uint32_t& operator[](std::uint64_t key)
    {
        if ((used_ + 1) * 2 > slots_.size())
            grow();
        Slot* slot = probe(key);
        if (slot->key == 0) {
            slot->key = key;
            ++used_;
        }
        return slot->value;
    }

    const std::uint32_t* find(std::uint64_t key) const
    {
        if (slots_.empty())
            return nullptr;
        const Slot* slot = const_cast<KeyTable*>(this)->probe(key);
        return slot->key == 0 ? nullptr : &slot->value;
    }

    void reserve(std::size_t keys)
    {
        while (keys * 2 > slots_.size())
            grow();
    }

private:
    Slot* probe(std::uint64_t key)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = (key * 0x9E3779B97F4A7C15ull) >> shift_;; i = (i + 1) & mask)
            if (slots_[i].key == key || slots_[i].key == 0)
                return &slots_[i];
    }

    void grow()
    {
        const std::size_t size = slots_.empty() ? 64 : slots_.size() * 2;
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(slots_.size()));
        for (const Slot& slot : old)
            if (slot.key != 0)
                *probe(slot.key) = slot;
    }

    std::vector<Slot> slots_;
    unsigned shift_ = 64;
    std::size_t used_ = 0;
};

}  // namespace gen
