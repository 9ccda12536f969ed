// Drives a whole run of the command-line tool from fuzzed bytes: its options
// and pattern, a rule file and a pieces file (which may also serve as the
// examples of --like). The input is three parts split
// at NUL bytes: the arguments (one per line; "@R" and "@P" stand for the two
// files' paths), the rule file's bytes and the pieces file's bytes. A run
// makes at most a few nicks, into memory, and what must hold is checked.

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "cli/CliHost.h"
#include "cli/Options.h"
#include "formats/Pattern.h"
#include "fuzz/NaiveLines.h"
#include "generation/Alphabets.h"
#include "generation/AppError.h"
#include "generation/Case.h"
#include "generation/Random.h"
#include "generation/Run.h"
#include "generation/TextFile.h"
#include "generation/like/LikeRun.h"

namespace {

using naive::check;

std::string folder;

class MemoryOutput final : public cli::NickOutput {
public:
    void add(std::string_view nick) override { nicks.emplace_back(nick); }
    void finish() override {}
    std::vector<std::string> nicks;
};

std::string_view part(std::string_view& input)
{
    const std::size_t end = std::min(input.find('\0'), input.size());
    const std::string_view head = input.substr(0, end);
    input.remove_prefix(std::min(end + 1, input.size()));
    return head;
}

void writeFile(const std::string& path, std::string_view bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    check(f != nullptr);
    check(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    check(std::fclose(f) == 0);
}

// Each character stands where the pattern lets it: in a class its position
// ticks, or in any class when the position ticks random.
bool fitsPattern(std::string_view nick, const std::vector<std::uint8_t>& pattern)
{
    if (nick.size() != pattern.size())
        return false;
    for (std::size_t p = 0; p < nick.size(); ++p) {
        const bool random = (pattern[p] >> (gen::RandomRow - 1)) & 1u;
        bool found = false;
        for (std::size_t row = 0; row < gen::Alphabets.size(); ++row)
            if ((random || ((pattern[p] >> row) & 1u)) && gen::Alphabets[row].find(nick[p]) != std::string_view::npos)
                found = true;
        if (!found)
            return false;
    }
    return true;
}

// The nick is k lines of the file one after another, cut to the longest
// length a nick may have.
bool madeOfLines(std::string_view nick, const std::vector<std::string>& lines, int k)
{
    const std::size_t max = gen::MaxNickLength;
    if (nick.size() > max)
        return false;
    // reach[i]: bit j set when j lines make up the nick's first i bytes.
    std::array<std::bitset<17>, gen::MaxNickLength + 1> reach{};
    reach[0][0] = true;
    const bool emptyLine = std::find(lines.begin(), lines.end(), std::string()) != lines.end();
    for (std::size_t i = 0; i <= nick.size(); ++i) {
        if (reach[i].none())
            continue;
        for (int j = 0; emptyLine && j < k; ++j)
            reach[i] |= reach[i] << 1;
        for (const std::string& line : lines) {
            if (line.empty())
                continue;
            const std::size_t room = max - i;
            const std::string_view taken = std::string_view(line).substr(0, room);
            if (i + taken.size() > nick.size() || nick.compare(i, taken.size(), taken) != 0)
                continue;
            reach[i + taken.size()] |= reach[i] << 1;
        }
    }
    // Once the nick is full, further lines add nothing.
    for (int j = nick.size() == max ? 1 : k; j <= k; ++j)
        if (reach[nick.size()][j])
            return true;
    return false;
}

// The text of a file's bytes, or none for a file the reader refuses (the run
// refuses it too, and its lines forbid nothing).
std::string decodedOrNothing(std::string_view bytes)
{
    try {
        return gen::decodeText(std::string(bytes)).text;
    } catch (const gen::TextRefused&) {
        return {};
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    char name[] = "/tmp/fuzz_run.XXXXXX";
    check(::mkdtemp(name) != nullptr);
    folder = name;
    std::atexit([] {
        std::remove((folder + "/rules.txt").c_str());
        std::remove((folder + "/pieces.txt").c_str());
        ::rmdir(folder.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view argumentText = part(input);
    const std::string_view ruleBytes = part(input);
    const std::string_view pieceBytes = input;
    const std::string rulePath = folder + "/rules.txt";
    const std::string piecePath = folder + "/pieces.txt";
    writeFile(rulePath, ruleBytes);
    writeFile(piecePath, pieceBytes);

    std::vector<std::string> arguments = {"klichkoplet-cli"};
    for (std::string_view rest = argumentText; !argumentText.empty();) {
        const std::size_t end = rest.find('\n');
        const std::string_view a = rest.substr(0, end);
        arguments.emplace_back(a == "@R" ? std::string_view(rulePath) : a == "@P" ? std::string_view(piecePath) : a);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    const cli::ParsedArguments parsed = cli::parseArguments(arguments);
    if (parsed.action == cli::ParsedArguments::Action::UsageError)
        check(!parsed.error.empty());
    if (parsed.action != cli::ParsedArguments::Action::Run)
        return 0;

    const cli::Options& options = parsed.options;
    MemoryOutput output;
    // The run's own settings, without the shape and the checks on whole
    // nicks, which the checks below do not model.
    gen::RunSettings settings = options;
    settings.count = std::min<std::int64_t>(options.count, 4);
    settings.fixed.clear();
    settings.capitalize = false;
    settings.separator.clear();
    settings.checks = {};
    if (options.mode == gen::Mode::Letters)
        check(options.pattern.size() >= 1 && options.pattern.size() <= gen::FieldPositions);
    cli::CliHost host(settings);
    host.setOutput(output);
    // Rule files other than the two are missing, or at least not ours to
    // check against: leaving their lines out only makes the check weaker.
    std::vector<std::string> ruleLines;
    for (const std::string& path : options.rulePaths) {
        host.rules().add(path);
        for (const auto& [known, bytes] : {std::pair(rulePath, ruleBytes), std::pair(piecePath, pieceBytes)})
            if (path == known)
                for (std::string& line : naive::lines(decodedOrNothing(bytes)))
                    // A line with a stand-in for a character Windows-1251 lacks
                    // matches nothing; leaving out every "?" line is simpler.
                    if (line.find('?') == std::string::npos)
                        ruleLines.push_back(options.rulesIgnoreCase ? gen::foldCase(line) : std::move(line));
    }
    std::vector<std::string> pieceLines;
    // In the style of examples: the model built as the tool builds it, from
    // the two files only, and the bytes its nicks may hold.
    const gen::LikeRun& like = host.like();
    std::bitset<256> exampleBytes;
    try {
        if (options.mode == gen::Mode::Like) {
            gen::LikeExamples examples;
            for (const std::string& path : options.like.paths) {
                if (path != piecePath && path != rulePath)
                    return 0;
                examples.addFile(path);
            }
            if (examples.count() < 2)
                return 0;
            if (gen::prepareLikeRun(examples, options, host.like()).refused)
                return 0;
            for (std::size_t i = 0; i < examples.count(); ++i)
                for (const char c : examples[i])
                    exampleBytes.set(static_cast<unsigned char>(c));
        }
        if (options.mode == gen::Mode::Pieces) {
            if (options.piecesPath != piecePath)
                return 0;
            if (host.pieces().load(piecePath) == gen::PiecesFile::LoadResult::TooFewLines)
                return 0;
            pieceLines = naive::lines(gen::decodeText(std::string(pieceBytes)).text);
            check(host.pieces().count() == pieceLines.size());
            std::sort(pieceLines.begin(), pieceLines.end());
            pieceLines.erase(std::unique(pieceLines.begin(), pieceLines.end()), pieceLines.end());
        }
        gen::Lcg random;
        gen::FixedClock clock(static_cast<std::uint32_t>(size));
        gen::RunStats stats;
        gen::generate(host, random, clock, stats);
        // The tool says its own words about the attempt limit.
        if (stats.outcome != gen::RunOutcome::Completed && stats.outcome != gen::RunOutcome::AttemptLimit)
            check(!host.messages().empty());
    } catch (const gen::AppError& e) {
        check(std::string_view(e.what()).size() > 0);
    }

    for (const std::string& nick : output.nicks) {
        check(!naive::containsAny(options.rulesIgnoreCase ? gen::foldCase(nick) : nick, ruleLines));
        if (options.mode == gen::Mode::Letters) {
            check(fitsPattern(nick, options.pattern));
        } else if (options.mode == gen::Mode::Like) {
            check(static_cast<int>(nick.size()) >= like.minLength && static_cast<int>(nick.size()) <= like.maxLength);
            check(like.allowExamples || !like.examples.contains(nick));
            for (const char c : nick)
                check(exampleBytes.test(static_cast<unsigned char>(c)));
        } else {
            check(madeOfLines(nick, pieceLines, options.perNick));
        }
    }
    return 0;
}
