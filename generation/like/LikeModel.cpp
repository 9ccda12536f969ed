/*
 * Builds the character model from the examples and answers questions about its probabilities and
 * contexts. A build checks that counting fits in the memory limit, counts the contexts, checks the
 * layout against the limit, smooths the counts into probabilities and lays them out as alias
 * tables. Contexts stay in key order, so keys_ and own_ share an index, while byFirst_ lists those
 * indexes in the order of their tables' first columns. The lookups walk the tables from start_,
 * one symbol at a time, following the back-off where a table lacks the symbol.
 */
#include "generation/like/LikeModel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <span>
#include <stdexcept>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

#include "generation/AliasTable.h"
#include "generation/like/LikeSmoothing.h"

namespace gen {
namespace {

// A table's column count is kept in one byte, so the entries must not exceed 255.
constexpr std::uint8_t columnsOf(std::size_t entries) { return static_cast<std::uint8_t>(entries); }

// Where each pair's character leads: for fixed c, c h is in key order as h
// is, so one pointer per symbol walks the contexts once.
std::vector<std::uint32_t> pairTargets(const std::vector<LikeCounts::Context>& contexts,
                                       const std::vector<std::uint8_t>& nexts, int order, StopCheck& stop)
{
    std::vector<std::uint32_t> target;
    fillAsking(target, nexts.size(), stop);
    std::array<std::size_t, 256> at{};
    // Each symbol's pointer starts at the first context whose newest symbol, in the key's top
    // byte, is that one. Symbol 0 needs no pointer, since nothing drawn leads to a context that
    // ends in it.
    for (int s = 1; s < 256; ++s)
        at[s] = static_cast<std::size_t>(
            std::lower_bound(contexts.begin(), contexts.end(), LikeCounts::keyOf(std::uint64_t(s) << 56, 1),
                             [](const LikeCounts::Context& c, std::uint64_t k) { return c.key < k; })
            - contexts.begin());
    for (const LikeCounts::Context& context : contexts) {
        stop.tick();
        const int length = std::min(context.length() + 1, order);
        for (std::uint32_t k = context.firstPair; k < context.firstPair + context.pairs; ++k) {
            const std::uint8_t s = nexts[k];
            // The end leads to no context. Its target keeps the fill value and is not read,
            // because layOut sends symbol 0 to the ended column.
            if (s == 0)
                continue;
            // The new symbol goes into the top byte and the older ones move down by one. With b in
            // the top byte and a below it, a following c gives c, b, a at length 3; at order 2 the
            // length stays 2 and a falls away.
            const std::uint64_t key =
                LikeCounts::keyOf(std::uint64_t{s} << 56 | (context.key & ~std::uint64_t{0xFF}) >> 8, length);
            // The loop has no end check: it relies on the counts holding a context for every pair
            // that does not end the name.
            while (contexts[at[s]].key < key)
                ++at[s];
            target[k] = static_cast<std::uint32_t>(at[s]);
        }
    }
    return target;
}

// The entries of context i's back-off table: its parent's symbols that it
// lacks (after the root, only those it may draw), and back-off again
// unless the parent is the root.
std::size_t backOffEntries(const std::vector<LikeCounts::Context>& contexts, const std::vector<std::uint8_t>& nexts,
                           const std::vector<float>& rest, const LikeSmoothing& smoothing, std::size_t i)
{
    // With no probability left over, the context's own table gets no back-off entry, so nothing
    // would lead to a back-off table.
    if (rest[i] <= 0)
        return 0;
    const LikeCounts::Context& context = contexts[i];
    const std::size_t parent = context.parent;
    std::size_t entries = parent != 0 && rest[parent] > 0 ? 1u : 0u;
    std::uint32_t k = context.firstPair;
    // Merges the two pair lists, which works only while both are in the same symbol order and the
    // context's symbols are among its parent's. If the parent has 0, 3, 5, 9 and the context 3, 9,
    // the entries are 0 and 5, and a back-off entry makes three. layOut repeats this walk to write
    // the entries, so the two conditions must stay alike or a table would overrun its columns.
    for (std::uint32_t p = contexts[parent].firstPair; p < contexts[parent].firstPair + contexts[parent].pairs; ++p) {
        if (k < context.firstPair + context.pairs && nexts[k] == nexts[p])
            ++k;
        else if (parent != 0 || smoothing.drawnAfterOne(context, nexts[p]))
            ++entries;
    }
    return entries;
}

// The contexts but the root by how often they were seen, as powers of two,
// the most first.
void orderBySeen(const std::vector<LikeCounts::Context>& contexts, std::vector<std::uint32_t>& order, StopCheck& stop)
{
    // The root is left out, so there must be at least one context; build returns before the layout
    // when there are fewer than two.
    const std::size_t n = contexts.size();
    fillAsking(order, n - 1, stop);
    std::array<std::uint32_t, 34> starts{};
    for (std::uint32_t i = 1; i < n; ++i) {
        stop.tick();
        // A counting sort by bit width: counts of 4 to 7 have width 3 and share bucket 30, and a
        // count of 1 goes to bucket 32, further back. Within a bucket the contexts keep their key
        // order.
        ++starts[33 - std::bit_width(contexts[i].raw)];
    }
    // Turns the bucket sizes into starting places: sizes 2, 3, 1 become 0, 2, 5. The exchange
    // stores the sum so far before the old size is added to it.
    std::uint32_t sum = 0;
    for (std::uint32_t& start : starts)
        sum += std::exchange(start, sum);
    for (std::uint32_t i = 1; i < n; ++i) {
        stop.tick();
        order[starts[33 - std::bit_width(contexts[i].raw)]++] = i;
    }
}

}  // namespace

std::uint64_t machineMemory()
{
    // Stays at the largest value, which means no limit, if neither the physical memory nor a limit
    // on the address space can be read.
    std::uint64_t limit = UINT64_MAX;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        limit = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    rlimit space{};
    if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
        limit = std::min<std::uint64_t>(limit, space.rlim_cur);
    return limit;
}

LikeMemory LikeModel::build(const LikeExamples& examples, int order, StopCheck stop, std::uint64_t memoryLimit)
{
    // Checked before the alphabet's pass over the examples. The other overload checks again
    // because it can be called directly.
    if (examples.count() > LikeExamples::MaxCount)
        throw std::length_error("too many examples");
    LikeAlphabet alphabet;
    alphabet.learn(examples, stop);
    return build(examples, alphabet, order, stop, memoryLimit);
}

// The tables are made in a local model that is moved into this one as the last step, so a throw or
// a refusal on the way leaves this model empty. Returning does not mean there is a model: built()
// tells.
LikeMemory LikeModel::build(const LikeExamples& examples, const LikeAlphabet& alphabet, int order, StopCheck stop,
                            std::uint64_t memoryLimit)
{
    if (examples.count() > LikeExamples::MaxCount)
        throw std::length_error("too many examples");
    *this = LikeModel();
    LikeMemory memory{0, memoryLimit, std::clamp(order, MinOrder, MaxOrder), false};
    std::uint64_t positions = 0;
    for (std::size_t i = 0; i < examples.count(); ++i) {
        stop.tick();
        // Each character is a position, and so is the end: an example of 4 characters has 5.
        positions += examples[i].size() + 1;
    }
    // Counting alone would not fit: what the whole build would take, estimated.
    if (positions * CountingBytesPerPosition > memoryLimit) {
        memory.needed = estimateBytes(examples, alphabet, memory.order, stop);
        memory.refused = true;
        return memory;
    }
    memory.needed = positions * CountingBytesPerPosition;
    LikeModel model;
    model.order_ = std::clamp(order, MinOrder, MaxOrder);
    model.alphabet_ = alphabet;
    model.hashTimes_.fill(FoldedHash::Multiplier);
    model.hashTimes_[0] = 1;
    model.hashTimes_[BackOff] = 1;
    for (int s = 1; s <= alphabet.size; ++s) {
        model.hashPlus_[s] = FoldedHash::code(alphabet.byteOf[s]);
        model.isCharacter_[s] = 1;
    }
    model.limitRuns({LikeExamples::MaxLength, LikeExamples::MaxLength});
    LikeCounts counts;
    counts.build(
        alphabet, examples.count(), [&examples](std::size_t i) { return examples[i]; }, model.order_, stop);
    counts.releaseScratch();
    // Only the root was counted, so there is nothing to draw from. The model stays empty, and this
    // is not a refusal.
    if (counts.contexts().size() < 2)
        return memory;
    // Counting and laying out are separate stages, so the build's height is the larger of the two
    // and not their sum.
    memory.needed = std::max(memory.needed, layoutBytes(counts, stop));
    if (memory.needed > memoryLimit) {
        memory.refused = true;
        return memory;
    }
    std::vector<float> probabilities;
    std::vector<float> rest;
    const LikeSmoothing smoothing(counts, model.order_, alphabet.size, stop);
    // Has to come before releasePairs, after which only the symbols are at hand. It gives one
    // probability per pair and, in rest, what each context leaves to its back-off.
    smoothing.pairProbabilities(probabilities, rest, stop);
    // The layout needs the pairs' symbols, not their counts.
    const std::vector<std::uint8_t> nexts = counts.releasePairs(stop);
    model.layOut(counts, nexts, smoothing, probabilities, rest, stop);
    // The keys come once the layout's arrays are gone, so that the two are
    // never held at once.
    std::vector<float>().swap(probabilities);
    // Swapping with an empty vector gives the memory back at once; clear() would keep the
    // capacity.
    std::vector<float>().swap(rest);
    const std::vector<LikeCounts::Context>& contexts = counts.contexts();
    model.keys_.reserve(contexts.size());
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        stop.tick();
        model.keys_.push_back(contexts[i].key);
        // The root is left out, as it is in contexts(), because no nick is drawn from it.
        model.continuations_ += i == 0 ? 0 : contexts[i].pairs;
    }
    *this = std::move(model);
    return memory;
}

