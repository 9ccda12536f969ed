#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "generation/AppError.h"
#include "generation/TextCodec.h"
#include "generation/TextFile.h"

namespace gen {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16Mark = "\xFF\xFE";  // little endian, as Windows writes it
constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";

unsigned char byteAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// How many lines of a text start before its end: 1, and one more for each
// line break.
std::uint64_t lineAtEnd(std::string_view text)
{
    std::uint64_t line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n')
            ++line;
        else if (text[i] == '\r') {
            ++line;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
    }
    return line;
}

// Ascii when no byte is above 127; Utf8 when at least nine in ten of the
// sequences of bytes above 127 are well-formed UTF-8 characters (a
// Windows-1251 text of any length makes a few at most, by chance: a capital
// letter before "ё", "«" or "№"); Windows1251 otherwise.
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
    std::uint64_t wellFormed = 0;
    std::uint64_t illFormed = 0;
    while (i < n) {
        if (i >= ask) {
            stop();
            ask = i + StopStretch;
        }
        if (byteAt(text, i) < 0x80) {
            ++i;
            continue;
        }
        const Utf8Character c = decodeUtf8Character(text.substr(i));
        i += c.length;
        if (c.wellFormed) {
            ++wellFormed;
            continue;
        }
        ++illFormed;
        // Decided: not even two-byte characters in all the bytes left would
        // make nine in ten.
        if (wellFormed + (n - i) / 2 < 9 * illFormed)
            return Encoding::Windows1251;
    }
    if (wellFormed + illFormed == 0)
        return Encoding::Ascii;
    return wellFormed >= 9 * illFormed ? Encoding::Utf8 : Encoding::Windows1251;
}

// Writes characters as Windows-1251 bytes over the text being read, composed
// as they go: no character takes more bytes in Windows-1251 than it took in
// the file, so what is written never overtakes what is still to be read. A
// character without a Windows-1251 form, or an ill-formed sequence, becomes
// one "?", which is noted as a stand-in.
class InPlaceWriter {
public:
    InPlaceWriter(std::string& text, DecodedText& out) : data_(text.data()), out_(out) {}

    void put(char32_t c)
    {
        const Composer::Step step = composer_.next(c);
        if (step.joined) {
            data_[written_ - 1] = *windows1251Byte(step.character);
            return;
        }
        if (const std::optional<char> byte = windows1251Byte(step.character))
            data_[written_++] = *byte;
        else
            standIn();
    }
    // An ASCII byte: no composition reaches it, nor joins to it.
    void putAscii(char c)
    {
        composer_.next(static_cast<unsigned char>(c));
        data_[written_++] = c;
    }
    void putIllFormed()
    {
        if (out_.facts.illFormed++ == 0)
            out_.facts.firstIllFormedLine = lineAtEnd(std::string_view(data_, written_));
        composer_.next(ReplacementCharacter);
        standIn();
    }
    std::size_t written() const { return written_; }

private:
    void standIn()
    {
        out_.standIns.push_back(static_cast<std::uint32_t>(written_));
        data_[written_++] = '?';
        ++out_.facts.unmapped;
    }

    char* data_;
    DecodedText& out_;
    Composer composer_;
    std::size_t written_ = 0;
};

// Converts text[from..] from UTF-8 to Windows-1251 in place. An ill-formed
// sequence is the longest start of a well-formed character, or else one
// byte (Unicode's maximal subpart).
void convertUtf8(std::string& text, std::size_t from, DecodedText& out, StopCheck& stop)
{
    InPlaceWriter writer(text, out);
    const std::size_t n = text.size();
    std::size_t in = from;
    std::size_t ask = 0;
    while (in < n) {
        if (in >= ask) {
            stop();
            ask = in + StopStretch;
        }
        if (byteAt(text, in) < 0x80) {
            writer.putAscii(text[in++]);
            continue;
        }
        const Utf8Character c = decodeUtf8Character(std::string_view(text).substr(in));
        in += c.length;
        if (c.wellFormed)
            writer.put(c.character);
        else
            writer.putIllFormed();
    }
    text.resize(writer.written());
}

