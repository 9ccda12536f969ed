#include "generation/LikeModel.h"

#include <algorithm>
#include <bit>
#include <span>
#include <stdexcept>

#include "generation/KeyTable.h"

namespace gen {
namespace {

// A context of length L is the key (L << 56) | its symbols, the latest in the
// lowest byte; the start is symbol 0. Adding a next symbol shifts the
// symbols up by a byte, which order 6 leaves room for.
constexpr int LengthShift = 56;

constexpr std::uint64_t maskOf(int length) { return (std::uint64_t{1} << (8 * length)) - 1; }
constexpr int lengthOf(std::uint64_t key) { return static_cast<int>(key >> LengthShift); }

// At most this many counters, 16 MB, for the pairs of a full-order context
// and the next symbol.
constexpr std::uint64_t DensePlaces = std::uint64_t{1} << 22;

// A context's alias table has a power of two of columns, the ones past its
// characters picking nothing of their own, so that a column is drawn by a
// shift.
constexpr std::uint32_t tableSize(std::uint32_t characters) { return std::bit_ceil(characters); }
constexpr std::uint8_t tableShift(std::uint32_t characters)
{
    return static_cast<std::uint8_t>(32 - std::countr_zero(tableSize(characters)));
}
// A draw below 2^(32 - shift) from the generator's seed after a step.
constexpr std::uint32_t columnOf(std::uint32_t seed, std::uint8_t shift)
{
    return static_cast<std::uint32_t>(std::uint64_t{seed} >> shift);
}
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
    hashTimes_.fill(FoldedHash::Multiplier);
    hashTimes_[0] = 1;
    for (int s = 1; s <= symbols; ++s)
        hashPlus_[s] = FoldedHash::code(byteOf_[s]);

    // Each position is counted once, under its longest context; the shorter
    // contexts get their counts from the distinct longest ones, which are far
    // fewer than the positions. A longest context shorter than the order
    // begins at the start, and a shorter one taken from a longer one cannot:
    // the two kinds never share a key, and only the second needs adding up.
    //
    // The positions under a context of the full order are counted in a plain
    // array, indexed by the context and the next symbol as a number in base
    // symbols + 1, when it is small: with many distinct pairs a hash table
    // would miss the processor's caches at nearly every position.
    const std::uint32_t base = symbols + 1u;
    std::uint64_t places = base;
    for (int i = 0; i < order_ && places <= DensePlaces; ++i)
        places *= base;
    std::vector<std::uint32_t> full(places <= DensePlaces ? places : 0);
    const std::uint32_t contextPlaces = static_cast<std::uint32_t>(full.size() / base);
    KeyTable longest;
    for (std::size_t i = 0; i < examples.count(); ++i) {
        const std::string_view example = examples[i];
        std::uint64_t context = 0;
        std::uint32_t place = 0;  // of the last order symbols, in base symbols + 1
        int length = 1;
        for (std::size_t p = 0;; ++p) {
            const std::uint8_t s = p < example.size() ? symbolOf_[static_cast<unsigned char>(example[p])] : 0;
            if (length == order_ && !full.empty())
                ++full[place * base + s];
            else
                ++longest[pairKey(length, context, s)];
            if (s == 0)
                break;
            context = (context << 8) | s;
            if (!full.empty())
                place = (place * base + s) % contextPlaces;
            length = std::min(length + 1, order_);
        }
    }
    std::vector<KeyTable::Slot> pairs;
    for (std::uint32_t at = 0; at < full.size(); ++at) {
        if (full[at] == 0)
            continue;
        std::uint64_t context = 0;
        std::uint32_t rest = at / base;
        for (int j = 0; j < order_; ++j, rest /= base)
            context |= std::uint64_t{rest % base} << (8 * j);
        pairs.push_back({pairKey(order_, context, static_cast<std::uint8_t>(at % base)), full[at]});
    }
    full = {};
    for (const KeyTable::Slot& slot : longest.slots())
        if (slot.key != 0)
            pairs.push_back(slot);
    longest = KeyTable();

