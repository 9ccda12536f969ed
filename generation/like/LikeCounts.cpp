#include "generation/like/LikeCounts.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <utility>

#include "generation/like/LikeExamples.h"

namespace gen {
namespace {

// The bytes a position's key holds: the symbols of its longest context, and
// in byte 1 the symbol after it.
constexpr std::uint64_t NextShift = 8;

// A position's key without its fold, which is its lowest byte.
constexpr std::uint64_t FoldBits = 0xFF;
constexpr std::uint64_t withoutFold(std::uint64_t key) { return key & ~FoldBits; }

// The positions from keys[i] on with the same key but for the fold, by
// fold; i is left after them, and the key without the fold returned.
std::uint64_t positionsAt(const std::vector<std::uint64_t>& keys, std::size_t& i,
                          std::array<std::uint32_t, LikeCounts::MaxFolds>& byFold)
{
    const std::uint64_t key = withoutFold(keys[i]);
    byFold.fill(0);
    for (; i < keys.size() && withoutFold(keys[i]) == key; ++i)
        ++byFold[keys[i] & FoldBits];
    return key;
}

// The length of a position's longest context: up to the start, or the order.
int contextLength(std::uint64_t symbols, int order)
{
    for (int i = 0; i < order; ++i)
        if (((symbols >> (56 - 8 * i)) & 0xFF) == 0)
            return i + 1;
    return order;
}

// Sorts keys by the bytes 1 to 7, a byte at a time from the lowest, leaving
// out the bytes that are the same in every key.
void radixSort(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& other, StopCheck& stop)
{
    constexpr std::size_t StopEvery = 1 << 16;
    std::array<std::array<std::size_t, 256>, 8> counts{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i % StopEvery == 0)
            stop();
        for (int b = 1; b < 8; ++b)
            ++counts[b][(keys[i] >> (8 * b)) & 0xFF];
    }
    // Fresh memory, touched a stretch at a time.
    other.reserve(keys.size());
    other.resize(std::min(other.size(), keys.size()));
    while (other.size() < keys.size()) {
        stop();
        other.resize(std::min(keys.size(), other.size() + StopEvery));
    }
    for (int b = 1; b < 8; ++b) {
        std::array<std::size_t, 256>& at = counts[b];
        if (std::find(at.begin(), at.end(), keys.size()) != at.end())
            continue;
        std::size_t sum = 0;
        for (std::size_t& n : at)
            sum += std::exchange(n, sum);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i % StopEvery == 0)
                stop();
            other[at[(keys[i] >> (8 * b)) & 0xFF]++] = keys[i];
        }
        keys.swap(other);
    }
}

}  // namespace

void LikeAlphabet::learn(const LikeExamples& examples, StopCheck stop)
{
    std::array<bool, 256> seen{};
    for (std::size_t i = 0; i < examples.count(); ++i) {
        stop.tick();
        for (const char c : examples[i])
            seen[static_cast<unsigned char>(c)] = true;
    }
    *this = LikeAlphabet();
    for (int b = 0; b < 256; ++b)
        if (seen[b]) {
            if (size == MaxSize)
                throw std::length_error("too many different characters");
            symbolOf[b] = static_cast<std::uint8_t>(++size);
            byteOf[size] = static_cast<char>(b);
        }
}

// The walk through the sorted positions: the open contexts, one per length
// up to depth, with what followed each so far. A complete context passes
// each symbol that followed it to its parent's continuation counts.
struct LikeCounts::Walk {
    explicit Walk(LikeCounts& counts)
        : counts(counts), rawByFold(static_cast<std::size_t>((MaxOrder + 1) * 256 * counts.folds_)),
          lostByFold(rawByFold.size())
    {}

    // By fold: the raw counts, and the children whose count is all the fold's.
    std::size_t byFoldAt(int length, std::uint8_t s, int f) const
    {
        return static_cast<std::size_t>(((length * 256) + s) * counts.folds_ + f);
    }

    void open(std::uint64_t symbols, int length)
    {
        opened[length] = static_cast<std::uint32_t>(counts.contexts_.size());
        Context context;
        context.key = keyOf(symbols, length);
        context.parent = length == 0 ? 0 : opened[length - 1];
        counts.contexts_.push_back(context);
    }

    // n positions of the open context of this length (and so of all its
    // shorter ones) followed by `next`.
    void add(int length, std::uint8_t next, std::uint32_t n, const std::array<std::uint32_t, MaxFolds>& byFold)
    {
        for (int l = 0; l <= length; ++l) {
            if (raw[l][next] == 0 && continued[l][next] == 0)
                seen[l].push_back(next);
            raw[l][next] += n;
            for (int f = 0; f < counts.folds_; ++f)
                rawByFold[byFoldAt(l, next, f)] += byFold[f];
        }
    }

