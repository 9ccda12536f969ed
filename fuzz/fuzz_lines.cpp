// Checks the line reader against a byte-by-byte reading of the same text, and
// the rule lookup against scanning every line. The first input byte sets the
// length of the candidate that follows it; the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "NaiveLines.h"
#include "RuleSet.h"
#include "TextFile.h"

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

    const std::vector<std::string> expected = naive::lines(text);
    gen::LineReader reader(text);
    for (const std::string& line : expected) {
        naive::check(!reader.atEnd());
        naive::check(reader.next() == line);
    }
    naive::check(reader.atEnd());
    naive::check(reader.next().empty());

    gen::RuleSet rules;
    rules.build(text);
    naive::check(rules.matches(candidate) == naive::containsAny(candidate, expected));
    return 0;
}
