// Nicks in the style of examples: building the model from 1,000,000 examples
// against reading them from their file, its growth from 10^5 to 10^6
// examples, and making 1,000,000 nicks from 10,000 examples against
// 1,000,000 letter nicks of cvcvcvcv, each pair measured in the same run
// (BM_LikeNicksAgainstCvcvcvcv runs the two in turn and reports the ratio). The examples are drawn from a model of the
// starter file of names, so they have the shapes of real names; a second set
// of random Russian letters is the worst case for the model's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchSetup.h"
#include "bench/LikeExamplesMade.h"
#include "generation/LetterField.h"
#include "generation/Random.h"
#include "generation/Run.h"
#include "generation/RunHost.h"
#include "generation/TextFile.h"
#include "generation/like/LikeRun.h"

namespace {

constexpr std::int64_t NickCount = 1000000;

const gen::LikeExamples& examples(std::size_t n, bool names)
{
    static std::map<std::pair<std::size_t, bool>, gen::LikeExamples> made;
    auto it = made.find({n, names});
    if (it == made.end())
        it = made.emplace(std::pair{n, names}, bench::makeExamples(n, names)).first;
    return it->second;
}

// The examples as a CR LF file in a fresh folder, removed when the bench ends.
class ExampleFile {
public:
    explicit ExampleFile(const gen::LikeExamples& examples)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "klichkoplet-like-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        path_ = (dir_ / "examples.txt").string();
        std::ofstream out(path_, std::ios::binary);
        for (std::size_t i = 0; i < examples.count(); ++i)
            out << examples[i] << "\r\n";
    }
    ~ExampleFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::filesystem::path dir_;
    std::string path_;
};

// The floor for building: reading the examples' file into memory.
void BM_LikeReadExamples(benchmark::State& state)
{
    const ExampleFile file(examples(static_cast<std::size_t>(state.range(0)), state.range(1) != 0));
    for (auto _ : state) {
        gen::LikeExamples read;
        read.addFile(file.path());
        benchmark::DoNotOptimize(read.count());
    }
}
BENCHMARK(BM_LikeReadExamples)->Args({1000000, 1})->Args({1000000, 0})->Unit(benchmark::kMillisecond);

