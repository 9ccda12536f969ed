#include "generation/ChanceGroups.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace gen {
namespace {

bool byChance(const ChanceGroup& a, const ChanceGroup& b) { return a.low < b.low; }

// Joins neighbours of groups sorted by chance whose chances differ only by
// rounding, in place.
void joinSorted(std::vector<ChanceGroup>& groups)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (kept > 0 && groups[i].low - groups[kept - 1].low <= groups[i].low * 1e-12L)
            groups[kept - 1].share += groups[i].share;
        else
            groups[kept++] = groups[i];
    }
    groups.resize(kept);
}

// Where a group lies on the scale of bands: the middle of its chances'
// range, in bits.
std::vector<double> middles(const std::vector<ChanceGroup>& groups)
{
    std::vector<double> out;
    out.reserve(groups.size());
    for (const ChanceGroup& g : groups)
        out.push_back(static_cast<double>((std::log2(g.low) + std::log2(g.high)) / 2));
    return out;
}

// Every pairing of a nick of `a` with an outcome of `b`, gone into `bands`
// groups of equal width in bits. Takes a.size() * b.size() steps and no
// memory beyond the bands. The steps work in double, which holds every
// chance of a nick (at least 2^-512) and bounds to far more digits than are
// printed.
std::vector<ChanceGroup> spread(const std::vector<ChanceGroup>& a, const std::vector<ChanceGroup>& b, std::size_t bands,
                                StopCheck& stop)
{
    struct Band {
        double low = std::numeric_limits<double>::infinity();
        double high = 0;
        double share = 0;
    };
    const std::vector<double> ma = middles(a);
    const std::vector<double> mb = middles(b);
    std::vector<Band> outcomes;
    for (const ChanceGroup& y : b)
        outcomes.push_back({static_cast<double>(y.low), static_cast<double>(y.high), static_cast<double>(y.share)});
    const auto [aLeast, aMost] = std::minmax_element(ma.begin(), ma.end());
    const auto [bLeast, bMost] = std::minmax_element(mb.begin(), mb.end());
    const double base = *aLeast + *bLeast;
    const double width = *aMost + *bMost - base;
    const double scale = width > 0 ? static_cast<double>(bands) / width : 0;
    std::vector<Band> out(bands);
    for (std::size_t i = 0; i < a.size(); ++i) {
        stop();
        const auto low = static_cast<double>(a[i].low);
        const auto high = static_cast<double>(a[i].high);
        const auto share = static_cast<double>(a[i].share);
        const double from = ma[i] - base;
        for (std::size_t j = 0; j < outcomes.size(); ++j) {
            const double at = (from + mb[j]) * scale;
            Band& g = out[at <= 0 ? 0 : std::min(bands - 1, static_cast<std::size_t>(at))];
            g.low = std::min(g.low, low * outcomes[j].low);
            g.high = std::max(g.high, high * outcomes[j].high);
            g.share += share * outcomes[j].share;
        }
    }
    std::vector<ChanceGroup> groups;
    for (const Band& g : out)
        if (g.high > 0)
            groups.push_back({g.low, g.high, g.share});
    return groups;
}

std::vector<ChanceGroup> banded(const std::vector<ChanceGroup>& groups, std::size_t bands, StopCheck& stop)
{
    if (groups.size() <= bands)
        return groups;
    return spread(groups, {{1, 1, 1}}, bands, stop);
}

// (1 - q)^n - 1 + nq: how much one nick of chance q adds to the repeats.
long double repeatsOfOne(long double q, long double n)
{
    if (q <= 0 || n <= 1)
        return 0;
    if (n * q >= 0.1L)
        return std::max(0.0L, std::expm1(n * std::log1p(-q)) + n * q);
    // The sum of C(n, j) (-q)^j from j = 2 on, whose terms fall fast.
    long double term = n * (n - 1) / 2 * q * q;
    long double sum = term;
    for (long double j = 3; j <= n && std::fabs(term) > sum * 1e-22L; ++j) {
        term *= -q * (n - j + 1) / j;
        sum += term;
    }
    return sum;
}

// The repeats a group adds per unit of its share, for nicks of chance q.
// Both it and pairs * q less it grow with q (the repeats of one nick, and
// pairs * q^2 less them, are convex and 0 at q = 0), so a group's range of
// chances bounds both.
long double perShare(long double q, long double n) { return q > 0 ? repeatsOfOne(q, n) / q : 0; }

}  // namespace

void joinEqualChances(std::vector<ChanceGroup>& groups)
{
    std::sort(groups.begin(), groups.end(), byChance);
    joinSorted(groups);
}

void ChanceProduct::times(std::vector<ChanceGroup> draw)
{
    stop_();
    joinEqualChances(draw);
    const std::size_t n = groups_.size() * draw.size();
    if (exact_ && n <= PairBudget) {
        // A run of pairs for each outcome, each in the order of the groups,
        // which is the order of their chances; the runs are merged pairwise.
        std::vector<ChanceGroup> pairs;
        pairs.reserve(n);
        for (const ChanceGroup& y : draw) {
            stop_();
            for (const ChanceGroup& x : groups_) {
                const long double chance = x.low * y.low;
                pairs.push_back({chance, chance, x.share * y.share});
            }
        }
        // Filled in order, so that its memory is first touched bit by bit.
        std::vector<ChanceGroup> merged;
        merged.reserve(n);
        for (std::size_t run = groups_.size(); run < n; run *= 2) {
            merged.clear();
            for (std::size_t from = 0; from < n; from += 2 * run) {
                stop_();
                const auto begin = pairs.begin() + static_cast<std::ptrdiff_t>(from);
                const auto middle = pairs.begin() + static_cast<std::ptrdiff_t>(std::min(n, from + run));
                const auto end = pairs.begin() + static_cast<std::ptrdiff_t>(std::min(n, from + 2 * run));
                std::merge(begin, middle, middle, end, std::back_inserter(merged), byChance);
            }
            pairs.swap(merged);
        }
        merged = {};
        joinSorted(pairs);
        if (pairs.size() <= GroupBudget) {
            groups_ = std::move(pairs);
            return;
        }
    }
    exact_ = false;
    groups_ = spread(banded(groups_, BandCount, stop_), banded(draw, DrawBandCount, stop_), BandCount, stop_);
}

Repeats expectedRepeats(const std::vector<ChanceGroup>& groups, long double squares, std::int64_t count)
{
    const auto n = static_cast<long double>(count);
    const long double pairs = n * (n - 1) / 2;
    long double low = 0, high = 0;          // from each group's repeats
    long double lessLow = 0, lessHigh = 0;  // what they fall short of pairs * q^2
    bool exact = true;
    for (const ChanceGroup& g : groups) {
        const long double atLow = perShare(g.low, n);
        const long double atHigh = g.high == g.low ? atLow : perShare(g.high, n);
        exact = exact && g.high == g.low;
        low += g.share * atLow;
        high += g.share * atHigh;
        lessLow += g.share * (pairs * g.low - atLow);
        lessHigh += g.share * (pairs * g.high - atHigh);
    }
    if (exact)
        return {low, low};
    // Pairs of equal nicks alone would give pairs * squares.
    const long double quadratic = pairs * squares;
    Repeats r{std::max({low, quadratic - lessHigh, 0.0L}), std::min(high, quadratic - lessLow)};
    r.high = std::max(r.high, r.low);
    return r;
}

}  // namespace gen
