#include "generation/like/LikeLengths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "generation/Random.h"
#include "generation/like/LikeModel.h"
#include "generation/like/LikeRun.h"

namespace gen {
namespace {

// The tables' numbers, by their first columns, and how many there are.
std::vector<std::uint32_t> numberTables(const std::vector<std::uint8_t>& tableColumns, std::size_t& tables,
                                        StopCheck& stop)
{
    std::vector<std::uint32_t> tableOf;
    fillAsking(tableOf, tableColumns.size(), stop);
    tables = 0;
    for (std::size_t first = 0; first < tableColumns.size(); ++first) {
        stop.tick();
        if (tableColumns[first] != 0)
            tableOf[first] = static_cast<std::uint32_t>(tables++);
    }
    return tableOf;
}

// A share for each length a nick can have.
using LengthShares = std::array<double, LikeExamples::MaxLength + 1>;

// The lengths the nicks should have: the examples' within the bounds, with
// half an example more of every length, since a length within the bounds
// that no example has is rare, not impossible.
LengthShares wantedLengths(const LikeRun& run)
{
    LengthShares wanted{};
    double sum = 0;
    for (int l = std::max(run.minLength, 1); l <= run.maxLength; ++l) {
        wanted[l] = static_cast<double>(run.exampleLengths[l]) + 0.5;
        sum += wanted[l];
    }
    for (double& share : wanted)
        share /= sum;
    return wanted;
}

// The lengths of a sample of the candidates the model draws that the run
// would accept but for their length's share.
LengthShares madeLengths(const LikeRun& run, StopCheck& stop)
{
    LengthShares made{};
    double sum = 0;
    Lcg random(1);
    char text[LikeExamples::MaxLength];
    for (std::uint32_t i = 0; i < LikeRun::LengthSample; ++i) {
        stop.tick(LikeRun::CandidateWeight);
        const std::size_t length = run.model.make(random, text, run.drawLimit());
        const std::string_view candidate(text, length);
        if (static_cast<int>(length) < run.minLength || static_cast<int>(length) > run.maxLength
            || !run.keepsRuns(candidate) || (!run.allowExamples && run.examples.contains(candidate)))
            continue;
        ++made[length];
        ++sum;
    }
    if (sum > 0)
        for (double& share : made)
            share /= sum;
    return made;
}

// The share of the candidates of length l to keep, for a cap on the ratio
// wanted / made.
double keptShare(const LengthShares& wanted, const LengthShares& made, double cap, std::size_t l)
{
    if (wanted[l] == 0)
        return 0.0;
    return made[l] == 0 ? 1.0 : std::min(1.0, wanted[l] / made[l] / cap);
}

// Keeping a length in proportion to wanted / made, scaled so that the most
// over-made length is kept least, matches the histograms exactly; a cap on
// that ratio keeps more candidates at the cost of a little distance, and the
// smallest cap within the tolerance is taken.
double lengthCap(const LengthShares& wanted, const LengthShares& made)
{
    std::vector<double> caps;
    for (std::size_t l = 0; l < wanted.size(); ++l)
        if (made[l] > 0 && wanted[l] > 0)
            caps.push_back(wanted[l] / made[l]);
    std::sort(caps.begin(), caps.end());
    const auto distance = [&](double cap) {
        LengthShares kept{};
        double sum = 0;
        for (std::size_t l = 0; l < kept.size(); ++l)
            sum += kept[l] = made[l] * keptShare(wanted, made, cap, l);
        double d = 0;
        for (std::size_t l = 0; l < kept.size(); ++l)
            d += std::abs((sum > 0 ? kept[l] / sum : 0) - wanted[l]);
        return d / 2;
    };
    for (const double cap : caps)
        if (distance(cap) <= LikeRun::LengthTolerance)
            return cap;
    return caps.empty() ? 1.0 : caps.back();
}

}  // namespace

void LikeRun::shapeLengths(StopCheck stop)
{
    keep_.fill(KeepScale);
    if (!model.built())
        return;
    const LengthShares wanted = wantedLengths(*this);
    const LengthShares made = madeLengths(*this, stop);
    const double cap = lengthCap(wanted, made);
    std::array<double, LikeExamples::MaxLength + 1> weights{};
    for (std::size_t l = 0; l < weights.size(); ++l) {
        weights[l] = keptShare(wanted, made, cap, l);
        keep_[l] = static_cast<std::uint32_t>(std::lround(weights[l] * KeepScale));
    }
    // Drawn from tables that weigh the lengths so, a run keeps every length
    // it draws.
    if (model.weighLengths(weights, drawLimit(), stop, weightedColumns))
        for (std::uint32_t& keep : keep_)
            keep = keep > 0 ? KeepScale : 0;
}

// Every table's columns, by its first column (0 elsewhere); those that are
// back-off tables are found through the columns that lead to them.
std::vector<std::uint8_t> LikeModel::tableSizes(StopCheck& stop) const
{
    const std::size_t size = ended_;
    std::vector<std::uint8_t> tableColumns;
    fillAsking(tableColumns, size, stop);
    for (std::size_t i = 1; i < own_.size(); ++i) {
        stop.tick();
        tableColumns[own_[i].first] = own_[i].columns;
    }
    for (std::size_t c = 0; c < size; ++c) {
        stop.tick();
        for (const int choice : {0, 1})
            if (columns_[c].symbol[choice] == BackOff)
                tableColumns[columns_[c].first[choice]] = columns_[c].columns[choice];
    }
    return tableColumns;
}

// Each entry's probability, out of Total times the table's columns.
std::vector<std::uint64_t> LikeModel::entryShares(const std::vector<std::uint8_t>& tableColumns, StopCheck& stop) const
{
    const std::size_t size = ended_;
    std::vector<std::uint64_t> share;
    fillAsking(share, size, stop);
    std::array<std::uint8_t, 256> entryOf{};
    for (std::size_t first = 0; first < size; ++first) {
        stop.tick();
        const std::uint32_t columns = tableColumns[first];
        if (columns == 0)
            continue;
        for (std::uint32_t j = 0; j < columns; ++j)
            entryOf[columns_[first + j].symbol[0]] = static_cast<std::uint8_t>(j);
        for (std::uint32_t j = 0; j < columns; ++j) {
            const Column& column = columns_[first + j];
            const std::uint32_t own = ownShare(column);
            share[first + j] += own;
            share[first + entryOf[column.symbol[1]]] += Total - own;
        }
    }
    return share;
}

// What follows a table drawn at length l is worth the weight of the lengths
// it can end at: the end at l weighs weights[l]; a character, what the
// table it leads to is worth at l + 1 (at the limit, the weight of the
// limit, as the nick is cut there); back-off, what its table is worth at l.
// A table is worth the sum of its entries' probabilities times their worth,
// and its copy at l draws each entry in proportion to that product, which
// makes a whole nick's chance its probability times its length's weight,
// over the start table's worth at 0.
bool LikeModel::weighLengths(std::span<const double> weights, std::size_t limit, StopCheck stop, std::size_t maxColumns)
{
    std::vector<Column>().swap(weighted_);
    limit = std::min(limit, LikeExamples::MaxLength);
    if (keys_.empty() || limit == 0 || std::size_t{ended_} * limit > maxColumns)
        return false;
    const std::size_t size = ended_;
    const auto weightAt = [&](std::size_t l) { return l < weights.size() ? weights[l] : 0.0; };

    const std::vector<std::uint8_t> tableColumns = tableSizes(stop);
    const std::vector<std::uint64_t> share = entryShares(tableColumns, stop);

    // worth[l * tables + the table's number], from the longest length down;
    // NaN until known.
    std::size_t tables = 0;
    const std::vector<std::uint32_t> tableOf = numberTables(tableColumns, tables, stop);
    std::vector<double> worth;
    fillAsking(worth, tables * limit, stop, std::nan(""));
    const auto worthAt = [&](std::size_t l, std::uint32_t first) -> double& {
        return worth[l * tables + tableOf[first]];
    };
    const auto worthOf = [&](auto& self, std::size_t l, std::uint32_t first) -> double {
        double& known = worthAt(l, first);
        if (!std::isnan(known))
            return known;
        double sum = 0;
        for (std::uint32_t j = 0; j < tableColumns[first]; ++j) {
            const Column& column = columns_[first + j];
            const std::uint8_t symbol = column.symbol[0];
            const double value = symbol == 0 ? weightAt(l)
                : symbol == BackOff          ? self(self, l, column.first[0])
                : l + 1 < limit              ? worthAt(l + 1, column.first[0])
                                             : weightAt(limit);
            sum += static_cast<double>(share[first + j]) * value;
        }
        return known = sum / (static_cast<double>(Total) * tableColumns[first]);
    };

    for (std::size_t l = limit; l-- > 0;)
        for (std::uint32_t first = 0; first < size; ++first) {
            stop.tick();
            if (tableColumns[first] != 0)
                worthOf(worthOf, l, first);
        }
    weighted_ = weighedCopies(weights, limit, tableColumns, share, worth, tableOf, stop);
    return true;
}

// The copies of the tables, one per length drawn at, each entry weighed by
// what follows it is worth at that length (weighLengths).
std::vector<LikeModel::Column> LikeModel::weighedCopies(std::span<const double> weights, std::size_t limit,
                                                        const std::vector<std::uint8_t>& tableColumns,
                                                        const std::vector<std::uint64_t>& share,
                                                        const std::vector<double>& worth,
                                                        const std::vector<std::uint32_t>& tableOf,
                                                        StopCheck& stop) const
{
    const std::size_t size = ended_;
    const std::size_t tables = worth.size() / limit;
    const auto weightAt = [&](std::size_t l) { return l < weights.size() ? weights[l] : 0.0; };
    const auto worthAt = [&](std::size_t l, std::uint32_t first) { return worth[l * tables + tableOf[first]]; };
    std::vector<Column> weighted;
    fillAsking(weighted, size * limit + 1, stop);
    const std::uint32_t ended = static_cast<std::uint32_t>(size * limit);
    weighted[ended] = {UINT32_MAX, {ended, ended}, {1, 1}, {0, 0}};
    std::vector<Entry> entries;
    FillScratch scratch;
    for (std::size_t l = limit; l-- > 0;) {
        const auto offset = static_cast<std::uint32_t>(l * size);
        for (std::uint32_t first = 0; first < size; ++first) {
            const std::uint32_t columns = tableColumns[first];
            if (columns == 0)
                continue;
            stop.tick();
            entries.clear();
            bool any = false;
            for (std::uint32_t j = 0; j < columns; ++j) {
                const Column& column = columns_[first + j];
                const std::uint8_t symbol = column.symbol[0];
                const Table to{column.first[0], column.columns[0]};
                Entry entry{static_cast<double>(share[first + j]), symbol, {ended, 1}};
                double value = weightAt(limit);
                if (symbol == BackOff) {
                    entry.to = {offset + to.first, to.columns};
                    value = worthAt(l, to.first);
                } else if (symbol == 0) {
                    value = weightAt(l);
                } else if (l + 1 < limit) {
                    entry.to = {offset + static_cast<std::uint32_t>(size) + to.first, to.columns};
                    value = worthAt(l + 1, to.first);
                }
                entries.push_back(entry);
                entries.back().weight *= value;
                any |= entries.back().weight > 0;
            }
            // A table no nick of a weighed length goes through is drawn
            // from as the model draws, should a draw ever reach it.
            if (!any)
                for (std::uint32_t j = 0; j < columns; ++j)
                    entries[j].weight = static_cast<double>(share[first + j]);
            fill(entries, weighted.data() + offset + first, scratch);
        }
    }
    return weighted;
}

}  // namespace gen