// The model and the set of folded examples, of order 3, 6 or chosen by
// the examples (0), with the lengths shaped as the tool does.
void BM_LikeBuild(benchmark::State& state)
{
    const gen::LikeExamples& from = examples(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    gen::LikeRun like;
    for (auto _ : state) {
        like.build(from, static_cast<int>(state.range(2)));
        like.minLength = static_cast<int>(from.shortest());
        like.maxLength = static_cast<int>(from.longest());
        like.shapeLengths();
        benchmark::DoNotOptimize(like.model.contexts());
    }
    state.counters["order"] = like.model.order();
    state.counters["contexts"] = static_cast<double>(like.model.contexts());
    state.counters["bytes_per_context"] = static_cast<double>(like.model.bytes())
        / static_cast<double>(like.model.contexts());
    state.counters["examples_set_bytes_per_example"] = static_cast<double>(like.examples.bytes())
        / static_cast<double>(from.count());
}
BENCHMARK(BM_LikeBuild)
    ->Args({1000000, 1, 3})
    ->Args({1000000, 1, 0})
    ->Args({1000000, 0, 3})
    ->Args({1000000, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The order-6 model of random letters from 10^5 and from 10^6 examples in
// turn, and the reference of sorting one random 64-bit number per position
// of the larger set: the counter per_example_ratio is the build time per
// example at 10^6 over that at 10^5.
void BM_LikeBuildGrowth(benchmark::State& state)
{
    const gen::LikeExamples& small = examples(100000, false);
    const gen::LikeExamples& large = examples(1000000, false);
    std::chrono::duration<double> smallTime{};
    std::chrono::duration<double> largeTime{};
    std::chrono::duration<double> sortTime{};
    std::size_t positions = 0;
    for (std::size_t i = 0; i < large.count(); ++i)
        positions += large[i].size() + 1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            gen::LikeRun like;
            like.build(small, 6);
        }
        const auto between = std::chrono::steady_clock::now();
        {
            gen::LikeRun like;
            like.build(large, 6);
        }
        const auto sorting = std::chrono::steady_clock::now();
        std::vector<std::uint64_t> keys(positions);
        gen::Lcg random(5);
        for (std::uint64_t& key : keys)
            key = std::uint64_t{random.draw(UINT32_MAX)} << 32 | random.draw(UINT32_MAX);
        const auto sorted = std::chrono::steady_clock::now();
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
        const auto end = std::chrono::steady_clock::now();
        smallTime += between - start;
        largeTime += sorting - between;
        sortTime += end - sorted;
    }
    state.counters["small_ms"] = 1000 * smallTime.count() / static_cast<double>(state.iterations());
    state.counters["large_ms"] = 1000 * largeTime.count() / static_cast<double>(state.iterations());
    state.counters["sort_ms"] = 1000 * sortTime.count() / static_cast<double>(state.iterations());
    state.counters["per_example_ratio"] = (largeTime / 1000000) / (smallTime / 100000);
    state.counters["large_over_sort"] = largeTime / sortTime;
}
BENCHMARK(BM_LikeBuildGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

gen::RunStats runOnce(bench::BenchHost& host)
{
    gen::RunStats stats;
    host.items = 0;
    gen::Lcg random;
    gen::FixedClock clock(20240601);
    gen::generate(host, random, clock, stats);
    benchmark::DoNotOptimize(host.bytes);
    return stats;
}

void runNicks(benchmark::State& state, bench::BenchHost& host)
{
    gen::RunStats stats;
    for (auto _ : state)
        stats = runOnce(host);
    if (stats.outcome != gen::RunOutcome::Completed)
        state.SkipWithError("the run did not complete");
    state.counters["per_nick"] = benchmark::Counter(
        static_cast<double>(stats.made), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    const auto share = [&stats](std::uint64_t n) {
        return static_cast<double>(n) / static_cast<double>(stats.candidates);
    };
    state.counters["rejected_share"] = share(stats.rejected);
    if (stats.rejected > 0) {
        state.counters["for_length"] = share(stats.rejectedLength);
        state.counters["as_examples"] = share(stats.rejectedExamples);
    }
}

// The reference for making nicks: eight letters, Latin consonant and vowel.
void setUpCvcvcvcv(bench::BenchHost& host)
{
    host.settings().count = NickCount;
    host.settings().perNick = 1;
    for (int p = 1; p <= 8; ++p)
        host.switches().setTicked(p % 2 == 1 ? 1 : 2, p, true);
}

void BM_LikeReferenceCvcvcvcv(benchmark::State& state)
{
    bench::BenchHost host(8, {});
    setUpCvcvcvcv(host);
    runNicks(state, host);
}
BENCHMARK(BM_LikeReferenceCvcvcvcv)->Unit(benchmark::kMillisecond);

// A run of order `order` (0: chosen by the examples) from 10,000 names,
// bounded by their lengths, lengths shaped as the tool does.
class LikeNicks {
public:
    explicit LikeNicks(int order)
    {
        const gen::LikeExamples& from = examples(10000, true);
        gen::LikeRun& like = host.like();
        like.build(from, order);
        like.minLength = static_cast<int>(from.shortest());
        like.maxLength = static_cast<int>(from.longest());
        like.shapeLengths();
        host.settings().count = NickCount;
        host.settings().perNick = 1;
        host.settings().mode = gen::Mode::Like;
    }

    bench::BenchHost host;
};

void BM_LikeNicks(benchmark::State& state)
{
    LikeNicks nicks(static_cast<int>(state.range(0)));
    runNicks(state, nicks.host);
    state.counters["order"] = nicks.host.like().model.order();
    state.counters["contexts"] = static_cast<double>(nicks.host.like().model.contexts());
    state.counters["model_bytes"] = static_cast<double>(nicks.host.like().model.bytes());
}
BENCHMARK(BM_LikeNicks)->Arg(0)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

// Nicks at the defaults (the order chosen by the examples) and letter nicks
// in turn within each iteration, so that both meet the machine in the same
// state: the counter is the ratio of their times per nick.
void BM_LikeNicksAgainstCvcvcvcv(benchmark::State& state)
{
    LikeNicks nicks(0);
    bench::BenchHost letters(8, {});
    setUpCvcvcvcv(letters);
    std::chrono::duration<double> like{};
    std::chrono::duration<double> letter{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const gen::RunStats made = runOnce(nicks.host);
        const auto between = std::chrono::steady_clock::now();
        const gen::RunStats reference = runOnce(letters);
        const auto end = std::chrono::steady_clock::now();
        if (made.made != reference.made)
            state.SkipWithError("the runs made different numbers of nicks");
        like += between - start;
        letter += end - between;
    }
    state.counters["ratio"] = like / letter;
}
BENCHMARK(BM_LikeNicksAgainstCvcvcvcv)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