// The layout holds the contexts, a symbol, a probability and a target per
// pair, a probability, a place in the order, an own and a back-off table
// per context, and the columns: one per pair and per context with some
// probability left, and the back-off tables, each at most its parent's
// pairs that the context lacks and one entry more.
std::uint64_t LikeModel::layoutBytes(const LikeCounts& counts, StopCheck& stop)
{
    const std::vector<LikeCounts::Context>& contexts = counts.contexts();
    std::uint64_t backOffColumns = 0;
    for (const LikeCounts::Context& context : contexts) {
        stop.tick();
        const std::uint32_t parentPairs = contexts[context.parent].pairs;
        // With 10 pairs in the parent and 4 in the context this gives 7 columns: 6 for the symbols
        // left out and one for backing off again. It may be too many but not too few.
        backOffColumns += parentPairs > context.pairs ? parentPairs - context.pairs + 1u : 1u;
    }
    // The pairs are taken out because the layout works without them; the overload below charges
    // for the arrays that stand in for them.
    const std::uint64_t contextBytes = counts.bytes() - counts.pairs().capacity() * sizeof(LikeCounts::Pair);
    return layoutBytes(contexts.size(), counts.pairs().size(), backOffColumns, contextBytes);
}

std::uint64_t LikeModel::layoutBytes(std::uint64_t contexts, std::uint64_t pairs, std::uint64_t backOffColumns,
                                     std::uint64_t contextBytes)
{
    const std::uint64_t columns = pairs + contexts + backOffColumns;
    // In order: rest, byFirst_, own_, and the first column and column count of the back-off table.
    // An array added to layOut has to be added here too, or the limit is checked against too low a
    // figure.
    const std::uint64_t perContext = sizeof(float) + sizeof(std::uint32_t) + sizeof(Table) + sizeof(std::uint32_t)
        + sizeof(std::uint8_t);
    return contextBytes + pairs * (sizeof(std::uint8_t) + sizeof(float) + sizeof(std::uint32_t)) + contexts * perContext
        + columns * sizeof(Column);
}

