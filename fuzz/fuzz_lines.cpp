// Decodes the file as the program does, checks the line reader against a
// byte-by-byte reading of the decoded text, and the rule lookup against
// scanning every line. The first input byte sets the length of the candidate
// that follows it; the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/NaiveLines.h"
#include "generation/RuleSet.h"
#include "generation/TextFile.h"

namespace {

// Whether a rule line that can match (one without a stand-in "?") occurs in
// the candidate.
bool scanLines(const std::vector<std::string>& lines, const std::vector<bool>& lossy, std::string_view candidate)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && !lossy[i] && candidate.find(lines[i]) != std::string_view::npos)
            return true;
    return false;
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

    gen::DecodedText decoded;
    try {
        decoded = gen::decodeText(bytes);
    } catch (const gen::TextRefused&) {
        // Only a file with NUL bytes is refused.
        naive::check(bytes.find('\0') != std::string::npos);
        return 0;
    }
    const std::string& text = decoded.text;
    naive::check(text.size() <= bytes.size());
    // A single-byte file is taken byte for byte, but for the byte order marks
    // it holds inside and the lines its bytes show to be UTF-8.
    const bool asItIs = decoded.facts.innerMarks == 0 && decoded.facts.otherLines == 0;
    if (decoded.facts.encoding == gen::Encoding::Ascii || decoded.facts.encoding == gen::Encoding::Windows1251)
        naive::check(!asItIs || text == gen::textOf(bytes));
    for (const std::uint32_t at : decoded.standIns)
        naive::check(at < text.size() && text[at] == '?');

    const std::vector<std::string> expected = naive::lines(text);
    naive::check(decoded.facts.lines == expected.size());
    std::vector<bool> lossy;
    gen::LineReader reader(text);
    for (const std::string& line : expected) {
        naive::check(!reader.atEnd());
        const std::string_view read = reader.next();
        naive::check(read == line);
        lossy.push_back(decoded.lossy(read));
    }
    naive::check(reader.atEnd());
    naive::check(reader.next().empty());

    gen::RuleSet rules;
    rules.build(text, decoded.standIns);
    naive::check(rules.matches(candidate) == scanLines(expected, lossy, candidate));
    return 0;
}