    KeyTable shorter;
    for (std::size_t i = 0, longestPairs = pairs.size(); i < longestPairs; ++i) {
        const int length = lengthOf(pairs[i].key);
        const std::uint64_t context = pairs[i].key >> 8;
        const auto next = static_cast<std::uint8_t>(pairs[i].key);
        for (int l = 1; l < length; ++l)
            shorter[pairKey(l, context, next)] += pairs[i].value;
    }
    for (const KeyTable::Slot& slot : shorter.slots())
        if (slot.key != 0)
            pairs.push_back(slot);
    shorter = KeyTable();
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.key < b.key; });

    // The pairs of a context are neighbours now; the tables are sized first.
    const auto contextAt = [&pairs](std::size_t i) { return contextKey(lengthOf(pairs[i].key), pairs[i].key >> 8); };
    const auto lastOfContext = [&](std::size_t i) { return i + 1 == pairs.size() || contextAt(i + 1) != contextAt(i); };
    std::size_t contexts = 0;
    std::size_t columns = 0;
    for (std::size_t i = 0, first = 0; i < pairs.size(); ++i)
        if (lastOfContext(i)) {
            ++contexts;
            columns += tableSize(static_cast<std::uint32_t>(i + 1 - first));
            first = i + 1;
        }
    keys_.reserve(contexts);
    nodes_.reserve(contexts);
    columns_.reserve(columns);
    std::vector<AliasColumn> aliases;
    aliases.reserve(columns);
    std::vector<std::uint32_t> counts;
    std::vector<std::uint8_t> nexts;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        counts.push_back(pairs[i].value);
        nexts.push_back(static_cast<std::uint8_t>(pairs[i].key));
        if (lastOfContext(i)) {
            addContext(contextAt(i), counts, nexts, aliases);
            counts.clear();
            nexts.clear();
        }
    }
    link(aliases);
}

void LikeModel::addContext(std::uint64_t key, const std::vector<std::uint32_t>& counts,
                           const std::vector<std::uint8_t>& symbols, std::vector<AliasColumn>& aliases)
{
    std::uint32_t total = 0;
    for (const std::uint32_t c : counts)
        total += c;
    keys_.push_back(key);
    const auto characters = static_cast<std::uint32_t>(counts.size());
    continuations_ += characters;
    nodes_.push_back({static_cast<std::uint32_t>(columns_.size()), characters, total});
    std::vector<std::uint32_t> padded(tableSize(characters));
    std::copy(counts.begin(), counts.end(), padded.begin());
    const std::size_t from = aliases.size();
    aliases.resize(from + padded.size());
    buildAlias(padded, std::span(aliases).subspan(from));
    for (std::size_t i = 0; i < padded.size(); ++i)
        columns_.push_back({0, {}, {}, {i < counts.size() ? symbols[i] : std::uint8_t{0}, 0}});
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

void LikeModel::link(const std::vector<AliasColumn>& aliases)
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
    layOut(next, aliases);
}

// Puts the columns of the contexts drawn from most often first, so that a
// run keeps few cache lines busy, and fills in where each choice leads.
//
// A column's threshold t of the context's total T becomes ceil(t * 2^32 / T):
// for the generator's seed x after a step, the draw x * T >> 32 is below t
// exactly when x is below that, so a seed is compared without the total. A
// column without an alias (t = T) leads to the same place either way.
void LikeModel::layOut(const std::vector<std::uint32_t>& next, const std::vector<AliasColumn>& aliases)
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
        at += tableSize(nodes_[node].columns);
    }
    std::vector<Column> columns(columns_.size() + 1);
    ended_ = static_cast<std::uint32_t>(columns_.size());
    columns[ended_] = {UINT32_MAX, {ended_, ended_}, {32, 32}, {0, 0}};
    for (std::uint32_t node = 0; node < nodes_.size(); ++node) {
        const std::uint32_t from = nodes_[node].first;
        const std::uint64_t total = nodes_[node].total;
        for (std::uint32_t k = 0; k < tableSize(nodes_[node].columns); ++k) {
            Column column = columns_[from + k];
            const AliasColumn own = aliases[from + k];
            const std::uint32_t alias = from + own.alias;
            column.threshold = own.threshold >= total
                ? UINT32_MAX
                : static_cast<std::uint32_t>(((std::uint64_t{own.threshold} << 32) + total - 1) / total);
            column.symbol[1] = columns_[alias].symbol[0];
            // A padding column always takes its alias: it stands for it twice.
            std::uint32_t ownNext = next[from + k];
            if (k >= nodes_[node].columns) {
                column.symbol[0] = column.symbol[1];
                ownNext = next[alias];
            }
            for (const auto& [choice, target] : {std::pair{0, ownNext}, std::pair{1, next[alias]}}) {
                const bool end = column.symbol[choice] == 0;
                column.first[choice] = end ? ended_ : nodes[target].first;
                column.shift[choice] = end ? 32 : tableShift(nodes[target].columns);
            }
            columns[nodes[node].first + k] = column;
        }
    }
    columns_ = std::move(columns);
    nodes_ = std::move(nodes);
    byFirst_ = std::move(order);
}

std::size_t LikeModel::bytes() const
{
    return keys_.capacity() * sizeof(std::uint64_t) + nodes_.capacity() * sizeof(Node)
        + columns_.capacity() * sizeof(Column) + byFirst_.capacity() * sizeof(std::uint32_t) + sizeof(*this);
}

const LikeModel::Node& LikeModel::nodeAt(std::uint32_t first) const
{
    const auto at = std::partition_point(byFirst_.begin(), byFirst_.end(),
                                         [this, first](std::uint32_t node) { return nodes_[node].first < first; });
    return nodes_[*at];
}

