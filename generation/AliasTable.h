#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace gen {

// One column of an alias table: a draw u in [0, total) below the threshold
// picks the column's own entry, any other picks the alias entry.
struct AliasColumn {
    std::uint32_t threshold = 0;
    std::uint8_t alias = 0;  // an index among the same table's entries
};

// Walker's alias tables, built as Vose does, in whole numbers: with k counts
// summing to total, a column j in [0, k) and a u in [0, total), each drawn
// uniformly, pick entry i for exactly counts[i] * k of the k * total pairs.
// Two draws and one comparison choose among any number of entries. At most
// 256 counts, not all 0; an entry of count 0 is never picked.
// Room for buildAlias to work in, kept between calls that build many tables.
struct AliasScratch {
    std::vector<std::uint64_t> weight;
    std::vector<std::uint8_t> small;
    std::vector<std::uint8_t> large;
};

inline void buildAlias(std::span<const std::uint32_t> counts, std::span<AliasColumn> columns, AliasScratch& scratch)
{
    const std::size_t k = counts.size();
    std::uint64_t total = 0;
    for (const std::uint32_t c : counts)
        total += c;
    std::vector<std::uint64_t>& weight = scratch.weight;
    std::vector<std::uint8_t>& small = scratch.small;
    std::vector<std::uint8_t>& large = scratch.large;
    weight.resize(k);
    small.clear();
    large.clear();
    for (std::size_t i = 0; i < k; ++i) {
        weight[i] = std::uint64_t{counts[i]} * k;
        (weight[i] < total ? small : large).push_back(static_cast<std::uint8_t>(i));
    }
    while (!small.empty() && !large.empty()) {
        const std::uint8_t s = small.back();
        const std::uint8_t l = large.back();
        small.pop_back();
        columns[s] = {static_cast<std::uint32_t>(weight[s]), l};
        weight[l] -= total - weight[s];
        if (weight[l] < total) {
            large.pop_back();
            small.push_back(l);
        }
    }
    // What is left fills its column exactly; rounding cannot leave any, as
    // the weights are whole numbers.
    for (const std::uint8_t i : large)
        columns[i] = {static_cast<std::uint32_t>(total), i};
    for (const std::uint8_t i : small)
        columns[i] = {static_cast<std::uint32_t>(total), i};
}

inline void buildAlias(std::span<const std::uint32_t> counts, std::span<AliasColumn> columns)
{
    AliasScratch scratch;
    buildAlias(counts, columns, scratch);
}

}  // namespace gen
