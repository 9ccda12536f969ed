// The engine's cost per nick against a floor: the cheapest loop that makes
// the same nicks with the same draws from files already in memory, with no
// checks at all. Both run in turn within each iteration, so that the load of
// this shared machine falls on both alike; "ratio" is ours over the floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "bench/BenchSetup.h"
#include "generation/Alphabets.h"
#include "generation/Run.h"
#include "generation/TextFile.h"

using namespace bench;

namespace {

constexpr std::int64_t FloorNicks = 200000;

std::vector<std::string_view> linesIn(const std::string& text)
{
    std::vector<std::string_view> lines;
    for (gen::LineReader reader(text); !reader.atEnd();)
        lines.push_back(reader.next());
    return lines;
}

// Total bytes of the nicks made, to check that both made the same.
std::uint64_t floorPieces(const std::vector<std::string_view>& lines, int k)
{
    gen::Lcg random(Seed);
    std::string nick;
    nick.reserve(32);
    std::uint64_t bytes = 0;
    const auto n = static_cast<std::uint32_t>(lines.size());
    for (std::int64_t i = 0; i < FloorNicks; ++i) {
        nick.clear();
        for (int p = 0; p < k; ++p)
            nick.append(lines[random.draw(n)].substr(0, 32 - nick.size()));
        bytes += nick.size();
        benchmark::DoNotOptimize(nick.data());
    }
    return bytes;
}

// A hash set of the rule lines, looked up by the substrings of the lengths
// present.
class FloorRules {
public:
    explicit FloorRules(const std::vector<std::string_view>& lines)
    {
        for (const std::string_view line : lines)
            if (!line.empty() && line.size() <= 32 && set_.insert(line).second
                && std::find(lengths_.begin(), lengths_.end(), line.size()) == lengths_.end())
                lengths_.push_back(line.size());
    }
    bool matches(std::string_view nick) const
    {
        for (const std::size_t length : lengths_)
            for (std::size_t i = 0; i + length <= nick.size(); ++i)
                if (set_.contains(nick.substr(i, length)))
                    return true;
        return false;
    }

private:
    std::unordered_set<std::string_view> set_;
    std::vector<std::size_t> lengths_;
};

// Eight letters, each a Russian consonant or vowel drawn as the run draws.
std::uint64_t floorRussianWithRules(const FloorRules& rules)
{
    const std::string_view consonants = gen::Alphabets[2];
    const std::string_view vowels = gen::Alphabets[3];
    gen::Lcg random(Seed);
    char nick[8];
    std::uint64_t bytes = 0;
    for (std::int64_t made = 0; made < FloorNicks;) {
        for (char& c : nick) {
            const char letters[2] = {consonants[random.draw(static_cast<std::uint32_t>(consonants.size()))],
                                     vowels[random.draw(static_cast<std::uint32_t>(vowels.size()))]};
            c = letters[random.draw(2)];
        }
        if (rules.matches(std::string_view(nick, 8)))
            continue;
        ++made;
        bytes += 8;
        benchmark::DoNotOptimize(nick);
    }
    return bytes;
}

// Processor time of this thread: the machine is shared, and wall time counts
// the other programs' turns too.
double cpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs ours and the floor in turn and reports both per nick and their ratio.
// With sameNicks, both must have made nicks of the same total length.
template <typename Ours, typename Floor>
void compare(benchmark::State& state, Ours ours, Floor floor, bool sameNicks = true)
{
    double oursTotal = 0;
    double floorTotal = 0;
    for (auto _ : state) {
        const double t0 = cpuSeconds();
        const std::uint64_t oursBytes = ours();
        const double t1 = cpuSeconds();
        const std::uint64_t floorBytes = floor();
        const double t2 = cpuSeconds();
        if (sameNicks && oursBytes != floorBytes) {
            state.SkipWithError("the floor made other nicks");
            return;
        }
        oursTotal += t1 - t0;
        floorTotal += t2 - t1;
    }
    const double nicks = static_cast<double>(FloorNicks) * static_cast<double>(state.iterations());
    state.counters["ours_us"] = oursTotal / nicks * 1e6;
    state.counters["floor_us"] = floorTotal / nicks * 1e6;
    state.counters["ratio"] = oursTotal / floorTotal;
}

std::string readText(const std::string& path) { return gen::readTextFile(path).text; }

// A run of FloorNicks nicks; gives the total length of the nicks.
std::uint64_t runOnce(BenchHost& host)
{
    host.bytes = 0;
    gen::Lcg random;
    gen::FixedClock clock(Seed);
    gen::RunStats stats;
    gen::generate(host, random, clock, stats);
    return static_cast<std::uint64_t>(host.bytes);
}

void setUpPieces(BenchHost& host, std::size_t lines)
{
    host.settings().mode = gen::Mode::Pieces;
    host.settings().count = FloorNicks;
    host.pieces().load(files().pieces(lines));
}

void setUpRules(BenchHost& host, std::size_t lines)
{
    host.rules().add(files().rules(lines));
    host.settings().count = FloorNicks;
}

void BM_PiecesAgainstFloor(benchmark::State& state)
{
    const auto lines = static_cast<std::size_t>(state.range(0));
    BenchHost host(1, {1});
    setUpPieces(host, lines);
    const std::string text = readText(files().pieces(lines));
    const std::vector<std::string_view> pieces = linesIn(text);
    compare(
        state, [&] { return runOnce(host); }, [&] { return floorPieces(pieces, host.settings().perNick); });
}
BENCHMARK(BM_PiecesAgainstFloor)->Arg(6553)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_RulesAgainstFloor(benchmark::State& state)
{
    const auto lines = static_cast<std::size_t>(state.range(0));
    BenchHost host(8, {3, 4});
    setUpRules(host, lines);
    const std::string text = readText(files().rules(lines));
    const FloorRules rules(linesIn(text));
    compare(
        state, [&] { return runOnce(host); }, [&] { return floorRussianWithRules(rules); });
}
BENCHMARK(BM_RulesAgainstFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A file of ten times more lines against the smaller one, in turn: here
// "ratio" is the cost per nick with the larger file over that with the
// smaller, and "floor_us" is the smaller file's.
void BM_PiecesTenfold(benchmark::State& state)
{
    BenchHost small(1, {1});
    BenchHost large(1, {1});
    setUpPieces(small, 6553);
    setUpPieces(large, 65535);
    compare(
        state, [&] { return runOnce(large); }, [&] { return runOnce(small); }, false);
}
BENCHMARK(BM_PiecesTenfold)->Unit(benchmark::kMillisecond);

// Russian letters (argument 3: rows 3 and 4), which no rule line holds, and
// Latin ones (argument 1: rows 1 and 2), which a third of the candidates
// share with a rule line and most share their first letters with many.
void BM_RulesTenfold(benchmark::State& state)
{
    const int row = static_cast<int>(state.range(0));
    BenchHost small(8, {row, row + 1});
    BenchHost large(8, {row, row + 1});
    setUpRules(small, 10000);
    setUpRules(large, 100000);
    compare(
        state, [&] { return runOnce(large); }, [&] { return runOnce(small); }, false);
}
BENCHMARK(BM_RulesTenfold)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