// Sizes the tables, puts those of the contexts seen most often first, so
// that a run keeps few cache lines busy, and fills them in.
void LikeModel::layOut(const LikeCounts& counts, const std::vector<std::uint8_t>& nexts, const LikeSmoothing& smoothing,
                       const std::vector<float>& probabilities, const std::vector<float>& rest, StopCheck& stop)
{
    const std::vector<LikeCounts::Context>& contexts = counts.contexts();
    const std::size_t n = contexts.size();
    const std::vector<std::uint32_t> target = pairTargets(contexts, nexts, order_, stop);
    // The root draws nothing itself: every nick starts after the start.
    const auto ownEntries = [&](std::size_t i) { return contexts[i].pairs + (rest[i] > 0 ? 1u : 0u); };
    const auto backOffEntries = [&](std::size_t i) { return gen::backOffEntries(contexts, nexts, rest, smoothing, i); };
    std::vector<std::uint32_t>& order = byFirst_;
    orderBySeen(contexts, order, stop);
    std::vector<Table>& own = own_;
    fillAsking(own, n, stop);
    // Each context's back-off table, its first column and its columns in
    // arrays of their own: a table's padding would add 3 bytes a context.
    std::vector<std::uint32_t> backOffFirst;
    fillAsking(backOffFirst, n, stop);
    std::vector<std::uint8_t> backOffColumns;
    fillAsking(backOffColumns, n, stop, std::uint8_t{1});
    const auto backOff = [&](std::size_t i) { return Table{backOffFirst[i], backOffColumns[i]}; };
    // The back-off tables, drawn from far less often, come after all own ones.
    std::uint32_t size = 0;
    // Tables take consecutive columns in this order, so their first columns ascend along byFirst_.
    // The binary search in contextAfter depends on that.
    for (const std::uint32_t i : order) {
        stop.tick();
        own[i] = {size, columnsOf(ownEntries(i))};
        size += static_cast<std::uint32_t>(ownEntries(i));
    }
    for (const std::uint32_t i : order) {
        stop.tick();
        if (const std::size_t entries = backOffEntries(i)) {
            backOffFirst[i] = size;
            backOffColumns[i] = columnsOf(entries);
            size += static_cast<std::uint32_t>(entries);
        }
    }
    ended_ = size;
    fillAsking(columns_, std::size_t{size} + 1, stop);
    columns_[ended_] = {UINT32_MAX, {ended_, ended_}, {1, 1}, {0, 0}};
    const Table ended{ended_, 1};

    std::vector<Entry> entries;
    FillScratch scratch;
    const auto fillAt = [&](Table table) { fill(entries, columns_.data() + table.first, scratch); };
    // Takes a pair's index, whichever context the pair belongs to. For a parent's pair it
    // therefore gives the table reached from the shorter context.
    const auto leadsTo = [&](std::uint32_t k) { return nexts[k] == 0 ? ended : own[target[k]]; };
    // Filling needs a second pass, because an entry stores the place of another table, which may
    // belong to any context, so all places must be settled first.
    for (std::uint32_t i = 1; i < n; ++i) {
        stop.tick();
        const LikeCounts::Context& context = contexts[i];
        entries.clear();
        for (std::uint32_t k = context.firstPair; k < context.firstPair + context.pairs; ++k)
            entries.push_back({probabilities[k], nexts[k], leadsTo(k)});
        if (rest[i] > 0)
            entries.push_back({rest[i], BackOff, backOff(i)});
        fillAt(own[i]);
        if (backOffEntries(i) == 0)
            continue;
        entries.clear();
        const LikeCounts::Context& parent = contexts[context.parent];
        std::uint32_t k = context.firstPair;
        for (std::uint32_t p = parent.firstPair; p < parent.firstPair + parent.pairs; ++p) {
            // The parent's probabilities go in unchanged, and fill scales them to what remains. If
            // the parent gives a 0.5, b 0.2, c 0.1 and back-off 0.2, and the context saw a, the
            // weights 0.2, 0.1 and 0.2 become shares of 0.4, 0.2 and 0.4.
            if (k < context.firstPair + context.pairs && nexts[k] == nexts[p])
                ++k;
            else if (context.parent != 0 || smoothing.drawnAfterOne(context, nexts[p]))
                entries.push_back({probabilities[p], nexts[p], leadsTo(p)});
        }
        // Leads to the parent's back-off table and not to a shorter context's own one, since the
        // parent's symbols have been dealt with by now and must not be drawn again.
        if (context.parent != 0 && rest[context.parent] > 0)
            entries.push_back({rest[context.parent], BackOff, backOff(context.parent)});
        fillAt(backOff(i));
    }
    start_ = own[static_cast<std::size_t>(counts.find(LikeCounts::keyOf(0, 1)))];
}

