// What --ignore-case and --russian-spelling cost, each run in turn with the
// same run without it in every iteration, so that both meet the machine in
// the same state; the counter "ratio" is their processor times per nick.
//   BM_IgnoreCase/0: three Russian syllables a nick from the starter file,
//     capitalised, against the starter file of offensive roots.
//   BM_IgnoreCase/1: CVCVCV capitalised, against the same rules.
//   BM_RussianSpelling: CVCVCV with the spelling check, against no checks;
//     "accepted" is the share of candidates that became nicks.
#include <benchmark/benchmark.h>

#include <ctime>

#include "bench/BenchSetup.h"
#include "generation/NickChecks.h"
#include "generation/Run.h"

namespace {

constexpr std::int64_t Nicks = 1'000'000;

double cpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

gen::RunStats runOnce(bench::BenchHost& host)
{
    host.items = 0;
    gen::Lcg random;
    gen::FixedClock clock(bench::Seed);
    gen::RunStats stats;
    gen::generate(host, random, clock, stats);
    return stats;
}

// Runs both hosts in turn; the counters give each one's time per nick, their
// ratio and the share of the first one's candidates that became nicks.
void inTurn(benchmark::State& state, bench::BenchHost& checked, bench::BenchHost& reference)
{
    double checkedTime = 0;
    double referenceTime = 0;
    gen::RunStats stats;
    for (auto _ : state) {
        const double t0 = cpuSeconds();
        stats = runOnce(checked);
        const double t1 = cpuSeconds();
        const gen::RunStats plain = runOnce(reference);
        const double t2 = cpuSeconds();
        if (stats.outcome != gen::RunOutcome::Completed || plain.outcome != gen::RunOutcome::Completed) {
            state.SkipWithError("a run did not complete");
            return;
        }
        checkedTime += t1 - t0;
        referenceTime += t2 - t1;
    }
    const double nicks = static_cast<double>(Nicks) * static_cast<double>(state.iterations());
    state.counters["checked_ns"] = checkedTime / nicks * 1e9;
    state.counters["reference_ns"] = referenceTime / nicks * 1e9;
    state.counters["ratio"] = checkedTime / referenceTime;
    state.counters["accepted"] = static_cast<double>(stats.made) / static_cast<double>(stats.candidates);
}

// CVCVCV (Russian consonant, Russian vowel), or three syllables a nick from
// the starter file.
void setUp(bench::BenchHost& host, bool syllables)
{
    host.settings().count = Nicks;
    if (syllables) {
        host.settings().mode = gen::Mode::Pieces;
        host.settings().perNick = 3;
        host.pieces().load(KLICHKOPLET_EXAMPLES_DIR "/syllables-ru.txt");
        return;
    }
    host.field().create(6);
    for (int p = 1; p <= 6; ++p)
        host.switches().setTicked(p % 2 == 1 ? 3 : 4, p, true);
}

void BM_IgnoreCase(benchmark::State& state)
{
    bench::BenchHost ignoring;
    bench::BenchHost exact;
    for (bench::BenchHost* host : {&ignoring, &exact}) {
        setUp(*host, state.range(0) == 0);
        host->shape().capitalize = true;
        host->rules().add(KLICHKOPLET_EXAMPLES_DIR "/rules-offensive.txt");
    }
    ignoring.settings().rulesIgnoreCase = true;
    inTurn(state, ignoring, exact);
}
BENCHMARK(BM_IgnoreCase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RussianSpelling(benchmark::State& state)
{
    bench::BenchHost spelled;
    bench::BenchHost plain;
    setUp(spelled, false);
    setUp(plain, false);
    gen::CheckSettings checks;
    checks.russianSpelling = true;
    spelled.configureChecks(checks);
    inTurn(state, spelled, plain);
}
BENCHMARK(BM_RussianSpelling)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
