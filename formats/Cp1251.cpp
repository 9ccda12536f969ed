#include "formats/Cp1251.h"

#include <array>
#include <cstdio>
#include <unordered_map>

#include <iconv.h>

namespace formats {
namespace {

constexpr char32_t Replacement = 0xFFFD;

// Both directions of the byte table, built once from the C library's
// converter.
struct Tables {
    std::array<char32_t, 256> unicode{};
    std::array<std::array<char, 4>, 256> utf8{};  // the UTF-8 bytes, then their count
    std::unordered_map<char32_t, char> byte;

    Tables()
    {
        const iconv_t cd = ::iconv_open("UTF-32LE", "WINDOWS-1251");
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            unsigned char out[4] = {};
            char* inPtr = &in;
            auto* outPtr = reinterpret_cast<char*>(out);
            std::size_t inLeft = 1;
            std::size_t outLeft = sizeof out;
            char32_t c = Replacement;
            if (cd != reinterpret_cast<iconv_t>(-1)
                && ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)
                && outLeft == 0)
                c = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
            else if (b < 0x80)
                c = static_cast<char32_t>(b);  // no converter: ASCII at least
            unicode[b] = c;
            std::string text;
            appendUtf8(text, c);
            for (std::size_t i = 0; i < text.size(); ++i)
                utf8[b][i] = text[i];
            utf8[b][3] = static_cast<char>(text.size());
            if (c != Replacement)
                byte.emplace(c, static_cast<char>(b));
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            ::iconv_close(cd);
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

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
    {0x37E, 0x3B}, {0x387, 0xB7}, {0x1FEF, 0x60}, {0x212A, 0x4B},
};

}  // namespace

char32_t unicodeOf(unsigned char byte) { return tables().unicode[byte]; }

std::optional<char> cp1251Byte(char32_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    const auto& map = tables().byte;
    const auto it = map.find(c);
    if (it == map.end())
        return std::nullopt;
    return it->second;
}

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

void appendUtf8(std::string& out, std::string_view bytes)
{
    const auto& utf8 = tables().utf8;
    const std::size_t start = out.size();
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
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = at(i);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        char32_t c = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        // The longest well-formed start is one ill-formed sequence.
        std::size_t taken = 1;
        bool whole = length > 0;
        for (std::size_t k = 1; whole && k < length; ++k) {
            const bool inRange = i + k < text.size()
                && (k == 1 ? at(i + k) >= low && at(i + k) <= high : (at(i + k) & 0xC0) == 0x80);
            if (!inRange) {
                whole = false;
                break;
            }
            c = c << 6 | (at(i + k) & 0x3F);
            taken = k + 1;
        }
        out.push_back(whole ? c : Replacement);
        i += taken;
    }
    return out;
}

std::vector<char32_t> composed(std::vector<char32_t> text)
{
    std::size_t o = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        for (const auto& [from, to] : Singletons)
            if (c == from)
                c = to;
        if (o > 0) {
            bool joined = false;
            for (const Composition& k : Compositions)
                if (text[o - 1] == k.base && c == k.mark) {
                    text[o - 1] = k.letter;
                    joined = true;
                    break;
                }
            if (joined)
                continue;
        }
        text[o++] = c;
    }
    text.resize(o);
    return text;
}

std::string fromUtf8(std::string_view text)
{
    std::string out;
    for (const char32_t c : composed(decodeUtf8(text)))
        out += cp1251Byte(c).value_or('?');
    return out;
}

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
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace formats
