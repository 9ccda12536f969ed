/*
 * Turns context counts into interpolated Kneser-Ney probabilities: a context gives up a discount
 * on the counts it holds and hands that mass to the distribution of its suffix, down to a uniform
 * share under the empty context. leaveOut followed by probabilitiesAfter prices single symbols
 * with one fold taken out, while pairProbabilities fills whole tables from the full counts,
 * parents first. Both paths share the discounts per context length, which leaveOut overwrites.
 */
#include "generation/like/LikeSmoothing.h"

#include <algorithm>

namespace gen {
namespace {

// n1 / (n1 + 2 n2), kept away from 0 and 1: a context always leaves its
// suffixes something and keeps something for itself.
double discountFrom(std::uint64_t ones, std::uint64_t twos)
{
    // With 60 ones and 20 twos the result is 60 / 100 = 0.6. Without twos the ratio would be 1 and
    // is held at 0.95; without ones it would be 0 and is held at 0.05.
    if (ones + twos == 0)
        return 0.5;
    return std::clamp(static_cast<double>(ones) / static_cast<double>(ones + 2 * twos), 0.05, 0.95);
}

}  // namespace

// The order is held between 1 and what the counts reach. The end of an example counts as a symbol
// beside the alphabet, hence the + 1.
LikeSmoothing::LikeSmoothing(const LikeCounts& counts, int order, int alphabetSize, StopCheck stop)
    : counts_(counts), order_(std::clamp(order, 1, counts.order())), symbols_(alphabetSize + 1),
      uniform_(1.0 / symbols_), rootAdjusted_(counts.contexts().empty() ? 0 : counts.adjustedOf(counts.contexts()[0]))
{
    // Marks the symbols seen after some other symbol, not just at the start of an example; the
    // one-symbol contexts of pairProbabilities share their leftover mass among these alone.
    for (const LikeCounts::Context& context : counts.contexts()) {
        stop.tick();
        if (context.length() == 1 && !context.atStart())
            for (std::uint32_t k = context.firstPair; k < context.firstPair + context.pairs; ++k)
                middle_[counts.pairs()[k].next] = true;
    }
    std::array<LikeCounts::Singletons, LikeCounts::MaxOrder + 1> singletons{};
    for (int l = 0; l <= counts.order(); ++l)
        singletons[l] = counts.singletons(l);
    estimateDiscounts(singletons);
}

// Rebuilds the totals and discounts as if the fold's examples had never been counted. A fold out
// of range changes nothing, so an earlier choice stays in force.
void LikeSmoothing::leaveOut(int fold, StopCheck stop)
{
    if (fold < 0 || fold >= counts_.folds())
        return;
    fold_ = fold;
    const std::vector<LikeCounts::Context>& contexts = counts_.contexts();
    fillAsking(figures_, contexts.size(), stop);
    std::array<LikeCounts::Singletons, LikeCounts::MaxOrder + 1> singletons{};
    forEachAsking(contexts.size(), stop, [&](std::size_t i) {
        const LikeCounts::Context& context = contexts[i];
        Figures& figures = figures_[i];
        LikeCounts::Singletons& ones = singletons[context.length()];
        for (std::uint32_t k = context.firstPair; k < context.firstPair + context.pairs; ++k) {
            const std::uint32_t raw = rawOf(k);
            const std::uint32_t adjusted = adjustedOf(context, k);
            // These are running sums, so the figures must start from zero for each fold. A pair
            // seen 3 times, all of them in this fold, has raw 0 here and no longer counts as a
            // pair.
            figures.raw += raw;
            figures.adjusted += adjusted;
            figures.pairs += raw > 0;
            ones.raw1 += raw == 1;
            ones.raw2 += raw == 2;
            ones.adjusted1 += adjusted == 1;
            ones.adjusted2 += adjusted == 2;
        }
    });
    estimateDiscounts(singletons);
    rootAdjusted_ = figures_.empty() ? 0 : figures_[0].adjusted;
}

void LikeSmoothing::estimateDiscounts(const std::array<LikeCounts::Singletons, LikeCounts::MaxOrder + 1>& singletons)
{
    for (int l = 0; l <= counts_.order(); ++l) {
        const LikeCounts::Singletons& s = singletons[l];
        raw_[l] = discountFrom(s.raw1, s.raw2);
        adjusted_[l] = discountFrom(s.adjusted1, s.adjusted2);
    }
}

LikeSmoothing::Figures LikeSmoothing::figuresOf(std::size_t i) const
{
    if (fold_ >= 0)
        return figures_[i];
    const LikeCounts::Context& context = counts_.contexts()[i];
    return {context.raw, counts_.adjustedOf(context), context.pairs};
}

std::uint32_t LikeSmoothing::rawOf(std::size_t pair) const
{
    const std::uint32_t raw = counts_.pairs()[pair].raw;
    return fold_ < 0 ? raw : raw - counts_.foldRaw(pair, fold_);
}

std::uint32_t LikeSmoothing::adjustedOf(const LikeCounts::Context& context, std::size_t pair) const
{
    if (fold_ < 0)
        return counts_.pairs()[pair].adjusted;
    // At the start, or at the full length, no longer context is counted that could supply distinct
    // predecessors, so the adjusted count is the raw one and loses the fold's raw share.
    if (context.atStart() || context.length() == counts_.order())
        return rawOf(pair);
    return counts_.pairs()[pair].adjusted - counts_.foldLost(pair, fold_);
}

double LikeSmoothing::discount(int length, bool highest) const { return highest ? raw_[length] : adjusted_[length]; }

// Tries the longest suffix first and settles for the empty context, index 0, when none is held.
void LikeSmoothing::probabilities(std::uint64_t symbols, int length, std::uint8_t next,
                                  std::array<double, LikeCounts::MaxOrder + 1>& byOrder) const
{
    // The longest context the counts hold.
    for (int l = std::min(length, counts_.order()); l > 0; --l)
        if (const std::int64_t found = counts_.find(LikeCounts::keyOf(symbols, l)); found >= 0)
            return probabilitiesAfter(static_cast<std::uint32_t>(found), next, byOrder);
    probabilitiesAfter(0, next, byOrder);
}

// Fills byOrder[k] with the chance a model of highest order k gives `next`. With a fold left out,
// leaveOut must have run first, since the totals come from its figures.
void LikeSmoothing::probabilitiesAfter(std::uint32_t longest, std::uint8_t next,
                                       std::array<double, LikeCounts::MaxOrder + 1>& byOrder) const
{
    const std::vector<LikeCounts::Context>& contexts = counts_.contexts();
    byOrder.fill(uniform_);
    if (contexts.empty())
        return;
    // mixed: the probability with adjusted counts up to the length reached.
    double mixed = uniform_;
    // `n`: the count of the context and `next`; `total`: the sum of its
    // counts, raw or adjusted.
    const auto mix = [&](int length, std::uint32_t pairs, double n, bool highest, std::uint32_t total, double below) {
        // Leaving a fold out can empty a context; the shorter one's probability then passes
        // through unchanged instead of a division by zero.
        if (total == 0)
            return below;
        const double d = discount(length, highest);
        // For n = 3, d = 0.5, 2 pairs, total 4 and 0.1 below: (2.5 + 0.5 * 2 * 0.1) / 4 = 0.65. A
        // symbol not seen has n = 0, which the max keeps from going negative.
        return (std::max(n - d, 0.0) + d * pairs * below) / total;
    };
    {
        const std::int64_t at = counts_.pairOf(contexts[0], next);
        const std::uint32_t pairs = fold_ < 0 ? contexts[0].pairs : figures_[0].pairs;
        mixed = mix(0, pairs, at < 0 ? 0 : adjustedOf(contexts[0], static_cast<std::size_t>(at)), false, rootAdjusted_,
                    mixed);
    }
    // The context's suffixes are its parents.
    std::array<std::uint32_t, LikeCounts::MaxOrder + 1> chain{};
    const int length = contexts[longest].length();
    chain[length] = longest;
    // Parents are found only from the longest context downwards, while the mixing needs the
    // shortest first, so the path is stored before it is walked.
    for (int l = length; l > 1; --l)
        chain[l - 1] = contexts[chain[l]].parent;
    int reached = 0;
    for (int l = 1; l <= length; ++l) {
        const LikeCounts::Context& context = contexts[chain[l]];
        const Figures figures = figuresOf(chain[l]);
        // A context only the left-out fold has is not seen.
        if (figures.raw == 0)
            break;
        const std::int64_t at = counts_.pairOf(context, next);
        // Meaningless when `at` is negative; both uses below test that first.
        const auto k = static_cast<std::size_t>(at);
        // Order l ends here, so its top level uses raw counts over the adjusted mixture of the
        // shorter lengths. This must come before `mixed` takes in length l, which only longer
        // orders build on.
        byOrder[l] = mix(l, figures.pairs, at < 0 ? 0 : rawOf(k), true, figures.raw, mixed);
        mixed = mix(l, figures.pairs, at < 0 ? 0 : adjustedOf(context, k), false, figures.adjusted, mixed);
        reached = l;
    }
    // If the walk stopped at length 3, orders 4 and up have no context of their own and all take
    // the adjusted mixture through length 3.
    for (int l = reached + 1; l <= LikeCounts::MaxOrder; ++l)
        byOrder[l] = mixed;
}

double LikeSmoothing::probability(std::uint64_t symbols, int length, std::uint8_t next) const
{
    std::array<double, LikeCounts::MaxOrder + 1> byOrder{};
    probabilities(symbols, length, next, byOrder);
    return byOrder[order_];
}

// Gives each pair its probability and each context, in `rest`, the mass left for symbols it does
// not list. Counts are read whole here, so the discounts must be the constructor's, not those of a
// fold left out.
void LikeSmoothing::pairProbabilities(std::vector<float>& probabilities, std::vector<float>& rest, StopCheck stop) const
{
    const std::vector<LikeCounts::Context>& contexts = counts_.contexts();
    const std::vector<LikeCounts::Pair>& pairs = counts_.pairs();
    fillAsking(probabilities, pairs.size(), stop);
    fillAsking(rest, contexts.size(), stop);
    if (contexts.empty())
        return;
    const LikeCounts::Context& root = contexts[0];
    {
        const double d = adjusted_[0];
        const double adjusted = counts_.adjustedOf(root);
        // With d = 0.5, 4 pairs and an adjusted sum of 10, left is 0.2. Among 5 symbols, one
        // counted 3 times gets 0.25 + 0.2 * 0.2 = 0.29, and the single unseen one leaves rest at
        // 0.04.
        const double left = d * root.pairs / adjusted;
        for (std::uint32_t k = root.firstPair; k < root.firstPair + root.pairs; ++k)
            probabilities[k] = static_cast<float>((pairs[k].adjusted - d) / adjusted + left * uniform_);
        // Counted in whole symbols: a root that saw every symbol keeps
        // nothing back, exactly, and no context then backs off to a table
        // that holds nothing.
        rest[0] = static_cast<float>(left * uniform_ * std::max(0, symbols_ - static_cast<int>(root.pairs)));
    }
    // Parents come before their children.
    for (std::size_t i = 1; i < contexts.size(); ++i) {
        stop.tick();
        const LikeCounts::Context& context = contexts[i];
        const LikeCounts::Context& parent = contexts[context.parent];
        const bool highest = context.length() == order_;
        const double total = highest ? context.raw : counts_.adjustedOf(context);
        const double d = discount(context.length(), highest);
        const double left = d * context.pairs / total;
        // Gathers the parent's probability for what this context lacks: the parent's own rest,
        // then each parent pair skipped in the walk below.
        double unseen = rest[context.parent];
        double seen = 0;
        std::uint32_t p = parent.firstPair;
        for (std::uint32_t k = context.firstPair; k < context.firstPair + context.pairs; ++k, ++p) {
            // Has no end test: it relies on both lists being in the same symbol order and on the
            // parent listing every symbol its child does.
            for (; pairs[p].next != pairs[k].next; ++p)
                unseen += context.length() > 1 || middle_[pairs[p].next] ? probabilities[p] : 0;
            const double n = highest ? pairs[k].raw : pairs[k].adjusted;
            probabilities[k] = static_cast<float>((n - d) / total + left * probabilities[p]);
            seen += probabilities[k];
        }
        for (; p < parent.firstPair + parent.pairs; ++p)
            unseen += context.length() > 1 || middle_[pairs[p].next] ? probabilities[p] : 0;
        if (context.length() > 1) {
            rest[i] = static_cast<float>(left * unseen);
            continue;
        }
        // A one-symbol context leaves the symbols it was never followed by
        // about the Good-Turing chance of a new one, the share of what
        // followed it once, shared as the empty context shares, and only those seen
        // after some symbol: none at the start or after a symbol seen only
        // first. Symbols seen often before the same few leave next to
        // nothing, rare ones much.
        double once = 0;
        double held = 0;
        for (std::uint32_t k = context.firstPair, q = parent.firstPair; k < context.firstPair + context.pairs; ++k) {
            once += pairs[k].raw == 1;
            for (; pairs[q].next != pairs[k].next; ++q) {}
            held += probabilities[q];
        }
        // The top byte of the key holds the symbol of a one-symbol context; at the start it is not
        // looked at.
        const bool first = context.atStart() || !middle_[context.key >> 56];
        // With once = 2 and raw = 8 the new-symbol share is 0.2; unseen 0.3 against held 0.6 makes
        // it a third of that, and seen 0.9 gives a leak of 0.06. The + 2.0 keeps the share below 1
        // even when every follower came once.
        const double leak = first || unseen <= 0 ? 0 : once / (context.raw + 2.0) * unseen / (unseen + held) * seen;
        for (std::uint32_t k = context.firstPair; k < context.firstPair + context.pairs; ++k)
            probabilities[k] = static_cast<float>(probabilities[k] / (seen + leak));
        // Dividing both parts by seen + leak makes them sum to 1: here 0.06 / 0.96 = 0.0625 is
        // left over. Without a leak the rest is exactly 0.
        rest[i] = static_cast<float>(leak / (seen + leak));
    }
}

// Applies the same middle_ test by which pairProbabilities sums the unseen mass of a one-symbol
// context; the two must agree, or that mass would go to symbols it was not measured on.
bool LikeSmoothing::drawnAfterOne(const LikeCounts::Context& context, std::uint8_t symbol) const
{
    return !context.atStart() && middle_[symbol];
}

}  // namespace gen
