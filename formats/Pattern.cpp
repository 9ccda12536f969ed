/*
 * Converts letter patterns between their text, a vector of row masks and the ticks of a letter
 * field, and words the errors of reading. parsePattern hands the text to read, which walks it once
 * by characters, fills the masks and the fixed bytes side by side, and stops at the first error.
 * The two patternText functions go the other way, the one for fixed text calling the other for
 * each class position. A failed read carries its details in PatternError, from which message later
 * builds a sentence in the language asked for.
 */
#include "formats/Pattern.h"

#include <algorithm>

#include "formats/Substitute.h"
#include "generation/SettingsHost.h"

namespace formats {
namespace {

using Kind = PatternError::Kind;

PatternError failure(Kind kind, std::size_t at)
{
    PatternError error;
    error.kind = kind;
    error.at = at;
    return error;
}

// The texts of each error, English and Russian.
struct Texts {
    const char* english;
    const char* russian;
};

// The pointer returned leads to a string literal, so it outlives a Texts built just for the call.
const char* pick(const Texts& texts, Language language)
{
    return language == Language::Russian ? texts.russian : texts.english;
}

constexpr Texts Where = {" at character %1 of the pattern", " (символ %1 шаблона)"};

// The placeholders differ by kind: %1 is the character's place, the unknown letter or the count of
// positions. BadText starts with a space because it is appended to the sentence of
// textErrorMessage.
Texts textsOf(Kind kind)
{
    switch (kind) {
    case Kind::BracketInGroup: return {"'[' inside a group", "«[» внутри группы"};
    case Kind::CloseWithoutOpen: return {"']' without '['", "«]» без «[»"};
    case Kind::EmptyGroup: return {"empty group", "пустая группа"};
    case Kind::BraceInGroup: return {"'{' inside a group", "«{» внутри группы"};
    case Kind::BraceNeverClosed:
        return {"'{' at character %1 of the pattern is never closed", "скобка «{» (символ %1 шаблона) не закрыта"};
    case Kind::BracketNeverClosed:
        return {"'[' at character %1 of the pattern is never closed", "скобка «[» (символ %1 шаблона) не закрыта"};
    case Kind::BadText: return {" in the text at character %1 of the pattern", " в тексте с символа %1 шаблона"};
    case Kind::UnknownLetter: return {"unknown class letter '%1'", "неизвестная буква класса «%1»"};
    case Kind::PositionCount:
        return {"the pattern has %1 positions; it needs 1 to %2", "позиций в шаблоне: %1, а нужно от 1 до %2"};
    case Kind::None: break;
    }
    return {"", ""};
}

}  // namespace

// Compares whole code points, so a Cyrillic "с" is not the Latin class letter "c" and gives 0.
int rowOfLetter(char32_t letter)
{
    for (int r = 0; r < gen::FieldRows; ++r)
        if (letter == static_cast<char32_t>(ClassLetters[r]))
            return r + 1;
    return 0;
}

std::string textErrorMessage(const TextError& error, Language language)
{
    const std::string code = codePoint(error.character);
    // A control character is named by its code alone, so that the message does not carry the
    // character itself.
    if (error.kind == TextError::Kind::Control)
        return substitute(
            pick({"the control character %1 cannot stand in a nick", "управляющий символ %1 не может стоять в нике"},
                 language),
            {code});
    std::string character;
    appendUtf8(character, error.character);
    return substitute(
        pick({"the character '%1' (%2) has no Windows-1251 form", "у символа «%1» (%2) нет формы в Windows-1251"},
             language),
        {character, code});
}

std::string PatternError::message(Language language) const
{
    const std::string place = std::to_string(at);
    const std::string what = pick(textsOf(kind), language);
    switch (kind) {
    case Kind::BracketInGroup:
    case Kind::CloseWithoutOpen:
    case Kind::EmptyGroup:
    case Kind::BraceInGroup: return what + substitute(pick(Where, language), {place});
    case Kind::BraceNeverClosed:
    case Kind::BracketNeverClosed: return substitute(what, {place});
    case Kind::BadText: return textErrorMessage(text, language) + substitute(what, {place});
    case Kind::UnknownLetter:
        // The letter and the place are both %1 of their own texts, so each text is filled
        // separately before they are joined.
        return substitute(what, {letter}) + substitute(pick(Where, language), {place})
            + pick({" (use c v C V d p r, a [group] or {text})", " (допустимы c v C V d p r, [группа] или {текст})"},
                   language);
    case Kind::PositionCount: return substitute(what, {std::to_string(positions), std::to_string(gen::FieldPositions)});
    case Kind::None: break;
    }
    return {};
}

bool Pattern::hasFixedText() const
{
    return std::any_of(fixed.begin(), fixed.end(), [](const auto& f) { return f.has_value(); });
}

namespace {

Pattern read(std::string_view utf8)
{
    // Decoding first makes i count characters, not bytes, so the places in the errors are right
    // for Cyrillic text too.
    const std::vector<char32_t> text = decodeUtf8(utf8);
    Pattern result;
    std::uint8_t group = 0;
    // Also tells whether a group is open; kept as a place so that an unclosed group can be
    // reported where it began.
    std::optional<std::size_t> groupStart;  // where the open '[' stands
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'[') {
            if (groupStart) {
                result.error = failure(Kind::BracketInGroup, i + 1);
                return result;
            }
            groupStart = i;
            group = 0;
        } else if (c == U']') {
            // An open group with an empty mask has had no letter yet, as in "[]"; without an open
            // group the bracket itself is the stray one.
            if (!groupStart || group == 0) {
                result.error = failure(groupStart ? Kind::EmptyGroup : Kind::CloseWithoutOpen, i + 1);
                return result;
            }
            // positions and fixed grow together, here and below, so that one index serves both; a
            // class position has an empty entry in fixed.
            result.positions.push_back(group);
            result.fixed.emplace_back();
            groupStart.reset();
        } else if (c == U'{') {
            if (groupStart) {
                result.error = failure(Kind::BraceInGroup, i + 1);
                return result;
            }
            // The text ends at the first '}' after its first character, so
            // "{}}" is a closing brace itself.
            const auto close =
                std::find(text.begin() + static_cast<std::ptrdiff_t>(std::min(i + 2, text.size())), text.end(), U'}');
            // Since the search skips one character, "{}" alone counts as never closed, while
            // "{}c}" is the text "}c".
            if (close == text.end()) {
                result.error = failure(Kind::BraceNeverClosed, i + 1);
                return result;
            }
            const auto end = static_cast<std::size_t>(close - text.begin());
            std::string inner;
            for (std::size_t k = i + 1; k < end; ++k)
                appendUtf8(inner, text[k]);
            TextError error;
            const std::optional<std::string> bytes = nickText(inner, error);
            if (!bytes) {
                result.error = failure(Kind::BadText, i + 1);
                result.error.text = error;
                return result;
            }
            // Counts bytes after composition, so "и" with a combining breve takes one position,
            // not two. The zero mask marks the position as fixed.
            for (const char byte : *bytes) {
                result.positions.push_back(0);
                result.fixed.emplace_back(byte);
            }
            // Lands on the closing brace, which the loop's own step then passes.
            i = end;
        } else if (const int row = rowOfLetter(c); row != 0) {
            // Row 5, "d", gives 16. In a group the bits are merged, so "[cd]" is 1 | 16 = 17 and a
            // repeated letter changes nothing.
            const auto bit = static_cast<std::uint8_t>(1u << (row - 1));
            if (groupStart) {
                group |= bit;
            } else {
                result.positions.push_back(bit);
                result.fixed.emplace_back();
            }
        } else {
            result.error = failure(Kind::UnknownLetter, i + 1);
            appendUtf8(result.error.letter, c);
            return result;
        }
    }
    if (groupStart) {
        result.error = failure(Kind::BracketNeverClosed, *groupStart + 1);
        return result;
    }
    const std::size_t n = result.positions.size();
    if (n < 1 || n > static_cast<std::size_t>(gen::FieldPositions)) {
        // The count concerns the whole pattern, so no character is named; the number found goes
        // into the error because parsePattern clears the vectors.
        result.error = failure(Kind::PositionCount, 0);
        result.error.positions = n;
    }
    return result;
}

}  // namespace

