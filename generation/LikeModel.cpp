#include "LikeModel.h"

#include <algorithm>
#include <stdexcept>

#include "AliasTable.h"
#include "KeyTable.h"

namespace gen {
namespace {

// A context of length L is the key (L << 56) | its symbols, the latest in the
// lowest byte; the start is symbol 0. Adding a next symbol shifts the
// symbols up by a byte, which order 6 leaves room for.
constexpr int LengthShift = 56;

constexpr std::uint64_t maskOf(int length) { return (std::uint64_t{1} << (8 * length)) - 1; }
constexpr int lengthOf(std::uint64_t key) { return static_cast<int>(key >> LengthShift); }
constexpr std::uint64_t contextKey(int length, std::uint64_t symbols)
{
    return (std::uint64_t(length) << LengthShift) | (symbols & maskOf(length));
}
constexpr std::uint64_t pairKey(int length, std::uint64_t symbols, std::uint8_t next)
{
    return (std::uint64_t(length) << LengthShift) | ((symbols & maskOf(length)) << 8) | next;
}

}  // namespace

void LikeModel::build(const LikeExamples& examples, int order)
{
    if (examples.count() > LikeExamples::MaxCount)
        throw std::length_error("too many examples");
    *this = LikeModel();
    order_ = std::clamp(order, MinOrder, MaxOrder);

    std::array<bool, 256> seen{};
    for (std::size_t i = 0; i < examples.count(); ++i)
        for (const char c : examples[i])
            seen[static_cast<unsigned char>(c)] = true;
    std::uint8_t symbols = 0;
    for (int b = 0; b < 256; ++b)
        if (seen[b]) {
            symbolOf_[b] = ++symbols;
            byteOf_[symbols] = static_cast<char>(b);
        }

    // Each position is counted once, under its longest context; the shorter
    // contexts get their counts from the distinct longest ones, which are far
    // fewer than the positions.
    KeyTable longest;
    for (std::size_t i = 0; i < examples.count(); ++i) {
        const std::string_view example = examples[i];
        std::uint64_t context = 0;
        int length = 1;
        for (std::size_t p = 0;; ++p) {
            const std::uint8_t s = p < example.size() ? symbolOf_[static_cast<unsigned char>(example[p])] : 0;
            ++longest[pairKey(length, context, s)];
            if (s == 0)
                break;
            context = (context << 8) | s;
            length = std::min(length + 1, order_);
        }
    }
    KeyTable all;
    all.reserve(longest.size() * 2);
    for (const KeyTable::Slot& slot : longest.slots()) {
        if (slot.key == 0)
            continue;
        const int length = lengthOf(slot.key);
        const std::uint64_t context = slot.key >> 8;
        const auto next = static_cast<std::uint8_t>(slot.key);
        for (int l = 1; l <= length; ++l)
            all[pairKey(l, context, next)] += slot.value;
    }
    longest = KeyTable();

    std::vector<KeyTable::Slot> pairs;
    pairs.reserve(all.size());
    for (const KeyTable::Slot& slot : all.slots())
        if (slot.key != 0)
            pairs.push_back(slot);
    all = KeyTable();
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.key < b.key; });

    columns_.reserve(pairs.size());
    std::vector<std::uint32_t> counts;
    std::vector<std::uint8_t> nexts;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::uint64_t key = contextKey(lengthOf(pairs[i].key), pairs[i].key >> 8);
        counts.push_back(pairs[i].value);
        nexts.push_back(static_cast<std::uint8_t>(pairs[i].key));
        if (i + 1 == pairs.size() || contextKey(lengthOf(pairs[i + 1].key), pairs[i + 1].key >> 8) != key) {
            addContext(key, counts, nexts);
            counts.clear();
            nexts.clear();
        }
    }
    keys_.shrink_to_fit();
    nodes_.shrink_to_fit();
    link();
}

void LikeModel::addContext(std::uint64_t key, const std::vector<std::uint32_t>& counts,
                           const std::vector<std::uint8_t>& symbols)
{
    std::uint32_t total = 0;
    for (const std::uint32_t c : counts)
        total += c;
    keys_.push_back(key);
    nodes_.push_back({static_cast<std::uint32_t>(columns_.size()), static_cast<std::uint32_t>(counts.size()), total});
    std::vector<AliasColumn> alias(counts.size());
    buildAlias(counts, alias);
    for (std::size_t i = 0; i < counts.size(); ++i)
        columns_.push_back({alias[i].threshold, {}, {}, {}, {symbols[i], 0}, alias[i].alias});
}

