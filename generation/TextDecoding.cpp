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
constexpr char32_t ByteOrderMarkCharacter = 0xFEFF;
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

// Which way the lines of an 8-bit text lean. Each sequence of bytes above
// 127 that is well-formed UTF-8 (the byte order mark among them) counts one
// for UTF-8, each ill-formed one one against. The two errors are about as
// rare: a Windows-1251 text makes a well-formed sequence by chance about once
// in a thousand (a capital letter before "ё", "«" or "№"), and a UTF-8 text
// has a stray byte about as seldom, so each sequence weighs the same and the
// sum is the log-likelihood ratio of the two readings in units of ln 999.
// Six well-formed Cyrillic letters against one stray byte are odds of 10^15
// for UTF-8, whatever the length of the text.
struct Leaning {
    std::int64_t total = 0;        // the whole text's
    std::uint64_t towardUtf8 = 0;  // lines decided for UTF-8 on their own
    std::uint64_t towardWindows1251 = 0;
    Encoding firstDecided = Encoding::Ascii;  // of the first line decided on its own; Ascii when none
    bool highBytes = false;
    bool marks = false;  // a UTF-8 byte order mark somewhere
};

// A line is decided on its own only on evidence that beats the odds of about
// one in a thousand that it comes from another file than the line before it
// (two files joined into one): one sequence more than a tie. A line that
// says less goes with the last line decided on its own, or with the first
// when none was before it: files are joined whole.
constexpr std::int64_t LineEvidence = 2;

// The evidence for UTF-8 of one sequence of bytes above 127 at text[i], and
// its length.
std::int64_t sequenceEvidence(std::string_view text, std::size_t i, std::size_t& length)
{
    const Utf8Character c = decodeUtf8Character(text.substr(i));
    length = c.length;
    return c.wellFormed ? 1 : -1;
}

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

Leaning weighLines(std::string_view text, StopCheck& stop)
{
    Leaning leaning;
    const std::size_t n = text.size();
    std::int64_t line = 0;  // the current line's evidence
    bool inLine = false;    // the current line has a byte above 127
    const auto endLine = [&] {
        leaning.total += line;
        const Encoding decided = line >= LineEvidence ? Encoding::Utf8
            : line <= -LineEvidence                   ? Encoding::Windows1251
                                                      : Encoding::Ascii;
        if (decided == Encoding::Utf8)
            ++leaning.towardUtf8;
        else if (decided == Encoding::Windows1251)
            ++leaning.towardWindows1251;
        if (leaning.firstDecided == Encoding::Ascii)
            leaning.firstDecided = decided;
        line = 0;
        inLine = false;
    };
    std::size_t ask = 0;  // where the next stretch starts
    for (std::size_t i = 0; i < n;) {
        if (i >= ask) {
            stop();
            ask = i + StopStretch;
        }
        // Plain ASCII in a line without higher bytes goes eight bytes at a
        // time: its line breaks end lines that weigh nothing.
        if (!inLine && i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char b = byteAt(text, i);
        if (b < 0x80) {
            if (isLineBreak(text[i]) && inLine)
                endLine();
            ++i;
            continue;
        }
        leaning.highBytes = true;
        inLine = true;
        if (text.substr(i).starts_with(ByteOrderMark))
            leaning.marks = true;
        std::size_t length = 0;
        line += sequenceEvidence(text, i, length);
        i += length;
    }
    endLine();
    return leaning;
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
        if (c == ByteOrderMarkCharacter) {
            ++out_.facts.innerMarks;  // one left by joining files: dropped as the leading one is
            return;
        }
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
    // A byte of a line read as Windows-1251, taken as it is.
    void putWindows1251(char c)
    {
        composer_.next(unicodeOf(static_cast<unsigned char>(c)));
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

// Converts text[from..] to Windows-1251 in place, a line at a time: each
// line as UTF-8 or as Windows-1251, the file's encoding unless the lines say
// otherwise (when `lines` decided some on their own); in either, a UTF-8
// byte order mark is dropped. In UTF-8 an ill-formed sequence is the longest
// start of a well-formed character, or else one byte (Unicode's maximal
// subpart).
void convertLines(std::string& text, std::size_t from, Encoding encoding, const Leaning* lines, DecodedText& out,
                  StopCheck& stop)
{
    InPlaceWriter writer(text, out);
    const std::string_view view(text);
    const std::size_t n = text.size();
    std::uint64_t lineNumber = 1;
    std::size_t in = from;
    std::size_t ask = 0;
    Encoding current = lines && lines->firstDecided != Encoding::Ascii ? lines->firstDecided : encoding;
    // The encoding of the line starting at `start`, noted when it is not the file's.
    const auto lineOf = [&](std::size_t start) {
        if (!lines)
            return encoding;
        std::int64_t evidence = 0;
        bool high = false;
        for (std::size_t i = start; i < n && !isLineBreak(view[i]);) {
            std::size_t length = 1;
            if (byteAt(view, i) >= 0x80) {
                evidence += sequenceEvidence(view, i, length);
                high = true;
            }
            i += length;
        }
        if (evidence >= LineEvidence)
            current = Encoding::Utf8;
        else if (evidence <= -LineEvidence)
            current = Encoding::Windows1251;
        if (high && current != encoding && out.facts.otherLines++ == 0)
            out.facts.firstOtherLine = lineNumber;
        return current;
    };
    Encoding line = lineOf(in);
    while (in < n) {
        if (in >= ask) {
            stop();
            ask = in + StopStretch;
        }
        const char c = text[in];
        if (byteAt(text, in) < 0x80) {
            writer.putAscii(c);
            ++in;
            if (c == '\n' || (c == '\r' && (in == n || text[in] != '\n'))) {
                ++lineNumber;
                line = lineOf(in);
            }
            continue;
        }
        if (view.substr(in).starts_with(ByteOrderMark)) {
            writer.put(ByteOrderMarkCharacter);
            in += ByteOrderMark.size();
            continue;
        }
        if (line == Encoding::Windows1251) {
            writer.putWindows1251(text[in++]);
            continue;
        }
        const Utf8Character u = decodeUtf8Character(view.substr(in));
        in += u.length;
        if (u.wellFormed)
            writer.put(u.character);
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

void refuseNulBytes(std::string_view bytes)
{
    if (bytes.starts_with(Utf16Mark) || bytes.starts_with(Utf16BigEndianMark))
        return;
    if (bytes.find('\0') != std::string_view::npos)
        throw TextRefused(looksLikeUtf16(bytes) ? TextRefused::Reason::Utf16WithoutMark
                                                : TextRefused::Reason::NulBytes);
}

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
        const Leaning leaning = weighLines(std::string_view(bytes).substr(bom ? ByteOrderMark.size() : 0), stop);
        out.facts.byteOrderMark = bom;
        out.facts.encoding = bom || leaning.total > 0 ? Encoding::Utf8
            : leaning.highBytes                       ? Encoding::Windows1251
                                                      : Encoding::Ascii;
        if (out.facts.encoding == Encoding::Utf8)
            convertLines(bytes, bom ? ByteOrderMark.size() : 0, Encoding::Utf8,
                         leaning.towardWindows1251 > 0 ? &leaning : nullptr, out, stop);
        else if (out.facts.encoding == Encoding::Windows1251 && (leaning.towardUtf8 > 0 || leaning.marks))
            convertLines(bytes, 0, Encoding::Windows1251, leaning.towardUtf8 > 0 ? &leaning : nullptr, out, stop);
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