Pattern parsePattern(std::string_view utf8)
{
    Pattern pattern = read(utf8);
    if (!pattern.ok()) {
        // read leaves what it gathered before the error; clearing it keeps a caller from using
        // half a pattern.
        pattern.positions.clear();
        pattern.fixed.clear();
    }
    return pattern;
}

std::string patternText(const std::vector<std::uint8_t>& positions)
{
    std::string text;
    for (const std::uint8_t rows : positions) {
        std::string letters;
        // Goes by rows, not by the order typed: "[dc]" is read as 17 and written as "[cd]".
        for (int r = 1; r <= gen::FieldRows; ++r)
            if ((rows >> (r - 1)) & 1u)
                letters += ClassLetters[r - 1];
        text += letters.size() == 1 ? letters : '[' + letters + ']';
    }
    return text;
}

std::string patternText(const std::vector<std::uint8_t>& positions, const std::vector<std::optional<char>>& fixed)
{
    std::string text;
    bool inText = false;
    for (std::size_t p = 0; p < positions.size(); ++p) {
        // A position beyond the end of fixed is treated as a class position.
        const std::optional<char> byte = p < fixed.size() ? fixed[p] : std::nullopt;
        if (!byte) {
            if (inText)
                text += '}';
            inText = false;
            text += patternText({positions[p]});
            continue;
        }
        // For the bytes "a}b" the text grows as "{a", then "{a}{}", then "{a}{}b}": the brace
        // closes the first run and stands first in the next, where parsePattern takes it as text.
        if (inText && *byte == '}')
            text += '}';  // the brace could only end the text here
        if (!inText || *byte == '}')
            text += '{';
        inText = true;
        appendUtf8(text, unicodeOf(static_cast<unsigned char>(*byte)));
    }
    // A run that reaches the last position has no class position after it to close its brace.
    if (inText)
        text += '}';
    return text;
}

// Rows and places count from 1, bits and entries from 0: ticks in rows 1 and 5 of place 2 make
// entry 1 equal 17. A place without ticks stays 0.
std::vector<std::uint8_t> fieldPositions(const gen::LetterField& field)
{
    std::vector<std::uint8_t> positions(static_cast<std::size_t>(field.placeWidth()), 0);
    for (int p = 1; p <= field.placeWidth(); ++p)
        for (int r = 1; r <= gen::FieldRows; ++r)
            if (field.ticked(r, p))
                positions[static_cast<std::size_t>(p - 1)] |= static_cast<std::uint8_t>(1u << (r - 1));
    return positions;
}

void applyPattern(const std::vector<std::uint8_t>& positions, gen::LetterField& field)
{
    // The qualifier is needed: without it the name would find this function too.
    gen::applyPattern(positions, field);
}

}  // namespace formats
