#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include <iconv.h>

#include "generation/TextFile.h"

namespace gen {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

unsigned char byteAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// How much of the text's start a well-formed UTF-8 character (no overlong
// forms, no surrogates, nothing above U+10FFFF) takes: `length` bytes when
// one is there, else 0, and `valid` bytes of the longest start of one that
// the text begins with (0 when no character starts with its first byte).
struct Utf8Start {
    std::size_t length = 0;
    std::size_t valid = 0;
};

Utf8Start utf8Start(std::string_view text)
{
    const unsigned char lead = byteAt(text, 0);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the allowed range of the second byte
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return {1, 1};
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else
        return {};
    std::size_t valid = 1;
    if (valid < text.size() && byteAt(text, 1) >= low && byteAt(text, 1) <= high) {
        ++valid;
        while (valid < length && valid < text.size() && (byteAt(text, valid) & 0xC0) == 0x80)
            ++valid;
    }
    return {valid == length ? length : 0, valid};
}

// The length of the well-formed UTF-8 character at the start of text, or 0.
std::size_t utf8Length(std::string_view text) { return utf8Start(text).length; }

// Ascii when no byte is above 127, Utf8 when the whole text is well-formed
// UTF-8, Windows1251 otherwise.
Encoding guessEncoding(std::string_view text, StopCheck& stop)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    std::size_t ask = 0;  // where the next stretch starts
    // Plain ASCII goes eight bytes at a time.
    while (i + 8 <= n) {
        if (i >= ask) {
            stop();
            ask = i + StopStretch;
        }
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word & 0x8080808080808080ull)
            break;
        i += 8;
    }
    bool high = false;
    while (i < n) {
        if (i >= ask) {
            stop();
            ask = i + StopStretch;
        }
        if (byteAt(text, i) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8Length(text.substr(i));
        if (length == 0)
            return Encoding::Windows1251;
        high = true;
        i += length;
    }
    return high ? Encoding::Utf8 : Encoding::Ascii;
}

class Converter {
public:
    Converter() : cd_(::iconv_open("WINDOWS-1251", "UTF-8"))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::bad_alloc();  // the converter is part of the C library
    }
    ~Converter() { ::iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Converts text[from..] from UTF-8 to Windows-1251 in place: no character
// takes more bytes in Windows-1251 than in UTF-8, so what is written never
// overtakes what is still to be read. A character without a Windows-1251
// form, or an ill-formed sequence (the longest start of a well-formed
// character, or else one byte: Unicode's maximal subpart), becomes one "?".
void convertInPlace(std::string& text, std::size_t from, DecodedText& out, StopCheck& stop)
{
    const Converter converter;
    char* const data = text.data();
    const std::size_t n = text.size();
    std::size_t in = from;
    std::size_t written = 0;
    char buffer[16384];
    while (in < n) {
        stop();
        char* inPtr = data + in;
        std::size_t inLeft = n - in;
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = ::iconv(converter.get(), &inPtr, &inLeft, &outPtr, &outLeft);
        const int err = errno;
        const std::size_t produced = static_cast<std::size_t>(outPtr - buffer);
        std::memmove(data + written, buffer, produced);
        written += produced;
        in = static_cast<std::size_t>(inPtr - data);
        if (result != static_cast<std::size_t>(-1) || err == E2BIG)
            continue;
        const Utf8Start start = utf8Start(std::string_view(text).substr(in));
        out.standIns.push_back(static_cast<std::uint32_t>(written));
        data[written++] = '?';
        ++out.facts.unmapped;
        in += start.length != 0 ? start.length : std::max<std::size_t>(start.valid, 1);
        ::iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    text.resize(written);
}

}  // namespace

DecodedText decodeText(std::string bytes, StopCheck stop)
{
    DecodedText out;
    bytes.resize(textOf(bytes, stop).size());
    const bool bom = std::string_view(bytes).starts_with(ByteOrderMark);
    out.facts.byteOrderMark = bom;
    out.facts.encoding = bom ? Encoding::Utf8 : guessEncoding(bytes, stop);
    if (out.facts.encoding == Encoding::Utf8)
        convertInPlace(bytes, bom ? ByteOrderMark.size() : 0, out, stop);
    out.text = std::move(bytes);
    countLineEnds(out.text, out.facts, stop);
    return out;
}

bool DecodedText::lossy(std::string_view line) const
{
    if (standIns.empty())
        return false;
    const auto start = static_cast<std::uint32_t>(line.data() - text.data());
    const auto it = std::lower_bound(standIns.begin(), standIns.end(), start);
    return it != standIns.end() && *it < start + line.size();
}

void countLineEnds(std::string_view text, TextFacts& facts, StopCheck stop)
{
    std::uint64_t crlf = 0;
    std::uint64_t lf = 0;
    std::uint64_t cr = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        stop();
        for (const std::size_t end = std::min(n, i + StopStretch); i < end; ++i) {
            const char c = text[i];
            if (static_cast<unsigned char>(c) > '\r')
                continue;
            if (c == '\n')
                ++lf;
            else if (c == '\r') {
                if (i + 1 < n && text[i + 1] == '\n') {
                    ++crlf;
                    ++i;
                } else
                    ++cr;
            }
        }
    }
    facts.crlf = crlf;
    facts.lf = lf;
    facts.cr = cr;
    const bool openLast = n > 0 && text.back() != '\r' && text.back() != '\n';
    facts.lines = crlf + lf + cr + (openLast ? 1 : 0);
}

std::string_view encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Ascii:
        return "ASCII";
    case Encoding::Windows1251:
        return "Windows-1251";
    case Encoding::Utf8:
        return "UTF-8";
    }
    return "";
}

std::string lineEndsName(const TextFacts& facts)
{
    std::string name;
    for (const auto& [count, kind] : {std::pair{facts.crlf, "CR LF"}, std::pair{facts.lf, "LF"},
                                      std::pair{facts.cr, "CR"}}) {
        if (count == 0)
            continue;
        if (!name.empty())
            name += " and ";
        name += kind;
    }
    return name.empty() ? "none" : name;
}

}  // namespace gen