void LikeModel::fill(std::span<const Entry> entries, Column* out, FillScratch& scratch)
{
    double sum = 0;
    for (const Entry& e : entries)
        sum += e.weight;
    std::vector<std::uint32_t>& weights = scratch.weights;
    weights.assign(entries.size(), 0);
    std::uint32_t given = 0;
    std::size_t largest = 0;
    for (std::size_t j = 0; j < entries.size(); ++j) {
        // Rounds to the nearest share of Total but gives a positive weight at least 1, so that a
        // rare symbol can still be drawn.
        if (entries[j].weight > 0)
            weights[j] = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(entries[j].weight / sum * Total + 0.5));
        given += weights[j];
        if (weights[j] > weights[largest])
            largest = j;
    }
    // The largest weight takes up the rounding error, so the sum is exactly Total. Three equal
    // weights round to 5592405 each, one short of 16777216, and the first becomes 5592406. If too
    // much was given, the unsigned subtraction wraps and the addition wraps back.
    weights[largest] += Total - given;
    std::vector<AliasColumn>& aliases = scratch.aliases;
    aliases.resize(weights.size());
    buildAlias(weights, aliases, scratch.alias);
    for (std::size_t j = 0; j < weights.size(); ++j) {
        const AliasColumn own = aliases[j];
        const Entry& alias = entries[own.alias];
        const Entry& self = entries[j];
        const bool aliased = own.threshold < Total && own.alias != j;
        // Moves a share out of 2^24 to the scale of a 32-bit seed: half, 2^23, becomes 2^31.
        // ownShare shifts it back. Without an alias both choices are the same, so it does not
        // matter which one a seed picks.
        out[j] = {aliased ? own.threshold << 8 : UINT32_MAX,
                  {self.to.first, aliased ? alias.to.first : self.to.first},
                  {self.to.columns, aliased ? alias.to.columns : self.to.columns},
                  {self.symbol, aliased ? alias.symbol : self.symbol}};
    }
}