bool LikeModel::chosen(std::uint32_t node) const
{
    return lengthOf(keys_[node]) == 1 || nodes_[node].total >= MinSightings;
}

// Where the model goes after drawing a character: the longest context that
// it would choose among the suffixes of the context and the character. A
// longer one cannot be chosen: it would extend a context seen too rarely.
template <typename Find>
std::uint32_t LikeModel::following(std::uint32_t node, std::uint8_t symbol, Find find) const
{
    const std::uint64_t context = (keys_[node] << 8) | symbol;
    for (int l = std::min(lengthOf(keys_[node]) + 1, order_); l >= 1; --l) {
        const std::optional<std::uint32_t> found = find(contextKey(l, context));
        if (found && chosen(*found))
            return *found;
    }
    return start_;  // never: every character of the examples is a context
}

void LikeModel::link()
{
    if (keys_.empty())
        return;
    KeyTable index;
    index.reserve(keys_.size());
    for (std::size_t i = 0; i < keys_.size(); ++i)
        index[keys_[i]] = static_cast<std::uint32_t>(i);
    const auto find = [&index](std::uint64_t key) -> std::optional<std::uint32_t> {
        const std::uint32_t* found = index.find(key);
        return found ? std::optional(*found) : std::nullopt;
    };
    start_ = *find(contextKey(1, 0));
    std::vector<std::uint32_t> next(columns_.size());
    for (std::uint32_t node = 0; node < keys_.size(); ++node) {
        if (!chosen(node))
            continue;
        for (std::uint32_t k = nodes_[node].first; k < nodes_[node].first + nodes_[node].columns; ++k)
            if (columns_[k].symbol[0] != 0)
                next[k] = following(node, columns_[k].symbol[0], find);
    }
    layOut(next);
}

// Puts the columns of the contexts drawn from most often first, so that a
// run keeps few cache lines busy, and fills in where each choice leads.
void LikeModel::layOut(const std::vector<std::uint32_t>& next)
{
    std::vector<std::uint32_t> order(keys_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
        return std::pair(chosen(a), nodes_[a].total) > std::pair(chosen(b), nodes_[b].total);
    });
    std::vector<Node> nodes = nodes_;
    std::uint32_t at = 0;
    for (const std::uint32_t node : order) {
        nodes[node].first = at;
        at += nodes_[node].columns;
    }
    std::vector<Column> columns(columns_.size());
    for (std::uint32_t node = 0; node < nodes_.size(); ++node) {
        const std::uint32_t from = nodes_[node].first;
        for (std::uint32_t k = 0; k < nodes_[node].columns; ++k) {
            Column column = columns_[from + k];
            const std::uint32_t alias = from + column.alias;
            column.symbol[1] = columns_[alias].symbol[0];
            for (const auto& [choice, target] : {std::pair{0, next[from + k]}, std::pair{1, next[alias]}}) {
                column.first[choice] = nodes[target].first;
                column.total[choice] = nodes[target].total;
                column.last[choice] = static_cast<std::uint8_t>(nodes[target].columns - 1);
            }
            columns[nodes[node].first + k] = column;
        }
    }
    columns_ = std::move(columns);
    nodes_ = std::move(nodes);
}

std::size_t LikeModel::bytes() const
{
    return keys_.capacity() * sizeof(std::uint64_t) + nodes_.capacity() * sizeof(Node)
        + columns_.capacity() * sizeof(Column) + sizeof(*this);
}

// A column's count, from the alias table: its own share and the shares of
// the columns that fall back on it, each out of columns * total.
std::uint32_t LikeModel::countOf(std::uint32_t first, std::uint32_t columns, std::uint32_t total,
                                 std::uint32_t column) const
{
    std::uint64_t share = columns_[first + column].threshold;
    for (std::uint32_t j = 0; j < columns; ++j)
        if (columns_[first + j].alias == column && j != column)
            share += total - columns_[first + j].threshold;
    return static_cast<std::uint32_t>(share / columns);
}

