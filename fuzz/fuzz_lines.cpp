// Checks the line reader against a byte-by-byte reading of the same text, and
// the rule lookup against scanning every line. The first input byte sets the
// length of the candidate that follows it; the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "RuleSet.h"
#include "TextFile.h"

namespace {

std::vector<std::string> readByteByByte(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // bytes have come since the last break
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\x1A')
            break;
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            continue;
        }
        line.push_back(c);
        open = true;
    }
    if (open)
        lines.push_back(line);
    return lines;
}

bool scanLines(const std::vector<std::string>& lines, std::string_view candidate)
{
    for (const std::string& line : lines)
        if (!line.empty() && candidate.find(line) != std::string_view::npos)
            return true;
    return false;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t candidateLength = 0;
    if (!input.empty()) {
        candidateLength = static_cast<unsigned char>(input[0]) % 41;
        input.remove_prefix(1);
    }
    candidateLength = std::min(candidateLength, input.size());
    const std::string candidate(input.substr(0, candidateLength));
    const std::string text(input.substr(candidateLength));

    const std::vector<std::string> expected = readByteByByte(text);
    gen::LineReader reader(text);
    for (const std::string& line : expected) {
        check(!reader.atEnd());
        check(reader.next() == line);
    }
    check(reader.atEnd());
    check(reader.next().empty());

    gen::RuleSet rules;
    rules.build(text);
    check(rules.matches(candidate) == scanLines(expected, candidate));
    return 0;
}
