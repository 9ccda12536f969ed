#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The program's one converter between Windows-1251 bytes and Unicode text:
// the byte table, a UTF-8 decoder, and the composition of a letter and its
// mark. Every program and every file read goes through it, so that each byte
// and each character maps alike everywhere, without the C library's
// converter.
namespace gen {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// The character of each byte; U+FFFD for 0x98, the one byte Windows-1251
// leaves empty.
char32_t unicodeOf(unsigned char byte);

// The byte of a character, or nothing when Windows-1251 lacks it.
std::optional<char> windows1251Byte(char32_t c);

// One character at the start of a UTF-8 text (which must not be empty):
// `length` bytes make it. An ill-formed sequence is the longest start of a
// well-formed character, or else one byte (Unicode's maximal subpart); it
// gives `wellFormed` false and U+FFFD.
struct Utf8Character {
    char32_t character = ReplacementCharacter;
    std::size_t length = 1;
    bool wellFormed = false;
};
Utf8Character decodeUtf8Character(std::string_view text);

// Appends one character in UTF-8.
void appendUtf8(std::string& out, char32_t c);

// Composition of text as it goes by, character by character: a letter and
// the combining mark after it become the one letter Windows-1251 has for them
// ("и" and a breve make "й"), and the compatibility characters that
// composition replaces by one of its own become that one (KELVIN SIGN "K").
// For text bound for Windows-1251 this gives what the full canonical
// composition gives: any other combining mark is left, and has no
// Windows-1251 form.
class Composer {
public:
    struct Step {
        char32_t character;  // what comes out
        bool joined;         // true: it replaces the character given before
    };

    Step next(char32_t c);

private:
    char32_t previous_ = 0;
};

}  // namespace gen
