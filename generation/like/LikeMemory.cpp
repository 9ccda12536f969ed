#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "generation/like/LikeExamples.h"
#include "generation/like/LikeModel.h"

namespace gen {
namespace {

// How many different values were added, within about 1.6% (HyperLogLog with
// 4096 registers of a byte).
class DistinctCount {
public:
    void add(std::uint64_t hash)
    {
        const std::size_t at = hash >> (64 - Bits);
        const auto rank =
            static_cast<std::uint8_t>(std::countl_zero(hash << Bits | std::uint64_t{1} << (Bits - 1)) + 1);
        registers_[at] = std::max(registers_[at], rank);
    }
    double estimate() const
    {
        constexpr double m = Registers;
        double sum = 0;
        std::size_t zeros = 0;
        for (const std::uint8_t r : registers_) {
            sum += std::ldexp(1.0, -r);
            zeros += r == 0 ? 1 : 0;
        }
        const double raw = 0.7213 / (1 + 1.079 / m) * m * m / sum;
        // Few values: the count of empty registers says more.
        return raw <= 2.5 * m && zeros > 0 ? m * std::log(m / static_cast<double>(zeros)) : raw;
    }

private:
    static constexpr int Bits = 12;
    static constexpr std::size_t Registers = std::size_t{1} << Bits;
    std::array<std::uint8_t, Registers> registers_{};
};

constexpr std::uint64_t mixed(std::uint64_t state) { return FoldedHash::finish(state); }

}  // namespace

std::uint64_t LikeModel::estimateBytes(const LikeExamples& examples, const LikeAlphabet& alphabet, int order,
                                       StopCheck stop)
{
    order = std::clamp(order, MinOrder, MaxOrder);
    // The contexts of each length, and the pairs of a context and what came
    // after it: a context is the up to `order` symbols before a character or
    // the end, the start of the name counting as one.
    std::array<DistinctCount, MaxOrder + 1> contexts;
    std::array<DistinctCount, MaxOrder + 1> pairs;
    std::uint64_t positions = 0;
    std::array<std::uint8_t, LikeExamples::MaxLength + 2> symbols{};
    for (std::size_t i = 0; i < examples.count(); ++i) {
        const std::string_view example = examples[i];
        stop.tick(static_cast<std::uint32_t>(example.size()) + 1);
        symbols[0] = 0;  // the start
        for (std::size_t j = 0; j < example.size(); ++j)
            symbols[j + 1] = alphabet.symbolOf[static_cast<unsigned char>(example[j])];
        for (std::size_t j = 1; j <= example.size() + 1; ++j) {
            const std::uint64_t next = j <= example.size() ? symbols[j] : 0;  // 0 after a context: the end
            std::uint64_t key = 0;
            for (std::size_t k = 1; k <= std::min<std::size_t>(static_cast<std::size_t>(order), j); ++k) {
                key = key * FoldedHash::Multiplier + symbols[j - k] + 1;
                contexts[k].add(mixed(key));
                pairs[k].add(mixed(key * FoldedHash::Multiplier + next + 0x100));
            }
        }
        positions += example.size() + 1;
    }
    // No level holds more of either than there are positions.
    const auto counted = [positions](const DistinctCount& count) {
        return std::min(count.estimate(), static_cast<double>(positions));
    };
    double contextCount = 1;  // the root
    double pairCount = alphabet.size + 1;
    double backOff = 1;
    double parentPairs = alphabet.size + 1;  // each of the level below, on average
    for (int k = 1; k <= order; ++k) {
        const double c = std::max(1.0, counted(contexts[k]));
        const double p = std::max(c, counted(pairs[k]));
        contextCount += c;
        pairCount += p;
        // A back-off table holds its parent's pairs that the context lacks, and one entry more.
        backOff += c * std::max(1.0, parentPairs - p / c + 1);
        parentPairs = p / c;
    }
    const auto whole = [](double value) { return static_cast<std::uint64_t>(std::ceil(value)); };
    const std::uint64_t counting = positions * CountingBytesPerPosition
        + whole(contextCount) * sizeof(LikeCounts::Context) + whole(pairCount) * sizeof(LikeCounts::Pair);
    const std::uint64_t layout = layoutBytes(whole(contextCount), whole(pairCount), whole(backOff),
                                             whole(contextCount) * sizeof(LikeCounts::Context));
    return std::max(counting, layout);
}

}  // namespace gen
