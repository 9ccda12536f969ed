#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "generation/StopCheck.h"

namespace gen {

class LikeExamples;

// The characters of a set of examples as small numbers: 1 for the lowest
// byte that occurs, 2 for the next, and so on; 0 stands for the start of a
// name before a context and for the end of a name after one.
struct LikeAlphabet {
    // A table of a model holds every character, the end and one entry more
    // in 255 columns; one number is kept for the model's own use.
    static constexpr int MaxSize = 253;

    std::array<std::uint8_t, 256> symbolOf{};  // 0: the byte never occurs
    std::array<char, 256> byteOf{};
    int size = 0;

    // Throws std::length_error when the examples hold more than MaxSize
    // different bytes. Asks `stop` every so often, which may throw.
    void learn(const LikeExamples& examples, StopCheck stop = {});
};

// How often each character or the end followed every context of 1 to
// `order` symbols in a set of examples (the raw counts), and after how many
// different one-symbol-longer contexts (the continuation counts, which
// Kneser-Ney smoothing uses below the highest order).
//
// A context's key holds its symbols latest first, from the top byte down,
// and its length in the lowest byte; the start of a name is symbol 0 and is
// always a context's oldest symbol. In the order of their keys the contexts
// are a tree read parent first: a context's parent drops its oldest symbol,
// and the root is the empty context. Counting sorts the positions of the
// examples by their longest context, so it costs a few passes over an array
// of one number per position whatever the order.
class LikeCounts {
public:
    static constexpr int MaxOrder = 6;

    // 24 bytes: what its key and its pairs tell is not stored again.
    struct Context {
        std::uint64_t key = 0;
        std::uint32_t parent = 0;     // the root is its own parent
        std::uint32_t firstPair = 0;  // its continuations, in symbol order
        std::uint32_t raw = 0;        // the sum of its raw counts
        std::uint16_t pairs = 0;

        int length() const { return static_cast<int>(key & 0xFF); }
        // Its oldest symbol is the start.
        bool atStart() const
        {
            const int l = length();
            return l > 0 && ((key >> (64 - 8 * l)) & 0xFF) == 0;
        }
    };
    // A continuation: raw, and adjusted as Kneser-Ney counts below the
    // highest order: the continuation count, or the raw count after a
    // context at the start, which no longer context can extend.
    struct Pair {
        std::uint32_t raw = 0;
        std::uint32_t adjusted = 0;
        std::uint8_t next = 0;  // 0: the end
    };
    // How many continuations of a level's contexts have a count of 1 and
    // of 2, raw and adjusted: the discounts are estimated from them.
    struct Singletons {
        std::uint64_t raw1 = 0, raw2 = 0, adjusted1 = 0, adjusted2 = 0;
    };

    // Counts the examples examples(0) to examples(count - 1), each already
    // known to use only the alphabet's bytes. Asks `stop` every so often.
    //
    // With `folds`, example i is in fold i % folds, and what each fold adds
    // to every pair is kept too, so that the counts of the examples of all
    // folds but one can be read without counting them again (FoldView).
    static constexpr int MaxFolds = 8;
    void build(const LikeAlphabet& alphabet, std::size_t count,
               const std::function<std::string_view(std::size_t)>& examples, int order, StopCheck stop = {},
               int folds = 0);

