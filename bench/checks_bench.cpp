// The checks on whole nicks at the sizes they are meant for: --unique over
// 10^6 and 10^7 nicks of eight random-class letters, and 10^6 taken names
// (loading them, and what they add to each candidate). Each case runs next to
// the same run without the check, so the two can be compared as a ratio.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/BenchSetup.h"
#include "generation/LetterField.h"
#include "generation/NickChecks.h"
#include "generation/Random.h"
#include "generation/Run.h"
#include "generation/RunHost.h"
#include "generation/TextFile.h"

namespace {

using bench::Seed;
constexpr std::int64_t TakenCount = 1'000'000;

void runOnce(bench::BenchHost& host, benchmark::State& state)
{
    gen::Lcg random;
    gen::FixedClock clock(Seed);
    gen::RunStats stats;
    gen::generate(host, random, clock, stats);
    if (stats.outcome != gen::RunOutcome::Completed)
        state.SkipWithError("the run did not complete");
    state.counters["rejected"] = static_cast<double>(stats.rejected);
}

void perNick(benchmark::State& state, std::int64_t nicks)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * nicks);
}

// Arguments: nicks; with (1) or without (0) --unique.
void BM_Unique(benchmark::State& state)
{
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        bench::BenchHost host(8, {gen::RandomRow});
        host.settings().count = n;
        host.settings().perNick = 1;
        gen::CheckSettings checks;
        checks.unique = state.range(1) != 0;
        host.configureChecks(checks);
        runOnce(host, state);
        state.counters["bytes_per_nick"] = static_cast<double>(host.checks().made().memoryBytes())
            / static_cast<double>(n);
    }
    perNick(state, n);
}
BENCHMARK(BM_Unique)
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Args({10'000'000, 0})
    ->Args({10'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// A file of 10^6 names of 6 to 12 Latin letters and digits, written once.
const std::string& takenFile()
{
    static const std::string path = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "klichkoplet-bench-XXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        const std::string file = dir + "/taken.txt";
        static constexpr std::string_view letters = "bcdfghjklmnpqrstvwxzaeiouy0123456789";
        gen::Lcg random(3);
        std::string text;
        for (std::int64_t i = 0; i < TakenCount; ++i) {
            const std::uint32_t length = 6 + random.draw(7);
            for (std::uint32_t j = 0; j < length; ++j)
                text.push_back(letters[random.draw(static_cast<std::uint32_t>(letters.size()))]);
            text += "\r\n";
        }
        std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        std::atexit([] { std::filesystem::remove_all(std::filesystem::path(path).parent_path()); });
        return file;
    }();
    return path;
}

// Loading 10^6 taken names, beside reading the same file's lines alone.
void BM_TakenNamesLoad(benchmark::State& state)
{
    const std::string& path = takenFile();
    for (auto _ : state) {
        gen::TakenNames taken;
        taken.load(path);
        state.counters["bytes_per_name"] = static_cast<double>(taken.memoryBytes()) / static_cast<double>(taken.size());
    }
}
BENCHMARK(BM_TakenNamesLoad)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

void BM_ReadLinesOnly(benchmark::State& state)
{
    const std::string& path = takenFile();
    for (auto _ : state) {
        const gen::DecodedText file = gen::readTextFile(path);
        std::size_t lines = 0;
        for (gen::LineReader reader(file.text); !reader.atEnd(); reader.next())
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadLinesOnly)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

// 10^6 nicks of eight Latin consonants or digits with the 10^6 taken names
// loaded before (1) or with no names (0).
void BM_Excluded(benchmark::State& state)
{
    constexpr std::int64_t n = 1'000'000;
    bench::BenchHost host(8, {1});
    host.field().tickRow(5);
    host.settings().count = n;
    host.settings().perNick = 1;
    if (state.range(0) != 0) {
        gen::CheckSettings checks;
        checks.excludePaths = {takenFile()};
        host.configureChecks(checks);
        host.checks().taken.load(takenFile());
    }
    for (auto _ : state) {
        host.items = 0;
        runOnce(host, state);
    }
    perNick(state, n);
}
BENCHMARK(BM_Excluded)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
