#include "generation/LikeSmoothing.h"

#include <algorithm>

namespace gen {
namespace {

// n1 / (n1 + 2 n2), kept away from 0 and 1: a context always leaves its
// suffixes something and keeps something for itself.
double discountFrom(std::uint64_t ones, std::uint64_t twos)
{
    if (ones + twos == 0)
        return 0.5;
    return std::clamp(static_cast<double>(ones) / static_cast<double>(ones + 2 * twos), 0.05, 0.95);
}

}  // namespace

LikeSmoothing::LikeSmoothing(const LikeCounts& counts, int order, int alphabetSize)
    : counts_(counts),
      order_(std::clamp(order, 1, counts.order())),
      symbols_(alphabetSize + 1),
      uniform_(1.0 / symbols_),
      rootAdjusted_(counts.contexts().empty() ? 0 : counts.adjustedOf(counts.contexts()[0]))
{
    for (const LikeCounts::Context& context : counts.contexts())
        if (context.length() == 1 && !context.atStart())
            for (std::uint32_t k = context.firstPair; k < context.firstPair + context.pairs; ++k)
                middle_[counts.pairs()[k].next] = true;
    for (int l = 0; l <= counts.order(); ++l) {
        const LikeCounts::Singletons& s = counts.singletons(l);
        raw_[l] = discountFrom(s.raw1, s.raw2);
        adjusted_[l] = discountFrom(s.adjusted1, s.adjusted2);
    }
}

double LikeSmoothing::discount(int length, bool highest) const
{
    return highest ? raw_[length] : adjusted_[length];
}

void LikeSmoothing::probabilities(std::uint64_t symbols, int length, std::uint8_t next,
                                  std::array<double, LikeCounts::MaxOrder + 1>& byOrder) const
{
    const std::vector<LikeCounts::Context>& contexts = counts_.contexts();
    const std::vector<LikeCounts::Pair>& pairs = counts_.pairs();
    byOrder.fill(uniform_);
    if (contexts.empty())
        return;
    // mixed: the probability with adjusted counts up to the length reached.
    double mixed = uniform_;
    // `at`: the pair of the context and `next`, or -1; `total`: the sum of
    // its counts, raw or adjusted.
    const auto mix = [&](const LikeCounts::Context& context, std::int64_t at, bool highest, std::uint32_t total,
                         double below) {
        if (total == 0)
            return below;
        const double n = at < 0 ? 0 : highest ? pairs[at].raw : pairs[at].adjusted;
        const double d = discount(context.length(), highest);
        return (std::max(n - d, 0.0) + d * context.pairs * below) / total;
    };
    mixed = mix(contexts[0], counts_.pairOf(contexts[0], next), false, rootAdjusted_, mixed);
    int reached = 0;
    for (int l = 1; l <= std::min(length, counts_.order()); ++l) {
        const std::int64_t found = counts_.find(LikeCounts::keyOf(symbols, l));
        if (found < 0)
            break;
        const LikeCounts::Context& context = contexts[found];
        const std::int64_t at = counts_.pairOf(context, next);
        byOrder[l] = mix(context, at, true, context.raw, mixed);
        mixed = mix(context, at, false, counts_.adjustedOf(context), mixed);
        reached = l;
    }
    for (int l = reached + 1; l <= LikeCounts::MaxOrder; ++l)
        byOrder[l] = mixed;
}

double LikeSmoothing::probability(std::uint64_t symbols, int length, std::uint8_t next) const
{
    std::array<double, LikeCounts::MaxOrder + 1> byOrder{};
    probabilities(symbols, length, next, byOrder);
    return byOrder[order_];
}

void LikeSmoothing::pairProbabilities(std::vector<float>& probabilities, std::vector<float>& rest, StopCheck stop) const
{
    const std::vector<LikeCounts::Context>& contexts = counts_.contexts();
    const std::vector<LikeCounts::Pair>& pairs = counts_.pairs();
    probabilities.assign(pairs.size(), 0);
    rest.assign(contexts.size(), 0);
    if (contexts.empty())
        return;
    const LikeCounts::Context& root = contexts[0];
    {
        const double d = adjusted_[0];
        const double adjusted = counts_.adjustedOf(root);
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
        double unseen = rest[context.parent];
        double seen = 0;
        std::uint32_t p = parent.firstPair;
        for (std::uint32_t k = context.firstPair; k < context.firstPair + context.pairs; ++k, ++p) {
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
        const bool first = context.atStart() || !middle_[context.key >> 56];
        const double leak = first || unseen <= 0 ? 0 : once / (context.raw + 2.0) * unseen / (unseen + held) * seen;
        for (std::uint32_t k = context.firstPair; k < context.firstPair + context.pairs; ++k)
            probabilities[k] = static_cast<float>(probabilities[k] / (seen + leak));
        rest[i] = static_cast<float>(leak / (seen + leak));
    }
}

bool LikeSmoothing::drawnAfterOne(const LikeCounts::Context& context, std::uint8_t symbol) const
{
    return !context.atStart() && middle_[symbol];
}

}  // namespace gen