    void complete(int length)
    {
        Context& context = counts.contexts_[opened[length]];
        std::vector<std::uint8_t>& nexts = seen[length];
        std::sort(nexts.begin(), nexts.end());
        context.firstPair = static_cast<std::uint32_t>(counts.pairs_.size());
        context.pairs = static_cast<std::uint16_t>(nexts.size());
        Singletons& ones = counts.singletons_[length];
        for (const std::uint8_t s : nexts) {
            Pair pair{raw[length][s],
                      context.atStart() || length == counts.order_ ? raw[length][s] : continued[length][s], s};
            context.raw += pair.raw;
            ones.raw1 += pair.raw == 1;
            ones.raw2 += pair.raw == 2;
            ones.adjusted1 += pair.adjusted == 1;
            ones.adjusted2 += pair.adjusted == 2;
            counts.pairs_.push_back(pair);
            for (int f = 0; f < counts.folds_; ++f) {
                std::uint32_t& fromFold = rawByFold[byFoldAt(length, s, f)];
                std::uint32_t& lost = lostByFold[byFoldAt(length, s, f)];
                if (fromFold >= LargeFoldRaw)
                    counts.largeFoldRaw_.emplace_back(counts.foldRaw_.size(), fromFold);
                counts.foldRaw_.push_back(static_cast<std::uint16_t>(std::min<std::uint32_t>(fromFold, LargeFoldRaw)));
                counts.foldLost_.push_back(static_cast<std::uint8_t>(lost));
                if (length > 0 && fromFold == pair.raw)
                    ++lostByFold[byFoldAt(length - 1, s, f)];
                fromFold = 0;
                lost = 0;
            }
            if (length > 0 && continued[length - 1][s]++ == 0 && raw[length - 1][s] == 0)
                seen[length - 1].push_back(s);
            raw[length][s] = 0;
            continued[length][s] = 0;
        }
        nexts.clear();
    }

    LikeCounts& counts;
    std::array<std::array<std::uint32_t, 256>, MaxOrder + 1> raw{};
    std::array<std::array<std::uint32_t, 256>, MaxOrder + 1> continued{};
    std::array<std::vector<std::uint8_t>, MaxOrder + 1> seen;
    std::array<std::uint32_t, MaxOrder + 1> opened{};
    std::vector<std::uint32_t> rawByFold;
    std::vector<std::uint32_t> lostByFold;
    int depth = 0;
};

void LikeCounts::build(const LikeAlphabet& alphabet, std::size_t count,
                       const std::function<std::string_view(std::size_t)>& examples, int order, StopCheck stop,
                       int folds)
{
    // The arrays keep their room from an earlier build: fresh memory costs
    // more to touch than the counting itself when one object counts
    // several sets of examples, as the scoring of the orders does.
    contexts_.clear();
    pairs_.clear();
    singletons_ = {};
    index_.clear();
    indexShift_ = 64;
    order_ = std::clamp(order, 1, MaxOrder);
    folds_ = std::clamp(folds, 0, MaxFolds);
    foldRaw_.clear();
    foldLost_.clear();
    largeFoldRaw_.clear();
    keyPositions(alphabet, count, examples, stop);
    radixSort(keys_, sorted_, stop);
    reserveRoom(stop);

    // The positions now come in the order of their contexts' keys, which
    // is the tree's order: a context opens at its first position and is
    // complete when a position outside it comes, its children first.
    const std::vector<std::uint64_t>& keys = keys_;
    Walk walk(*this);
    if (!keys.empty())
        walk.open(0, 0);
    std::uint64_t previous = 0;
    for (std::size_t i = 0; i < keys.size();) {
        stop.tick();
        const std::size_t first = i;
        std::array<std::uint32_t, MaxFolds> byFold{};
        const std::uint64_t key = positionsAt(keys, i, byFold);
        const std::uint64_t symbols = key & symbolMask(MaxOrder);
        const int length = contextLength(symbols, order_);
        const int same = first == 0 ? 0 : std::min({walk.depth, length, std::countl_zero(symbols ^ previous) / 8});
        while (walk.depth > same)
            walk.complete(walk.depth--);
        while (walk.depth < length)
            walk.open(symbols, ++walk.depth);
        previous = symbols;
        walk.add(length, static_cast<std::uint8_t>(key >> NextShift), static_cast<std::uint32_t>(i - first), byFold);
    }
    while (walk.depth > 0)
        walk.complete(walk.depth--);
    if (!contexts_.empty())
        walk.complete(0);
}

// Fills keys_ with one key per position of the examples: the symbols
// before it within the order, the symbol at it, and in the lowest byte,
// left out of the sorting, the example's fold (FoldBits).
void LikeCounts::keyPositions(const LikeAlphabet& alphabet, std::size_t count,
                              const std::function<std::string_view(std::size_t)>& examples, StopCheck& stop)
{
    std::vector<std::uint64_t>& keys = keys_;
    keys.clear();
    std::size_t positions = 0;
    for (std::size_t i = 0; i < count; ++i) {
        stop.tick();
        positions += examples(i).size() + 1;
    }
    keys.reserve(positions);
    const std::uint64_t mask = symbolMask(order_);
    for (std::size_t i = 0; i < count; ++i) {
        stop.tick();
        const std::uint64_t fold = folds_ == 0 ? 0 : i % static_cast<std::size_t>(folds_);
        std::uint64_t symbols = 0;  // the start alone
        for (const char c : examples(i)) {
            const std::uint8_t s = alphabet.symbolOf[static_cast<unsigned char>(c)];
            keys.push_back(symbols | std::uint64_t{s} << NextShift | fold);
            symbols = pushed(symbols, s) & mask;
        }
        keys.push_back(symbols | fold);
    }
}

