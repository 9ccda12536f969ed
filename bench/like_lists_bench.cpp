// Nicks in the style of examples from the lists people bring: 500 Russian
// surnames, 30 given names, 25,000 Russian and 25,000 English given names
// (bench/data, made by make_lists.py). Each benchmark builds the model as the command-line tool
// does at its defaults (the order chosen by the examples, the lengths of
// the shortest and longest example, lengths shaped to the examples'), makes
// nicks from a fixed seed and reports counts, not times:
//   distinct_share   distinct nicks over nicks made
//   heldout_found    distinct held-out names among the nicks (a tenth of the
//                    list, every tenth line, is held out of the model)
//   heldout_share    nicks that are held-out names, over nicks made
//   cross_entropy    nats per character (the end counted as one) of the
//                    held-out names under the model of the chosen order
//   length_tv        total-variation distance between the lengths of the
//                    nicks and of the held-out names
//   pattern_kept     nicks with a capital first and small letters after (the
//                    English names are all in small letters)
#include <benchmark/benchmark.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "bench/BenchSetup.h"
#include "generation/Case.h"
#include "generation/Run.h"
#include "generation/like/LikeCounts.h"
#include "generation/like/LikeRun.h"
#include "generation/like/LikeSmoothing.h"

namespace {

struct Split {
    gen::LikeExamples all;
    gen::LikeExamples learnt;
    std::vector<std::string> heldOut;
};

Split load(const char* name, bool holdOut)
{
    Split split;
    split.all.addFile(std::string(KLICHKOPLET_BENCH_DATA_DIR "/") + name);
    for (std::size_t i = 0; i < split.all.count(); ++i) {
        if (holdOut && i % 10 == 9)
            split.heldOut.emplace_back(split.all[i]);
        else
            split.learnt.addLine(split.all[i]);
    }
    return split;
}

double crossEntropy(const Split& split, int order)
{
    gen::LikeAlphabet alphabet;
    alphabet.learn(split.all);
    gen::LikeCounts counts;
    counts.build(
        alphabet, split.learnt.count(), [&](std::size_t i) { return split.learnt[i]; }, order);
    const gen::LikeSmoothing smoothing(counts, order, alphabet.size);
    double nats = 0;
    std::size_t characters = 0;
    for (const std::string& name : split.heldOut) {
        std::uint64_t symbols = 0;
        int length = 1;
        for (std::size_t p = 0; p <= name.size(); ++p) {
            const std::uint8_t next = p < name.size() ? alphabet.symbolOf[static_cast<unsigned char>(name[p])] : 0;
            nats -= std::log(smoothing.probability(symbols, length, next));
            symbols = gen::LikeCounts::pushed(symbols, next);
            length = std::min(length + 1, gen::LikeCounts::MaxOrder);
        }
        characters += name.size() + 1;
    }
    return nats / static_cast<double>(characters);
}

bool keepsPattern(const std::string& nick)
{
    if (nick.empty() || gen::upperCase(static_cast<unsigned char>(nick[0])) != static_cast<unsigned char>(nick[0]))
        return false;
    for (std::size_t i = 1; i < nick.size(); ++i)
        if (gen::lowerCase(static_cast<unsigned char>(nick[i])) != static_cast<unsigned char>(nick[i]))
            return false;
    return true;
}

void runList(benchmark::State& state, const char* name, bool holdOut, std::int64_t count)
{
    const Split split = load(name, holdOut);
    bench::BenchHost host;
    host.settings().mode = gen::Mode::Like;
    host.settings().count = count;
    gen::LikeRun& like = host.like();
    std::vector<std::string> nicks;
    host.kept = &nicks;
    for (auto _ : state) {
        like.build(split.learnt, gen::LikeRun::AutoOrder);
        like.minLength = static_cast<int>(split.learnt.shortest());
        like.maxLength = static_cast<int>(split.learnt.longest());
        like.shapeLengths();
        nicks.clear();
        host.items = 0;
        gen::Lcg random;
        gen::FixedClock clock(bench::Seed);
        gen::RunStats stats;
        gen::generate(host, random, clock, stats);
        if (stats.outcome != gen::RunOutcome::Completed)
            state.SkipWithError("the run did not complete");
    }
    const std::set<std::string> distinct(nicks.begin(), nicks.end());
    std::set<std::string> heldOut;
    for (const std::string& held : split.heldOut)
        heldOut.insert(gen::foldCase(held));
    std::set<std::string> found;
    std::size_t inHeldOut = 0;
    std::size_t kept = 0;
    std::vector<double> nickLengths(gen::LikeExamples::MaxLength + 1);
    for (const std::string& nick : nicks) {
        const std::string folded = gen::foldCase(nick);
        if (heldOut.count(folded) != 0) {
            ++inHeldOut;
            found.insert(folded);
        }
        kept += keepsPattern(nick);
        nickLengths[nick.size()] += 1.0 / static_cast<double>(nicks.size());
    }
    const auto n = static_cast<double>(nicks.size());
    state.counters["order"] = like.model.order();
    state.counters["distinct_share"] = static_cast<double>(distinct.size()) / n;
    state.counters["pattern_kept"] = static_cast<double>(kept) / n;
    if (holdOut) {
        std::vector<double> heldLengths(gen::LikeExamples::MaxLength + 1);
        for (const std::string& held : split.heldOut)
            heldLengths[held.size()] += 1.0 / static_cast<double>(split.heldOut.size());
        double tv = 0;
        for (std::size_t l = 0; l < heldLengths.size(); ++l)
            tv += std::abs(heldLengths[l] - nickLengths[l]) / 2;
        state.counters["heldout_found"] = static_cast<double>(found.size());
        state.counters["heldout_share"] = static_cast<double>(inHeldOut) / n;
        state.counters["length_tv"] = tv;
        state.counters["cross_entropy"] = crossEntropy(split, like.model.order());
    }
}

void BM_LikeSurnames500(benchmark::State& state) { runList(state, "surnames-500.txt", true, 20000); }
BENCHMARK(BM_LikeSurnames500)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LikeNames30(benchmark::State& state) { runList(state, "names-30.txt", false, 2000); }
BENCHMARK(BM_LikeNames30)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LikeGivenNames25000(benchmark::State& state) { runList(state, "given-names-25000.txt", true, 20000); }
BENCHMARK(BM_LikeGivenNames25000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LikeEnglishNames25000(benchmark::State& state) { runList(state, "english-names-25000.txt", true, 20000); }
BENCHMARK(BM_LikeEnglishNames25000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
