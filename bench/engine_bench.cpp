// Runs of 10000 nicks through the engine: letter mode, rules on with a large
// rule file, and piece mode with a large pieces file. The file cases run
// with files ten times smaller too, to show that the cost per nick does not
// grow with the files. Seeds are fixed.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchSetup.h"
#include "generation/Run.h"

using namespace bench;

namespace {

void report(benchmark::State& state, const gen::RunStats& stats)
{
    if (stats.outcome != gen::RunOutcome::Completed)
        state.SkipWithError("the run did not complete");
    state.counters["nicks"] = static_cast<double>(stats.made);
    state.counters["rejected_share"] =
        stats.candidates ? static_cast<double>(stats.rejected) / static_cast<double>(stats.candidates) : 0.0;
    state.counters["per_nick"] = benchmark::Counter(
        static_cast<double>(stats.made), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One run of the host's nicks from the fixed seed.
void runOnce(BenchHost& host, gen::RunStats& stats)
{
    gen::Lcg random;
    gen::FixedClock clock(Seed);
    gen::generate(host, random, clock, stats);
    benchmark::DoNotOptimize(host.bytes);
}

// Rules on, with the one rule file.
void setUpRules(BenchHost& host, const std::string& path) { host.rules().add(path); }

// Piece mode, with the pieces file loaded.
void setUpPieces(BenchHost& host, const std::string& path)
{
    host.settings().mode = gen::Mode::Pieces;
    host.pieces().load(path);
}

void BM_LetterMode(benchmark::State& state)
{
    gen::RunStats stats;
    for (auto _ : state) {
        BenchHost host(32, {1, 2, 3, 4, 5, 6});
        runOnce(host, stats);
    }
    report(state, stats);
}
BENCHMARK(BM_LetterMode)->Unit(benchmark::kMillisecond);

// Each iteration starts with a fresh rule list, so it includes reading the
// rule file once.
void BM_RulesOn(benchmark::State& state)
{
    const std::string& path = files().rules(static_cast<std::size_t>(state.range(0)));
    gen::RunStats stats;
    for (auto _ : state) {
        BenchHost host(8, {1, 2});
        setUpRules(host, path);
        runOnce(host, stats);
    }
    report(state, stats);
}
BENCHMARK(BM_RulesOn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same with the rule list kept from one iteration to the next: the file
// is read once in all, so this is the cost of the tests alone.
void BM_RulesOnKeptList(benchmark::State& state)
{
    BenchHost host(8, {1, 2});
    setUpRules(host, files().rules(static_cast<std::size_t>(state.range(0))));
    gen::RunStats stats;
    for (auto _ : state)
        runOnce(host, stats);
    report(state, stats);
}
BENCHMARK(BM_RulesOnKeptList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Each iteration loads the pieces file, then makes nicks of 16 pieces.
void BM_PieceMode(benchmark::State& state)
{
    const std::string& path = files().pieces(static_cast<std::size_t>(state.range(0)));
    gen::RunStats stats;
    for (auto _ : state) {
        BenchHost host(1, {1});
        setUpPieces(host, path);
        runOnce(host, stats);
    }
    report(state, stats);
}
BENCHMARK(BM_PieceMode)->Arg(6553)->Arg(65535)->Unit(benchmark::kMillisecond);

// The same with the file loaded once before all iterations.
void BM_PieceModeLoadedOnce(benchmark::State& state)
{
    BenchHost host(1, {1});
    setUpPieces(host, files().pieces(static_cast<std::size_t>(state.range(0))));
    gen::RunStats stats;
    for (auto _ : state)
        runOnce(host, stats);
    report(state, stats);
}
BENCHMARK(BM_PieceModeLoadedOnce)->Arg(6553)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
