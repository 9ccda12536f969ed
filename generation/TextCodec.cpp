/*
 * Converts between Windows-1251 bytes, Unicode characters and UTF-8, and joins letters with the
 * combining marks that follow them. One table gives the characters of the upper 128 bytes, and a
 * sorted inverse of it, built at compile time, serves the way back. The conversions keep no state;
 * only the composer remembers something between calls, the last character it gave, so it has to be
 * fed the characters of a text in order.
 */
#include "generation/TextCodec.h"

#include <algorithm>
#include <array>
#include <utility>

namespace gen {
namespace {

// Marks the one slot of UpperHalf, byte 0x98, that has no character.
constexpr char32_t R = ReplacementCharacter;

// The characters of the bytes from 0x80 on.
constexpr std::array<char32_t, 128> UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, R,      0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The Russian alphabet А..я takes the bytes C0..FF in order.
constexpr char32_t FirstLetter = 0x0410;
constexpr char32_t LastLetter = 0x044F;
constexpr unsigned char FirstLetterByte = 0xC0;

// An entry of the inverse table, which is searched by character.
struct ByteOf {
    char32_t character;
    unsigned char byte;
};

// The upper half the other way, sorted by character, made once by the
// compiler.
constexpr std::array<ByteOf, 127> Bytes = [] {
    // The size is 127 because the slot holding R is left out; this also makes the replacement
    // character itself unconvertible.
    std::array<ByteOf, 127> bytes{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < UpperHalf.size(); ++i)
        if (UpperHalf[i] != R)
            bytes[n++] = {UpperHalf[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(bytes.begin(), bytes.end(), [](ByteOf a, ByteOf b) { return a.character < b.character; });
    return bytes;
}();

// A base followed by the mark becomes the single letter: U+0438 and U+0306 give U+0439.
struct Composition {
    char32_t base;
    char32_t mark;
    char32_t letter;
};

// The letters of Windows-1251 made of a letter and a combining mark.
constexpr Composition Compositions[] = {
    {0x415, 0x308, 0x401}, {0x413, 0x301, 0x403}, {0x406, 0x308, 0x407}, {0x41A, 0x301, 0x40C},
    {0x423, 0x306, 0x40E}, {0x418, 0x306, 0x419}, {0x438, 0x306, 0x439}, {0x435, 0x308, 0x451},
    {0x433, 0x301, 0x453}, {0x456, 0x308, 0x457}, {0x43A, 0x301, 0x45C}, {0x443, 0x306, 0x45E},
};

// Characters that composition replaces by one that Windows-1251 has.
constexpr std::pair<char32_t, char32_t> Singletons[] = {
    {0x37E, 0x3B},
    {0x387, 0xB7},
    {0x1FEF, 0x60},
    {0x212A, 0x4B},
};

// A plain char may be signed, so without the cast bytes from 0x80 on could compare as negative
// numbers.
unsigned char byteAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

}  // namespace

char32_t unicodeOf(unsigned char byte) { return byte < 0x80 ? byte : UpperHalf[byte - 0x80]; }

// Letters in the alphabet's range are computed: U+0416 is 6 past the first, so its byte is 0xC6.
// Others are searched for: U+0401 lies outside that range and is found as 0xA8. The result is
// empty when Windows-1251 lacks the character.
std::optional<char> windows1251Byte(char32_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    if (c >= FirstLetter && c <= LastLetter)
        return static_cast<char>(FirstLetterByte + (c - FirstLetter));
    const auto it = std::lower_bound(Bytes.begin(), Bytes.end(), c,
                                     [](ByteOf entry, char32_t wanted) { return entry.character < wanted; });
    if (it == Bytes.end() || it->character != c)
        return std::nullopt;
    return static_cast<char>(it->byte);
}

// Decodes the character at the start of the text, which must not be empty. The lead byte fixes the
// length and the first bits, and each following byte adds six more: D0 96 starts with 0x10 and
// ends as U+0416.
Utf8Character decodeUtf8Character(std::string_view text)
{
    const unsigned char lead = byteAt(text, 0);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length = 0;
    char32_t c = 0;
    unsigned char low = 0x80;  // the allowed range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        else if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else
        return {};
    std::size_t taken = 1;
    while (taken < length && taken < text.size()) {
        const unsigned char b = byteAt(text, taken);
        // Only the second byte has a narrowed range, since it holds the bits that tell overlong
        // forms, surrogates and too large values apart.
        const bool inRange = taken == 1 ? b >= low && b <= high : (b & 0xC0) == 0x80;
        if (!inRange)
            break;
        c = c << 6 | (b & 0x3F);
        ++taken;
    }
    // A broken or cut sequence reports the bytes that did fit, so decoding can go on at the one
    // that did not: E2 82 41 takes two bytes and leaves 41 to be read as a character.
    if (taken < length)
        return {R, taken, false};
    return {c, length, true};
}

// The size of c picks one to four bytes, the lead taking the top bits and each later byte six:
// U+0416 is written as D0 96.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A true flag means that the letter replaces the character given by the call before: U+0438 comes
// back as it is, then U+0306 gives U+0439 with true.
Composer::Step Composer::next(char32_t c)
{
    // Both tables matter only from U+0300 on, so lower characters skip them. The range is tested
    // again below because a replacement may have changed c.
    if (c >= 0x300) {
        for (const auto& [from, to] : Singletons)
            if (c == from)
                c = to;
    }
    if (c >= 0x300 && c <= 0x36F) {
        for (const Composition& k : Compositions)
            if (k.base == previous_ && k.mark == c) {
                // A further mark is compared with the composed letter, which is no base in the
                // table, so it is passed on unchanged.
                previous_ = k.letter;
                return {k.letter, true};
            }
    }
    // A mark that joins nothing is remembered too, so it keeps a later mark from reaching the
    // letter before it: U+0438, U+0301, U+0306 stay three characters.
    previous_ = c;
    return {c, false};
}

}  // namespace gen
