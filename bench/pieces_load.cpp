// Load time and peak memory of a pieces file, in a process of its own so that
// the peak is the load's:
//   pieces_load make-cr FILE MB      writes MB megabytes of bare CR bytes
//   pieces_load make-words FILE MB   writes short words, one per CR LF line
//   pieces_load make-classes FILE    writes 10^6 lines in 1,000 repeat classes
//                                    (two words that come c times each, for
//                                    c = 1..1000, less one of the last)
//   pieces_load load FILE            loads FILE as the pieces file
//   pieces_load bytes FILE           only reads FILE's bytes (the floor)
//   pieces_load counts FILE K        loads it and counts the distinct nicks of
//                                    K pieces, as --unique does before a run
//   pieces_load stats FILE K         loads it and works out --stats's figures
// A load prints: file MB, milliseconds (processor time), peak MB above the
// start, lines.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "generation/NickSpace.h"
#include "generation/PiecesFile.h"
#include "generation/Random.h"
#include "generation/TextFile.h"

namespace {

double peakMb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double nowMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

int make(const char* kind, const char* path, long mb)
{
    const std::size_t size = static_cast<std::size_t>(mb) << 20;
    std::string text;
    text.reserve(size + 16);
    if (std::strcmp(kind, "make-cr") == 0) {
        text.assign(size, '\r');
    } else if (std::strcmp(kind, "make-classes") == 0) {
        gen::Lcg random(5);
        std::vector<std::string> lines;
        for (int c = 1; c <= 1000; ++c)
            for (int copy = 0; copy < (c == 1000 ? 1 : 2); ++copy) {
                std::string word;
                for (std::uint32_t i = 0, n = 3 + random.draw(4); i < n; ++i)
                    word.push_back(static_cast<char>('a' + random.draw(26)));
                word += std::to_string(c * 2 + copy);
                lines.insert(lines.end(), static_cast<std::size_t>(c), word);
            }
        for (std::size_t i = lines.size(); i > 1; --i)
            std::swap(lines[i - 1], lines[random.draw(static_cast<std::uint32_t>(i))]);
        for (const std::string& line : lines)
            text += line + "\r\n";
    } else {
        gen::Lcg random(3);
        static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz";
        while (text.size() < size) {
            const std::uint32_t length = 3 + random.draw(4);
            for (std::uint32_t i = 0; i < length; ++i)
                text.push_back(letters[random.draw(26)]);
            text += "\r\n";
        }
    }
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc >= 3 && std::strncmp(argv[1], "make-", 5) == 0)
        return make(argv[1], argv[2], argc > 3 ? std::atol(argv[3]) : 0);
    const bool perNick = std::strcmp(argv[1], "counts") == 0 || std::strcmp(argv[1], "stats") == 0;
    if (argc != (perNick ? 4 : 3)) {
        std::fputs("usage: pieces_load make-cr|make-words FILE MB | make-classes FILE | load|bytes FILE"
                   " | counts|stats FILE K\n",
                   stderr);
        return 2;
    }
    const std::string path = argv[2];
    const double startMb = peakMb();
    const double started = nowMs();
    std::uint64_t lines = 0;
    std::size_t bytes = 0;
    if (std::strcmp(argv[1], "load") == 0 || perNick) {
        gen::PiecesFile pieces;
        pieces.load(path);
        lines = pieces.count();
        bytes = pieces.line(0).size();
        if (perNick) {
            const gen::NickSpace space =
                gen::pieceSpace(pieces, std::atoi(argv[3]), {}, std::strcmp(argv[1], "stats") == 0);
            bytes += space.distinct.toString().size();
        }
    } else {
        std::string text;
        gen::readFileBytes(path, text);
        bytes = text.size();
    }
    const double ms = nowMs() - started;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const double fileMb = static_cast<double>(file.tellg()) / (1024.0 * 1024.0);
    std::printf("%.0f MB  %8.0f ms  %8.1f MB peak  %10llu lines\n", fileMb, ms, peakMb() - startMb,
                static_cast<unsigned long long>(lines));
    return bytes == static_cast<std::size_t>(-1);
}