std::size_t LikeModel::bytes() const
{
    return keys_.capacity() * sizeof(std::uint64_t) + own_.capacity() * sizeof(Table)
        + columns_.capacity() * sizeof(Column) + byFirst_.capacity() * sizeof(std::uint32_t)
        + weighted_.capacity() * sizeof(Column) + sizeof(*this);
}

// How much of Total a table gives a symbol: the shares of the columns that
// pick it, each out of Total, over the number of columns.
std::uint32_t LikeModel::weightOf(Table table, std::uint8_t symbol) const
{
    const std::uint32_t columns = table.columns;
    std::uint64_t share = 0;
    for (std::uint32_t j = 0; j < columns; ++j) {
        const Column& column = columns_[table.first + j];
        const std::uint32_t own = ownShare(column);
        // A column without an alias holds its symbol twice, and ownShare gives it the whole Total,
        // so the second test must not add to it again. If column 0 gives a a quarter and b the
        // rest, and column 1 is all b, then b has 7/8 of the table.
        if (column.symbol[0] == symbol)
            share += own;
        else if (column.symbol[1] == symbol)
            share += Total - own;
    }
    return static_cast<std::uint32_t>(share / columns);
}

LikeModel::Table LikeModel::next(Table table, std::uint8_t symbol) const
{
    for (std::uint32_t j = 0; j < table.columns; ++j) {
        const Column& column = columns_[table.first + j];
        // A symbol may appear in several columns, but they were all written from the same entry
        // and lead to the same table, so the first one found will do.
        for (const int choice : {0, 1})
            if (column.symbol[choice] == symbol)
                return {column.first[choice], column.columns[choice]};
    }
    return {ended_, 32};
}

