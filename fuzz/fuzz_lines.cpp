// Decodes the file as the program does, checks the line reader against a
// byte-by-byte reading of the decoded text, and the rule lookup against
// scanning every line. The first input byte sets the length of the candidate
// that follows it; the rest is the file.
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
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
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

bool scanLines(const std::vector<std::string>& lines, const std::vector<bool>& lossy,
               std::string_view candidate)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && !lossy[i] && candidate.find(lines[i]) != std::string_view::npos)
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
    const std::string bytes(input.substr(candidateLength));

    const gen::DecodedText decoded = gen::decodeText(bytes);
    const std::string& text = decoded.text;
    check(text.size() <= bytes.size());
    if (decoded.facts.encoding != gen::Encoding::Utf8)
        check(text == gen::textOf(bytes));
    for (const std::uint32_t at : decoded.standIns)
        check(at < text.size() && text[at] == '?');

    const std::vector<std::string> expected = readByteByByte(text);
    check(decoded.facts.lines == expected.size());
    std::vector<bool> lossy;
    gen::LineReader reader(text);
    for (const std::string& line : expected) {
        check(!reader.atEnd());
        const std::string_view read = reader.next();
        check(read == line);
        lossy.push_back(decoded.lossy(read));
    }
    check(reader.atEnd());
    check(reader.next().empty());

    gen::RuleSet rules;
    rules.build(text, decoded.standIns);
    check(rules.matches(candidate) == scanLines(expected, lossy, candidate));
    return 0;
}