// Room for every context and an upper bound of the pairs of the sorted
// positions, so that the arrays never move: untouched room costs no memory.
void LikeCounts::reserveRoom(StopCheck& stop)
{
    const std::vector<std::uint64_t>& keys = keys_;
    std::size_t contexts = 1;
    std::size_t pairs = 1;
    std::uint64_t last = 0;
    int lastLength = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        stop.tick();
        if (i > 0 && withoutFold(keys[i]) == withoutFold(keys[i - 1]))
            continue;
        const std::uint64_t symbols = keys[i] & symbolMask(MaxOrder);
        const int length = contextLength(symbols, order_);
        const int same = i == 0 ? 0 : std::min({lastLength, length, std::countl_zero(symbols ^ last) / 8});
        contexts += static_cast<std::size_t>(length - same);
        pairs += static_cast<std::size_t>(length + 1);
        last = symbols;
        lastLength = length;
    }
    // A little more than asked, so that a later build of a similar set
    // keeps the room of this one.
    if (contexts > contexts_.capacity())
        contexts_.reserve(contexts + contexts / 8);
    if (pairs > pairs_.capacity())
        pairs_.reserve(pairs + pairs / 8);
    foldRaw_.reserve(pairs * static_cast<std::size_t>(folds_));
    foldLost_.reserve(pairs * static_cast<std::size_t>(folds_));
}

namespace {

std::size_t slotOf(std::uint64_t key, unsigned shift) { return (key * 0x9E3779B97F4A7C15ull) >> shift; }

}  // namespace

void LikeCounts::index(StopCheck stop)
{
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(contexts_.size() * 2, 16));
    fillAsking(index_, size, stop);
    indexShift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
    for (std::size_t i = 1; i < contexts_.size(); ++i) {
        stop.tick();
        std::size_t at = slotOf(contexts_[i].key, indexShift_);
        while (index_[at] != 0)
            at = (at + 1) & (size - 1);
        index_[at] = static_cast<std::uint32_t>(i);
    }
}

std::int64_t LikeCounts::find(std::uint64_t key) const
{
    if (!index_.empty()) {
        if (key == 0)
            return contexts_.empty() ? -1 : 0;
        for (std::size_t at = slotOf(key, indexShift_);; at = (at + 1) & (index_.size() - 1)) {
            if (index_[at] == 0)
                return -1;
            if (contexts_[index_[at]].key == key)
                return index_[at];
        }
    }
    const auto at = std::lower_bound(contexts_.begin(), contexts_.end(), key,
                                     [](const Context& c, std::uint64_t k) { return c.key < k; });
    return at != contexts_.end() && at->key == key ? at - contexts_.begin() : -1;
}

std::int64_t LikeCounts::pairOf(const Context& context, std::uint8_t symbol) const
{
    const auto first = pairs_.begin() + context.firstPair;
    const auto last = first + context.pairs;
    const auto at = std::lower_bound(first, last, symbol, [](const Pair& p, std::uint8_t s) { return p.next < s; });
    return at != last && at->next == symbol ? at - pairs_.begin() : -1;
}

void LikeCounts::visitPositions(const PositionVisit& visit, StopCheck stop) const
{
    std::size_t at = 0;
    std::array<std::uint32_t, MaxFolds> byFold{};
    for (std::size_t i = 0; i < keys_.size();) {
        stop.tick();
        const std::uint64_t key = positionsAt(keys_, i, byFold);
        // The positions come in the order of their contexts' keys.
        const std::uint64_t symbols = key & symbolMask(MaxOrder);
        const std::uint64_t context = keyOf(symbols, contextLength(symbols, order_));
        while (contexts_[at].key < context)
            ++at;
        visit(static_cast<std::uint32_t>(at), static_cast<std::uint8_t>(key >> NextShift), byFold);
    }
}

std::uint32_t LikeCounts::largeFoldRaw(std::size_t at) const
{
    return std::lower_bound(largeFoldRaw_.begin(), largeFoldRaw_.end(), std::pair<std::size_t, std::uint32_t>(at, 0))
        ->second;
}

std::vector<std::uint8_t> LikeCounts::releasePairs(StopCheck stop)
{
    std::vector<std::uint8_t> nexts;
    fillAsking(nexts, pairs_.size(), stop);
    for (std::size_t k = 0; k < pairs_.size(); ++k) {
        stop.tick();
        nexts[k] = pairs_[k].next;
    }
    std::vector<Pair>().swap(pairs_);
    return nexts;
}

std::size_t LikeCounts::bytes() const
{
    return contexts_.capacity() * sizeof(Context) + pairs_.capacity() * sizeof(Pair);
}

}  // namespace gen