// Converts UTF-16 after its byte order mark to Windows-1251 in place, up to
// the character 26 that ends the text. A lone surrogate, or an odd last
// byte, is an ill-formed sequence.
void convertUtf16(std::string& text, bool bigEndian, DecodedText& out, StopCheck& stop)
{
    InPlaceWriter writer(text, out);
    const std::size_t n = text.size();
    const auto unit = [&](std::size_t i) -> char32_t {
        const char32_t first = byteAt(text, i);
        const char32_t second = byteAt(text, i + 1);
        return bigEndian ? first << 8 | second : second << 8 | first;
    };
    std::size_t in = Utf16Mark.size();
    std::size_t ask = 0;
    for (;;) {
        if (in >= ask) {
            stop();
            ask = in + StopStretch;
        }
        if (in + 1 >= n) {
            if (in < n)
                writer.putIllFormed();
            break;
        }
        char32_t c = unit(in);
        in += 2;
        if (c >= 0xD800 && c <= 0xDBFF && in + 1 < n && unit(in) >= 0xDC00 && unit(in) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(in) - 0xDC00);
            in += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            writer.putIllFormed();
            continue;
        }
        if (c == static_cast<unsigned char>(TextEnd))
            break;
        writer.put(c);
    }
    text.resize(writer.written());
}

// UTF-16 that lacks its byte order mark holds its NUL bytes all at even or
// all at odd places (the high bytes of Latin letters, digits, blanks and line
// breaks), and many of them.
bool looksLikeUtf16(std::string_view bytes)
{
    std::uint64_t nul[2] = {0, 0};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0')
            ++nul[i % 2];
    const std::uint64_t most = std::max(nul[0], nul[1]);
    return std::min(nul[0], nul[1]) == 0 && most >= 2 && most * 64 >= bytes.size() / 2;
}

bool holdsNul(std::string_view bytes, StopCheck& stop)
{
    for (std::size_t from = 0; from < bytes.size(); from += StopStretch) {
        stop();
        if (bytes.substr(from, StopStretch).find('\0') != std::string_view::npos)
            return true;
    }
    return false;
}

}  // namespace

DecodedText decodeText(std::string bytes, StopCheck stop)
{
    DecodedText out;
    const std::string_view start(bytes.data(), std::min<std::size_t>(bytes.size(), 2));
    if (start == Utf16Mark || start == Utf16BigEndianMark) {
        const bool bigEndian = start == Utf16BigEndianMark;
        out.facts.encoding = bigEndian ? Encoding::Utf16BigEndian : Encoding::Utf16;
        out.facts.byteOrderMark = true;
        convertUtf16(bytes, bigEndian, out, stop);
        if (holdsNul(bytes, stop))
            throw TextRefused(TextRefused::Reason::NulBytes);
    } else {
        if (holdsNul(bytes, stop))
            throw TextRefused(looksLikeUtf16(bytes) ? TextRefused::Reason::Utf16WithoutMark
                                                    : TextRefused::Reason::NulBytes);
        bytes.resize(textOf(bytes, stop).size());
        const bool bom = std::string_view(bytes).starts_with(ByteOrderMark);
        out.facts.byteOrderMark = bom;
        out.facts.encoding = bom ? Encoding::Utf8 : guessEncoding(bytes, stop);
        if (out.facts.encoding == Encoding::Utf8)
            convertUtf8(bytes, bom ? ByteOrderMark.size() : 0, out, stop);
    }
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
    case Encoding::Ascii: return "ASCII";
    case Encoding::Windows1251: return "Windows-1251";
    case Encoding::Utf8: return "UTF-8";
    case Encoding::Utf16: return "UTF-16LE";
    case Encoding::Utf16BigEndian: return "UTF-16BE";
    }
    return "";
}

std::string lineEndsName(const TextFacts& facts)
{
    std::string name;
    for (const auto& [count, kind] :
         {std::pair{facts.crlf, "CR LF"}, std::pair{facts.lf, "LF"}, std::pair{facts.cr, "CR"}}) {
        if (count == 0)
            continue;
        if (!name.empty())
            name += " and ";
        name += kind;
    }
    return name.empty() ? "none" : name;
}

}  // namespace gen