double LikeModel::probability(std::string_view beginning, int next) const
{
    if (keys_.empty())
        return 0;
    Table table = start_;
    const auto symbolOf = [this](int c) {
        return c == End ? std::uint8_t{0} : alphabet_.symbolOf[static_cast<unsigned char>(c)];
    };
    // The share of `symbol` in a table and the tables it backs off to, and
    // the table where it was found.
    const auto find = [this](Table& t, std::uint8_t symbol) {
        // Multiplies the shares of the back-offs taken: a back-off of 0.2 to a table that gives
        // the symbol 0.5 makes 0.1. The table is changed through the reference, so the caller goes
        // on from where the symbol was found.
        double share = 1;
        for (;;) {
            if (const std::uint32_t w = weightOf(t, symbol))
                return share * w / Total;
            const std::uint32_t b = weightOf(t, BackOff);
            if (b == 0)
                return 0.0;
            share *= static_cast<double>(b) / Total;
            t = this->next(t, BackOff);
        }
    };
    for (const char c : beginning) {
        const std::uint8_t s = symbolOf(static_cast<unsigned char>(c));
        // The beginning is only checked for being possible; its own probability does not enter the
        // result.
        if (s == 0 || find(table, s) == 0)
            return 0;
        table = this->next(table, s);
    }
    const std::uint8_t s = symbolOf(next);
    // A byte outside the alphabet has symbol 0, as the end has, and would otherwise be given the
    // end's probability.
    if (next != End && s == 0)
        return 0;
    return find(table, s);
}

LikeModel::Context LikeModel::contextAfter(std::string_view beginning) const
{
    if (keys_.empty())
        return {};
    Table table = start_;
    for (const char c : beginning) {
        const std::uint8_t s = alphabet_.symbolOf[static_cast<unsigned char>(c)];
        if (s == 0)
            return {};
        while (weightOf(table, s) == 0) {
            if (weightOf(table, BackOff) == 0)
                return {};
            table = next(table, BackOff);
        }
        table = next(table, s);
    }
    // After a character the walk stands on some context's own table, so the first column is enough
    // to tell which context it is.
    const auto at = std::partition_point(byFirst_.begin(), byFirst_.end(),
                                         [&](std::uint32_t i) { return own_[i].first < table.first; });
    if (at == byFirst_.end() || own_[*at].first != table.first)
        return {};
    Context context;
    const std::uint64_t key = keys_[*at];
    // The newest symbol is in the top byte, so going from the last one down gives reading order.
    // For the start, a, b, the bytes from the top are b, a, 0: the loop meets 0 first and sets
    // atStart, then appends a and b.
    for (int j = LikeCounts::lengthOf(key) - 1; j >= 0; --j) {
        const auto s = static_cast<std::uint8_t>(key >> (56 - 8 * j));
        if (s == 0)
            context.atStart = true;
        else
            context.text.push_back(alphabet_.byteOf[s]);
    }
    return context;
}

}  // namespace gen
