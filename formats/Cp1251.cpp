/*
 * Converts between Windows-1251, one byte a character, and UTF-8 or code points. Single characters
 * are handed to the codec in gen, while whole strings going to UTF-8 use a table built from it
 * once. Text coming in is decoded, then composed, and only then looked up in Windows-1251, so that
 * a letter written as a base and a combining mark can find its single byte.
 */
#include "formats/Cp1251.h"

#include <array>
#include <cstdio>

#include "generation/TextCodec.h"

namespace formats {
namespace {

// The UTF-8 form of each byte, then its length: a nick is written a byte at a
// time.
struct Utf8Table {
    // Windows-1251 characters need at most three bytes in UTF-8, which leaves the fourth place for
    // the length.
    std::array<std::array<char, 4>, 256> utf8{};

    Utf8Table()
    {
        for (int b = 0; b < 256; ++b) {
            std::string text;
            gen::appendUtf8(text, gen::unicodeOf(static_cast<unsigned char>(b)));
            for (std::size_t i = 0; i < text.size(); ++i)
                utf8[b][i] = text[i];
            utf8[b][3] = static_cast<char>(text.size());
        }
    }
};

const Utf8Table& table()
{
    // Built at the first call and shared by later ones.
    static const Utf8Table t;
    return t;
}

}  // namespace

char32_t unicodeOf(unsigned char byte) { return gen::unicodeOf(byte); }

std::optional<char> cp1251Byte(char32_t c) { return gen::windows1251Byte(c); }

void appendUtf8(std::string& out, char32_t c) { gen::appendUtf8(out, c); }

void appendUtf8(std::string& out, std::string_view bytes)
{
    const auto& utf8 = table().utf8;
    const std::size_t start = out.size();
    // Grows to the worst case of three bytes each, then cuts to what was written: "Да!" takes 9
    // and keeps 5. bytes must not point into out, as the resize may move it.
    out.resize(start + bytes.size() * 3);
    char* o = out.data() + start;
    for (const char b : bytes) {
        const auto& seq = utf8[static_cast<unsigned char>(b)];
        if (static_cast<unsigned char>(b) < 0x80) {
            *o++ = b;
            continue;
        }
        const int n = seq[3];
        for (int i = 0; i < n; ++i)
            *o++ = seq[static_cast<std::size_t>(i)];
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

std::string toUtf8(std::string_view bytes)
{
    std::string out;
    appendUtf8(out, bytes);
    return out;
}

std::vector<char32_t> decodeUtf8(std::string_view text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    while (!text.empty()) {
        const gen::Utf8Character c = gen::decodeUtf8Character(text);
        out.push_back(c.character);
        text.remove_prefix(c.length);
    }
    return out;
}

// Works in place: o never passes i, so no character is overwritten before it is read. A joined
// step replaces the last character kept instead of adding one.
std::vector<char32_t> composed(std::vector<char32_t> text)
{
    gen::Composer composer;
    std::size_t o = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const gen::Composer::Step step = composer.next(text[i]);
        if (step.joined)
            text[o - 1] = step.character;
        else
            text[o++] = step.character;
    }
    text.resize(o);
    return text;
}

// Cannot fail: a character without a Windows-1251 form becomes a question mark. nickText refuses
// such a text instead.
std::string fromUtf8(std::string_view text)
{
    std::string out;
    for (const char32_t c : composed(decodeUtf8(text)))
        out += cp1251Byte(c).value_or('?');
    return out;
}

// Stops at the first character it cannot take and names it in error; on success error is reset, so
// an old one does not linger.
std::optional<std::string> nickText(std::string_view text, TextError& error)
{
    std::string bytes;
    for (const char32_t c : composed(decodeUtf8(text))) {
        // A control character would break the line a nick is written on.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            error = {TextError::Kind::Control, c};
            return std::nullopt;
        }
        const std::optional<char> byte = cp1251Byte(c);
        if (!byte) {
            error = {TextError::Kind::NoWindows1251Form, c};
            return std::nullopt;
        }
        bytes += *byte;
    }
    error = {};
    return bytes;
}

std::string codePoint(char32_t c)
{
    // Pads to four digits and grows beyond them: U+0009, U+1F600. Eight digits, the most there can
    // be, still fit.
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace formats
