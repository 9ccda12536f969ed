#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Windows-1251 bytes to and from UTF-8, at the edge between the engine, which
// keeps nicks as Windows-1251 bytes, and everything that shows or takes text.
// It goes through the engine's converter (generation/TextCodec.h), the one
// files are read with, so every program maps each byte alike.
namespace formats {

// The character of each byte, U+FFFD for the one byte Windows-1251 leaves
// empty (0x98).
char32_t unicodeOf(unsigned char byte);

// The byte of a character, or nothing when Windows-1251 lacks it.
std::optional<char> cp1251Byte(char32_t c);

// Appends the UTF-8 form of Windows-1251 bytes.
void appendUtf8(std::string& out, std::string_view bytes);
std::string toUtf8(std::string_view bytes);

// The characters of a UTF-8 text; each ill-formed sequence (by the rule of
// maximal subparts) becomes one U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);

// Appends one character in UTF-8.
void appendUtf8(std::string& out, char32_t c);

// Puts a character and the combining mark after it together where
// Windows-1251 has the composed letter ("и" and a breve make "й"), and maps
// the compatibility characters that composition replaces by one of its own
// (KELVIN SIGN to "K"). For text bound for Windows-1251 this gives what the
// full canonical composition gives: any other combining mark is left, and has
// no Windows-1251 form.
std::vector<char32_t> composed(std::vector<char32_t> text);

// Text as Windows-1251 bytes, composed first; a character without a byte
// becomes "?".
std::string fromUtf8(std::string_view text);

// Why a text cannot stand in a nick.
struct TextError {
    enum class Kind { None, Control, NoWindows1251Form };
    Kind kind = Kind::None;
    char32_t character = 0;

    explicit operator bool() const { return kind != Kind::None; }
};

// Text typed by a user as the Windows-1251 bytes a nick holds: composed
// first; a control character, or one that Windows-1251 lacks, is refused.
std::optional<std::string> nickText(std::string_view text, TextError& error);

// "U+0301"
std::string codePoint(char32_t c);

}  // namespace formats