// How often a symbol follows a context, from its alias table: the shares of
// the columns that pick it, each out of columns * total.
std::uint32_t LikeModel::countOf(std::uint32_t first, std::uint32_t columns, std::uint32_t total,
                                 std::uint8_t symbol) const
{
    std::uint64_t share = 0;
    for (std::uint32_t j = 0; j < tableSize(columns); ++j) {
        const Column& column = columns_[first + j];
        const bool aliased = column.symbol[1] != column.symbol[0];
        const std::uint64_t own = aliased ? (std::uint64_t{column.threshold} * total) >> 32 : total;
        if (column.symbol[0] == symbol)
            share += own;
        else if (column.symbol[1] == symbol)
            share += total - own;
    }
    return static_cast<std::uint32_t>(share / tableSize(columns));
}

// The nicks are drawn a position at a time, each as drawAny draws it from
// the program's generator but without calls and without branches: a nick
// that has ended is at a column that draws the end again, so that it adds
// nothing until all have ended or reached the limit.
void LikeModel::makeSideBySide(const std::array<std::uint32_t, Lanes>& seeds, std::size_t limit,
                               std::array<Drawn, Lanes>& out) const
{
    if (keys_.empty() || limit == 0) {
        for (Drawn& drawn : out) {
            drawn.length = 0;
            drawn.hash = FoldedHash().value();
        }
        return;
    }
    limit = std::min(limit, LikeExamples::MaxLength);
    std::uint32_t seed[Lanes];
    std::uint32_t at[Lanes];
    std::size_t length[Lanes];
    std::uint64_t hash[Lanes];
    const Node& start = nodes_[start_];
    for (std::size_t l = 0; l < Lanes; ++l) {
        seed[l] = Lcg::step(seeds[l]);
        at[l] = start.first + columnOf(seed[l], tableShift(start.columns));
        length[l] = 0;
        hash[l] = FoldedHash::Start;
    }
    const Column* const columns = columns_.data();
    for (std::size_t position = 0; position < limit; ++position) {
        std::uint32_t drawn = 0;
        for (std::size_t l = 0; l < Lanes; ++l) {
            const Column& column = columns[at[l]];
            seed[l] = Lcg::step(seed[l]);
            // The choice indexes the column's fields, so that no branch
            // waits for it.
            const std::size_t choice = seed[l] >= column.threshold;
            const std::uint32_t symbol = column.symbol[choice];
            out[l].text[position] = byteOf_[symbol];
            length[l] += symbol != 0;
            hash[l] = hash[l] * hashTimes_[symbol] + hashPlus_[symbol];
            drawn |= symbol;
            seed[l] = Lcg::step(seed[l]);
            at[l] = column.first[choice] + columnOf(seed[l], column.shift[choice]);
        }
        if (drawn == 0)
            break;
    }
    for (std::size_t l = 0; l < Lanes; ++l) {
        out[l].length = length[l];
        out[l].hash = FoldedHash::finish(hash[l]);
    }
}

// Any source, through its interface: a column, then a value below the total.
template <bool WithProbability>
std::size_t LikeModel::drawAny(RandomSource& random, char* out, std::size_t limit, double& probability) const
{
    std::size_t length = 0;
    if (keys_.empty())
        return length;
    std::uint32_t first = nodes_[start_].first;
    std::uint8_t shift = tableShift(nodes_[start_].columns);
    while (length < limit) {
        const Node& node = nodeAt(first);
        const Column& column = columns_[first + random.draw(std::uint32_t{1} << (32 - shift))];
        const std::uint32_t total = node.total;
        const std::uint64_t u = random.draw(total);
        const int choice = ((u << 32) + total - 1) / total < column.threshold ? 0 : 1;
        const std::uint8_t symbol = column.symbol[choice];
        if constexpr (WithProbability)
            probability *= static_cast<double>(countOf(first, node.columns, total, symbol)) / total;
        if (symbol == 0)
            break;
        out[length++] = byteOf_[symbol];
        first = column.first[choice];
        shift = column.shift[choice];
    }
    return length;
}

std::size_t LikeModel::make(RandomSource& random, char* out, std::size_t limit) const
{
    double ignored = 1;
    return drawAny<false>(random, out, limit, ignored);
}

void LikeModel::make(RandomSource& random, std::string& nick, std::size_t limit) const
{
    char out[LikeExamples::MaxLength];
    nick.append(out, make(random, out, std::min(limit, sizeof out)));
}

double LikeModel::makeWithProbability(RandomSource& random, std::string& nick, std::size_t limit) const
{
    char out[LikeExamples::MaxLength];
    double probability = 1;
    nick.append(out, drawAny<true>(random, out, std::min(limit, sizeof out), probability));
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
        out.push_back({s == 0 ? End : static_cast<unsigned char>(byteOf_[s]), countOf(n.first, n.columns, n.total, s)});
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
