// The C library's converter, as far as the engine uses it, for the browser
// build.
//
// The engine converts UTF-8 to Windows-1251 and expects the converter to
// stop with EILSEQ at a character that Windows-1251 lacks, so that it puts
// its own stand-in there and counts it; formats/ reads each byte's character
// from the converter the other way. Emscripten's C library writes "*" for a
// missing character and goes on, which would change the nicks made from such
// a file, and its converter brings some 140 KB of East Asian tables. The
// page defines the three functions instead: these two conversions, done as
// the desktop's C library does them, and no other.

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include <iconv.h>

namespace {

// The character of each byte from 0x80 on; 0 for 0x98, which has none.
constexpr std::array<char32_t, 128> UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

enum class Conversion { Utf8ToWindows1251, Windows1251ToUtf32 };

Conversion conversions[2] = {Conversion::Utf8ToWindows1251, Conversion::Windows1251ToUtf32};

// The byte of a character above U+007F, or -1.
int byteOf(char32_t c)
{
    static const std::unordered_map<char32_t, int> bytes = [] {
        std::unordered_map<char32_t, int> map;
        for (int i = 0; i < 128; ++i)
            if (UpperHalf[i] != 0)
                map.emplace(UpperHalf[i], 0x80 + i);
        return map;
    }();
    const auto it = bytes.find(c);
    return it == bytes.end() ? -1 : it->second;
}

// The length of the well-formed UTF-8 character at `in` and the character;
// 0 when it is ill-formed, -1 when the end cuts it short.
int decodeOne(const unsigned char* in, std::size_t left, char32_t& c)
{
    const unsigned char b = in[0];
    int length = 1;
    char32_t least = 0;
    if (b < 0x80) {
        c = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        length = 2, c = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, c = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, c = b & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= left)
            return -1;
        if ((in[i] & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (in[i] & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

std::size_t failWith(int error)
{
    errno = error;
    return static_cast<std::size_t>(-1);
}

std::size_t toWindows1251(char** in, std::size_t* inLeft, char** out, std::size_t* outLeft)
{
    while (*inLeft > 0) {
        char32_t c = 0;
        const int length = decodeOne(reinterpret_cast<const unsigned char*>(*in), *inLeft, c);
        if (length < 0)
            return failWith(EINVAL);
        const int byte = length == 0 ? -1 : c < 0x80 ? static_cast<int>(c) : byteOf(c);
        if (byte < 0)
            return failWith(EILSEQ);
        if (*outLeft == 0)
            return failWith(E2BIG);
        *(*out)++ = static_cast<char>(byte);
        --*outLeft;
        *in += length;
        *inLeft -= static_cast<std::size_t>(length);
    }
    return 0;
}

std::size_t toUtf32(char** in, std::size_t* inLeft, char** out, std::size_t* outLeft)
{
    while (*inLeft > 0) {
        const auto byte = static_cast<unsigned char>(**in);
        const char32_t c = byte < 0x80 ? byte : UpperHalf[byte - 0x80];
        if (byte >= 0x80 && c == 0)
            return failWith(EILSEQ);
        if (*outLeft < 4)
            return failWith(E2BIG);
        for (int shift = 0; shift < 32; shift += 8)
            *(*out)++ = static_cast<char>((c >> shift) & 0xFF);
        *outLeft -= 4;
        ++*in;
        --*inLeft;
    }
    return 0;
}

bool named(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

}  // namespace

extern "C" {

iconv_t iconv_open(const char* to, const char* from)
{
    if (named(to, "WINDOWS-1251") && named(from, "UTF-8"))
        return reinterpret_cast<iconv_t>(&conversions[0]);
    if (named(to, "UTF-32LE") && named(from, "WINDOWS-1251"))
        return reinterpret_cast<iconv_t>(&conversions[1]);
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}

std::size_t iconv(iconv_t cd, char** in, std::size_t* inLeft, char** out, std::size_t* outLeft)
{
    if (in == nullptr || *in == nullptr)
        return 0;  // no state to reset
    return *reinterpret_cast<Conversion*>(cd) == Conversion::Utf8ToWindows1251 ? toWindows1251(in, inLeft, out, outLeft)
                                                                               : toUtf32(in, inLeft, out, outLeft);
}

int iconv_close(iconv_t) { return 0; }

}
