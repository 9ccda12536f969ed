// Build time and peak memory of the model of examples, in a process of its
// own so that the peak is the build's:
//   like_build random|names COUNT ORDER   ORDER 1 to 6, or 0 for the order
//                                          the examples choose
//   like_build write random|names COUNT FILE   writes the examples, CR LF
// The examples are words of 4 to 11 random Russian letters, or names drawn
// from a model of the starter names. A build prints the examples, the
// order, the milliseconds, microseconds per example, the contexts, the peak
// bytes above the start per context, and, as references from the same run,
// the milliseconds of writing as many bytes into fresh memory and of sorting
// one 64-bit number per position.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "bench/LikeExamplesMade.h"
#include "generation/LikeRun.h"
#include "generation/Random.h"

namespace {

double peakBytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

double nowMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 5 && std::strcmp(argv[1], "write") == 0) {
        const gen::LikeExamples examples = bench::makeExamples(std::strtoul(argv[3], nullptr, 10), std::strcmp(argv[2], "names") == 0);
        std::ofstream out(argv[4], std::ios::binary);
        for (std::size_t i = 0; i < examples.count(); ++i)
            out << examples[i] << "\r\n";
        return out ? 0 : 1;
    }
    if (argc != 4) {
        std::fputs("usage: like_build random|names COUNT ORDER | write random|names COUNT FILE\n", stderr);
        return 2;
    }
    const bool names = std::strcmp(argv[1], "names") == 0;
    const std::size_t count = std::strtoul(argv[2], nullptr, 10);
    const int order = std::atoi(argv[3]);
    const gen::LikeExamples examples = bench::makeExamples(count, names);

    const double before = peakBytes();
    const double started = nowMs();
    gen::LikeRun like;
    like.build(examples, order);
    like.minLength = static_cast<int>(examples.shortest());
    like.maxLength = static_cast<int>(examples.longest());
    like.shapeLengths();
    const double ms = nowMs() - started;
    const double peak = peakBytes() - before;
    const std::size_t contexts = like.model.contexts();

    // References from the same run: writing the peak's bytes into fresh
    // memory (the kernel's cost of handing them out), and sorting one
    // number per position.
    const double fillStart = nowMs();
    {
        std::vector<char> fresh(static_cast<std::size_t>(std::max(peak, 0.0)));
        std::fill(fresh.begin(), fresh.end(), 1);
        volatile char sink = fresh.empty() ? 0 : fresh.back();
        (void)sink;
    }
    const double fillMs = nowMs() - fillStart;
    std::vector<std::uint64_t> keys;
    gen::Lcg random(7);
    for (std::size_t i = 0; i < examples.count(); ++i)
        for (std::size_t p = 0; p <= examples[i].size(); ++p)
            keys.push_back((std::uint64_t{random.draw(UINT32_MAX)} << 32) | random.draw(UINT32_MAX));
    const double sortStart = nowMs();
    std::sort(keys.begin(), keys.end());
    const double sortMs = nowMs() - sortStart;

    std::printf("%-6s %9zu  order %d  %8.0f ms  %6.3f us/example  %9zu contexts  %6.1f peak bytes/context  "
                "filling the peak's bytes %6.0f ms  sort %6.0f ms\n",
                names ? "names" : "random", count, like.model.order(), ms, 1000 * ms / static_cast<double>(count),
                contexts, peak / static_cast<double>(contexts), fillMs, sortMs);
    return 0;
}