template <bool WithProbability>
std::size_t LikeModel::draw(RandomSource& random, char* out, std::size_t limit, double& probability) const
{
    std::size_t length = 0;
    if (keys_.empty())
        return length;
    std::uint32_t first = nodes_[start_].first;
    std::uint32_t total = nodes_[start_].total;
    std::uint32_t last = nodes_[start_].columns - 1;
    while (length < limit) {
        std::uint32_t k = 0;
        std::uint32_t alias = 0;  // all ones to take the alias
        if (last > 0) {
            k = random.draw(last + 1);
            alias = 0u - static_cast<std::uint32_t>(random.draw(total) >= columns_[first + k].threshold);
            if constexpr (WithProbability) {
                const std::uint32_t picked = alias == 0 ? k : columns_[first + k].alias;
                probability *= static_cast<double>(countOf(first, last + 1, total, picked)) / total;
            }
        }
        // Both choices are read with the column and one is kept by a mask,
        // so no read waits for the comparison.
        const Column& column = columns_[first + k];
        const auto pick = [alias](std::uint32_t own, std::uint32_t other) { return own ^ ((own ^ other) & alias); };
        const std::uint32_t symbol = pick(column.symbol[0], column.symbol[1]);
        if (symbol == 0)
            break;
        out[length++] = byteOf_[symbol];
        first = pick(column.first[0], column.first[1]);
        total = pick(column.total[0], column.total[1]);
        last = pick(column.last[0], column.last[1]);
    }
    return length;
}

std::size_t LikeModel::make(RandomSource& random, char* out, std::size_t limit) const
{
    double ignored = 1;
    return draw<false>(random, out, limit, ignored);
}

void LikeModel::make(RandomSource& random, std::string& nick, std::size_t limit) const
{
    char out[LikeExamples::MaxLength];
    double ignored = 1;
    nick.append(out, draw<false>(random, out, std::min(limit, sizeof out), ignored));
}

double LikeModel::makeWithProbability(RandomSource& random, std::string& nick, std::size_t limit) const
{
    char out[LikeExamples::MaxLength];
    double probability = 1;
    nick.append(out, draw<true>(random, out, std::min(limit, sizeof out), probability));
    return probability;
}

std::uint64_t LikeModel::keyOf(const Context& context) const
{
    const int length = static_cast<int>(context.text.size()) + (context.atStart ? 1 : 0);
    if (length < 1 || length > order_)
        return 0;
    std::uint64_t symbols = 0;
    for (const char c : context.text) {
        const std::uint8_t s = symbolOf_[static_cast<unsigned char>(c)];
        if (s == 0)
            return 0;
        symbols = (symbols << 8) | s;
    }
    return contextKey(length, symbols);
}

std::optional<std::uint32_t> LikeModel::nodeOf(std::uint64_t key) const
{
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (key == 0 || at == keys_.end() || *at != key)
        return std::nullopt;
    return static_cast<std::uint32_t>(at - keys_.begin());
}

std::vector<LikeModel::Count> LikeModel::counts(const Context& context) const
{
    std::vector<Count> out;
    const auto node = nodeOf(keyOf(context));
    if (!node)
        return out;
    const Node& n = nodes_[*node];
    for (std::uint32_t k = 0; k < n.columns; ++k) {
        const std::uint8_t s = columns_[n.first + k].symbol[0];
        out.push_back({s == 0 ? End : static_cast<unsigned char>(byteOf_[s]), countOf(n.first, n.columns, n.total, k)});
    }
    return out;
}

LikeModel::Context LikeModel::contextAfter(std::string_view beginning) const
{
    if (keys_.empty())
        return {};
    std::uint32_t node = start_;
    for (const char c : beginning) {
        const std::uint8_t s = symbolOf_[static_cast<unsigned char>(c)];
        const Node& n = nodes_[node];
        std::uint32_t k = 0;
        while (k < n.columns && (s == 0 || columns_[n.first + k].symbol[0] != s))
            ++k;
        if (k == n.columns)
            return {};
        node = following(node, s, [this](std::uint64_t key) { return nodeOf(key); });
    }
    Context context;
    const std::uint64_t key = keys_[node];
    for (int j = lengthOf(key) - 1; j >= 0; --j) {
        const auto s = static_cast<std::uint8_t>(key >> (8 * j));
        if (s == 0)
            context.atStart = true;
        else
            context.text.push_back(byteOf_[s]);
    }
    return context;
}

}  // namespace gen
