#include "LikeModel.h"

#include <algorithm>
#include <stdexcept>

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

    cumulative_.reserve(pairs.size());
    symbol_.reserve(pairs.size());
    std::uint32_t running = 0;
    for (const KeyTable::Slot& pair : pairs) {
        const std::uint64_t key = contextKey(lengthOf(pair.key), pair.key >> 8);
        if (keys_.empty() || keys_.back() != key) {
            keys_.push_back(key);
            first_.push_back(static_cast<std::uint32_t>(cumulative_.size()));
            running = 0;
        }
        running += pair.value;
        cumulative_.push_back(running);
        symbol_.push_back(static_cast<std::uint8_t>(pair.key));
    }
    first_.push_back(static_cast<std::uint32_t>(cumulative_.size()));
    keys_.shrink_to_fit();
    first_.shrink_to_fit();
    link();
}

bool LikeModel::chosen(std::uint32_t node) const
{
    return lengthOf(keys_[node]) == 1 || cumulative_[first_[node + 1] - 1] >= MinSightings;
}

// Where the model goes after drawing each continuation: the longest context
// that it would choose among the suffixes of the context and the character.
// A longer one cannot be chosen: it would extend a context seen too rarely.
void LikeModel::link()
{
    next_.assign(cumulative_.size(), 0);
    if (keys_.empty())
        return;
    KeyTable index;
    index.reserve(keys_.size());
    for (std::size_t i = 0; i < keys_.size(); ++i)
        index[keys_[i]] = static_cast<std::uint32_t>(i);
    start_ = *index.find(contextKey(1, 0));
    for (std::uint32_t node = 0; node + 1 < first_.size(); ++node) {
        if (!chosen(node))
            continue;
        const int length = std::min(lengthOf(keys_[node]) + 1, order_);
        for (std::uint32_t k = first_[node]; k < first_[node + 1]; ++k) {
            if (symbol_[k] == 0)
                continue;
            const std::uint64_t context = (keys_[node] << 8) | symbol_[k];
            for (int l = length; l >= 1; --l) {
                const std::uint32_t* found = index.find(contextKey(l, context));
                if (found && chosen(*found)) {
                    next_[k] = *found;
                    break;
                }
            }
        }
    }
}

std::size_t LikeModel::bytes() const
{
    return keys_.capacity() * sizeof(std::uint64_t) + first_.capacity() * sizeof(std::uint32_t)
        + cumulative_.capacity() * sizeof(std::uint32_t) + next_.capacity() * sizeof(std::uint32_t)
        + symbol_.capacity() + sizeof(*this);
}

template <bool WithProbability>
double LikeModel::draw(RandomSource& random, std::string& nick, std::size_t limit) const
{
    double probability = 1.0;
    if (keys_.empty())
        return probability;
    std::uint32_t node = start_;
    while (nick.size() < limit) {
        const std::uint32_t* begin = cumulative_.data() + first_[node];
        const std::uint32_t* end = cumulative_.data() + first_[node + 1];
        const std::uint32_t* at = begin;
        if (end - begin > 1) {
            const std::uint32_t total = end[-1];
            at = std::upper_bound(begin, end, random.draw(total));
            if constexpr (WithProbability)
                probability *= static_cast<double>(*at - (at == begin ? 0 : at[-1])) / total;
        }
        const std::size_t k = static_cast<std::size_t>(at - cumulative_.data());
        if (symbol_[k] == 0)
            break;
        nick.push_back(byteOf_[symbol_[k]]);
        node = next_[k];
    }
    return probability;
}

void LikeModel::make(RandomSource& random, std::string& nick, std::size_t limit) const
{
    draw<false>(random, nick, limit);
}

double LikeModel::makeWithProbability(RandomSource& random, std::string& nick, std::size_t limit) const
{
    return draw<true>(random, nick, limit);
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

const std::uint32_t* LikeModel::nodeOf(std::uint64_t key) const
{
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (key == 0 || at == keys_.end() || *at != key)
        return nullptr;
    return first_.data() + (at - keys_.begin());
}

std::vector<LikeModel::Count> LikeModel::counts(const Context& context) const
{
    std::vector<Count> out;
    const std::uint32_t* first = nodeOf(keyOf(context));
    if (!first)
        return out;
    for (std::uint32_t k = first[0]; k < first[1]; ++k) {
        const int next = symbol_[k] == 0 ? End : static_cast<unsigned char>(byteOf_[symbol_[k]]);
        out.push_back({next, cumulative_[k] - (k == first[0] ? 0 : cumulative_[k - 1])});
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
        std::uint32_t k = first_[node];
        while (k < first_[node + 1] && (s == 0 || symbol_[k] != s))
            ++k;
        if (k == first_[node + 1])
            return {};
        node = next_[k];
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