    int order() const { return order_; }
    const std::vector<Context>& contexts() const { return contexts_; }
    const std::vector<Pair>& pairs() const { return pairs_; }
    const Singletons& singletons(int length) const { return singletons_[length]; }
    // The index of the context with this key, or -1: a binary search, or
    // one look-up once indexed.
    std::int64_t find(std::uint64_t key) const;
    void index(StopCheck stop = {});
    // The sum of a context's adjusted counts.
    std::uint32_t adjustedOf(const Context& context) const
    {
        std::uint32_t sum = 0;
        for (std::uint32_t k = context.firstPair; k < context.firstPair + context.pairs; ++k)
            sum += pairs_[k].adjusted;
        return sum;
    }
    // The index among a context's pairs of the one for symbol, or -1.
    std::int64_t pairOf(const Context& context, std::uint8_t symbol) const;
    int folds() const { return folds_; }
    // For every context that was the longest of some positions, and every
    // symbol that followed it there, in the order of the contexts: the
    // context, the symbol and how many such positions each fold has. Only
    // until releaseScratch.
    using PositionVisit = std::function<void(std::uint32_t context, std::uint8_t next,
                                             const std::array<std::uint32_t, MaxFolds>& byFold)>;
    void visitPositions(const PositionVisit& visit, StopCheck stop = {}) const;
    // A pair's raw count from one fold's examples, and how much less its
    // adjusted count is without them: the one-symbol-longer contexts whose
    // count of the pair all comes from that fold.
    std::uint32_t foldRaw(std::size_t pair, int fold) const
    {
        const std::size_t at = pair * static_cast<std::size_t>(folds_) + static_cast<std::size_t>(fold);
        return foldRaw_[at] != LargeFoldRaw ? foldRaw_[at] : largeFoldRaw(at);
    }
    std::uint32_t foldLost(std::size_t pair, int fold) const
    {
        return foldLost_[pair * static_cast<std::size_t>(folds_) + static_cast<std::size_t>(fold)];
    }
    std::size_t bytes() const;
    // The next symbol of every pair, in the pairs' order; the pairs
    // themselves are given back, for a model that needs no more of their
    // counts.
    std::vector<std::uint8_t> releasePairs(StopCheck stop = {});
    // Gives back the room the counting took, kept for a next build.
    void releaseScratch()
    {
        std::vector<std::uint64_t>().swap(keys_);
        std::vector<std::uint64_t>().swap(sorted_);
        std::vector<std::uint16_t>().swap(foldRaw_);
        std::vector<std::uint8_t>().swap(foldLost_);
    }

    static constexpr std::uint64_t keyOf(std::uint64_t symbols, int length)
    {
        return (symbols & symbolMask(length)) | static_cast<std::uint64_t>(length);
    }
    // Symbols latest first from the top byte: the context one symbol later.
    static constexpr std::uint64_t pushed(std::uint64_t symbols, std::uint8_t symbol)
    {
        return (symbols >> 8 | std::uint64_t{symbol} << 56) & symbolMask(MaxOrder);
    }
    static constexpr std::uint64_t symbolMask(int length)
    {
        return length == 0 ? 0 : ~std::uint64_t{0} << (64 - 8 * length);
    }
    static constexpr int lengthOf(std::uint64_t key) { return static_cast<int>(key & 0xFF); }

private:
    // The steps of build.
    struct Walk;
    void keyPositions(const LikeAlphabet& alphabet, std::size_t count,
                      const std::function<std::string_view(std::size_t)>& examples, StopCheck& stop);
    void reserveRoom(StopCheck& stop);

    int order_ = 0;
    std::vector<Context> contexts_;
    std::vector<Pair> pairs_;
    std::array<Singletons, MaxOrder + 1> singletons_{};
    // folds_ per pair, in two bytes and one: the few larger raw counts are
    // kept apart, and a pair has fewer longer contexts than symbols.
    static constexpr std::uint16_t LargeFoldRaw = 0xFFFF;
    std::uint32_t largeFoldRaw(std::size_t at) const;
    int folds_ = 0;
    std::vector<std::uint16_t> foldRaw_;
    std::vector<std::uint8_t> foldLost_;
    std::vector<std::pair<std::size_t, std::uint32_t>> largeFoldRaw_;  // in the order of the pairs
    // Open addressing over the contexts but the empty one: an index, or 0
    // for a free slot.
    std::vector<std::uint32_t> index_;
    unsigned indexShift_ = 64;
    // Room for the positions and their sorting, kept between builds.
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint64_t> sorted_;
};

}  // namespace gen
