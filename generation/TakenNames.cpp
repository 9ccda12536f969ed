#include "generation/TakenNames.h"

#include <array>

#include "generation/Case.h"
#include "generation/Run.h"
#include "generation/TextFile.h"

namespace gen {
namespace {

using Folded = std::array<char, MaxNickLength>;

// The text in lower case, in `out`; false when no nick can be that long.
bool fold(std::string_view text, Folded& out)
{
    if (text.size() > out.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(lowerCase(static_cast<unsigned char>(text[i])));
    return true;
}

}  // namespace

TextFacts TakenNames::load(const std::string& path, StopCheck stop)
{
    try {
        const DecodedText file = readTextFile(path, stop);
        names_.reserve(names_.size() + file.facts.lines, stop);
        for (LineReader lines = LineReader::ofText(file.text); !lines.atEnd();) {
            stop.tick();
            const std::string_view line = lines.next();
            // A name holding a character Windows-1251 lacks can never be made.
            if (!file.lossy(line))
                add(line);
        }
        return file.facts;
    } catch (...) {
        rethrowAsIoError(path);
    }
}

void TakenNames::add(std::string_view name)
{
    Folded folded;
    if (!name.empty() && fold(name, folded))
        names_.insert({folded.data(), name.size()});
}

bool TakenNames::contains(std::string_view nick) const
{
    Folded folded;
    return fold(nick, folded) && names_.contains({folded.data(), nick.size()});
}

}  // namespace gen
