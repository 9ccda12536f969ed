// Build time and peak memory of the model of examples, in a process of its
// own so that the peak is the build's:
//   like_build random|names COUNT ORDER   ORDER 1 to 6, or 0 for the order
//                                          the examples choose
//   like_build write random|names COUNT FILE   writes the examples, CR LF
//   like_build gaps random|names COUNT ORDER    the longest stretch of work
//                                          between two stop checks, in each
//                                          stage of reading the examples'
//                                          file, building, weighing the
//                                          lengths and estimating the nicks
// The examples are words of 4 to 11 random Russian letters, or names drawn
// from a model of the starter names. A build prints the examples, the
// order, the milliseconds, microseconds per example, the contexts, the peak
// bytes above the start per context, the build's own estimate of that peak
// as a share of it, and, as references from the same run,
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

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include "bench/LikeExamplesMade.h"
#include "generation/Random.h"
#include "generation/like/LikeRun.h"

namespace {

double peakBytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

double nowMs(clockid_t clock = CLOCK_MONOTONIC)
{
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The probe a stage's stop checks call: the longest stretch of work (the
// processor time of the thread, which other programs on the machine do not
// stretch) between two calls, or from the stage's start to its first call,
// where it began and ended (offsets into the program, for addr2line), and
// the longest wall-clock time beside it.
struct Gaps {
    double last = 0;
    double lastWall = 0;
    double longest = 0;
    double longestWall = 0;
    std::uintptr_t where = 0;
    std::uintptr_t from = 0;
    std::uintptr_t previous = 0;
    std::size_t calls = 0;
} gaps;

void startStage()
{
    gaps = Gaps();
    gaps.last = nowMs(CLOCK_THREAD_CPUTIME_ID);
    gaps.lastWall = nowMs();
}

[[gnu::noinline]] void probe()
{
    const double now = nowMs(CLOCK_THREAD_CPUTIME_ID);
    const double wall = nowMs();
    gaps.longestWall = std::max(gaps.longestWall, wall - gaps.lastWall);
    gaps.lastWall = wall;
    ++gaps.calls;
    Dl_info info{};
    void* caller = __builtin_return_address(0);
    const std::uintptr_t where = ::dladdr(caller, &info) != 0
        ? reinterpret_cast<std::uintptr_t>(caller) - reinterpret_cast<std::uintptr_t>(info.dli_fbase)
        : 0;
    if (now - gaps.last > gaps.longest) {
        gaps.longest = now - gaps.last;
        gaps.where = where;
        gaps.from = gaps.previous;
    }
    gaps.previous = where;
    gaps.last = now;
}

double endStage(const char* stage, double longest)
{
    probe();
    std::printf("  %-22s longest gap %6.1f ms of work, %6.1f ms of wall clock  (%zu checks; from +0x%zx to +0x%zx)\n",
                stage, gaps.longest, gaps.longestWall, gaps.calls, static_cast<std::size_t>(gaps.from),
                static_cast<std::size_t>(gaps.where));
    return std::max(longest, gaps.longest);
}

int measureGaps(bool names, std::size_t count, int order)
{
    char path[] = "/tmp/like_build_gapsXXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0)
        return 1;
    ::close(fd);
    {
        const gen::LikeExamples made = bench::makeExamples(count, names);
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < made.count(); ++i)
            out << made[i] << "\r\n";
    }
    const gen::StopCheck stop(&probe);
    double longest = 0;
    std::printf("%-6s %9zu  order %d\n", names ? "names" : "random", count, order);
    startStage();
    gen::LikeExamples examples;
    examples.addFile(path, stop);
    longest = endStage("reading the file", longest);
    std::remove(path);
    startStage();
    gen::LikeRun like;
    like.build(examples, order, stop);
    longest = endStage("building the model", longest);
    startStage();
    like.minLength = static_cast<int>(examples.shortest());
    like.maxLength = static_cast<int>(examples.longest());
    like.shapeLengths(stop);
    longest = endStage("weighing the lengths", longest);
    startStage();
    const gen::LikeEstimate estimate = gen::estimateNicks(like, 100000, 1, stop);
    longest = endStage("estimating the nicks", longest);
    startStage();
    like = gen::LikeRun();
    longest = endStage("letting the model go", longest);
    std::printf("  longest gap of work in all stages: %.1f ms (estimate %.3g nicks)\n", longest, estimate.nicks);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 5 && std::strcmp(argv[1], "write") == 0) {
        const gen::LikeExamples examples =
            bench::makeExamples(std::strtoul(argv[3], nullptr, 10), std::strcmp(argv[2], "names") == 0);
        std::ofstream out(argv[4], std::ios::binary);
        for (std::size_t i = 0; i < examples.count(); ++i)
            out << examples[i] << "\r\n";
        return out ? 0 : 1;
    }
    if (argc == 5 && std::strcmp(argv[1], "gaps") == 0)
        return measureGaps(std::strcmp(argv[2], "names") == 0, std::strtoul(argv[3], nullptr, 10), std::atoi(argv[4]));
    if (argc != 4) {
        std::fputs("usage: like_build random|names COUNT ORDER | write random|names COUNT FILE"
                   " | gaps random|names COUNT ORDER\n",
                   stderr);
        return 2;
    }
    const bool names = std::strcmp(argv[1], "names") == 0;
    const std::size_t count = std::strtoul(argv[2], nullptr, 10);
    const int order = std::atoi(argv[3]);
    const gen::LikeExamples examples = bench::makeExamples(count, names);

    const double before = peakBytes();
    const double started = nowMs();
    gen::LikeRun like;
    const gen::LikeMemory memory = like.build(examples, order);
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
                "filling the peak's bytes %6.0f ms  sort %6.0f ms  estimated peak %.2f of the peak\n",
                names ? "names" : "random", count, like.model.order(), ms, 1000 * ms / static_cast<double>(count),
                contexts, peak / static_cast<double>(contexts), fillMs, sortMs,
                static_cast<double>(memory.needed) / std::max(peak, 1.0));
    return 0;
}
