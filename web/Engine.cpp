// The functions the page's scripts call: the settings of a run, the run, the
// figures, and the letter pattern both ways. Texts go in and out as UTF-8;
// a text returned stays valid until the next call.

#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/Cp1251.h"
#include "formats/Pattern.h"
#include "web/Json.h"
#include "web/Session.h"

namespace {

// Hands a batch of nicks to the page's Module.onNicks, copied out of the
// module's memory.
EM_JS(void, postNicks, (const char* bytes, std::size_t size, const std::uint32_t* ends, std::size_t count, double made), {
    Module["onNicks"](HEAPU8.slice(bytes, bytes + size), HEAPU32.slice(ends >> 2, (ends >> 2) + count), made);
});

void sink(const char* bytes, std::size_t size, const std::uint32_t* ends, std::size_t count, std::int64_t made)
{
    postNicks(bytes, size, ends, count, static_cast<double>(made));
}

web::Session& session()
{
    static web::Session s(sink);
    return s;
}

std::string answer;

// "" when the setting was taken, else the refusal as JSON.
const char* refusal(const std::optional<web::Refusal>& r)
{
    answer = r ? web::JsonObject().field("control", r->control).field("text", r->text).text() : std::string();
    return answer.c_str();
}

const char* give(std::string text)
{
    answer = std::move(text);
    return answer.c_str();
}

std::optional<int> given(int value)
{
    return value > 0 ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void page_reset() { session().reset(); }

EMSCRIPTEN_KEEPALIVE const char* page_set_pattern(const char* utf8) { return refusal(session().setPattern(utf8)); }

EMSCRIPTEN_KEEPALIVE const char* page_set_pieces(const char* path, int perNick, const char* separator)
{
    return refusal(session().setPieces(path, perNick, separator));
}

EMSCRIPTEN_KEEPALIVE const char* page_add_examples(const char* path) { return refusal(session().addExamples(path)); }

// A length of 0 is not given.
EMSCRIPTEN_KEEPALIVE const char* page_set_like(int order, int minLength, int maxLength, int allowExamples)
{
    return refusal(session().setLike(order, given(minLength), given(maxLength), allowExamples != 0));
}

EMSCRIPTEN_KEEPALIVE const char* page_add_rules(const char* path) { return refusal(session().addRules(path)); }

EMSCRIPTEN_KEEPALIVE const char* page_add_taken(const char* path) { return refusal(session().addTaken(path)); }

EMSCRIPTEN_KEEPALIVE void page_set_checks(int unique, int singleScript, int capitalize, int russianSpelling,
                                          int rulesIgnoreCase, int pronounceable)
{
    session().setChecks(unique != 0, singleScript != 0, capitalize != 0, russianSpelling != 0, rulesIgnoreCase != 0,
                        pronounceable != 0);
}

EMSCRIPTEN_KEEPALIVE void page_set_count(double count) { session().setCount(static_cast<std::int64_t>(count)); }

EMSCRIPTEN_KEEPALIVE const char* page_run(double seed)
{
    return give(session().run(static_cast<std::uint32_t>(seed)));
}

EMSCRIPTEN_KEEPALIVE const char* page_figures() { return give(session().figures()); }

// The positions of a pattern: {"rows":[...],"fixed":[code or 0,...]}, or
// {"error":"..."}.
EMSCRIPTEN_KEEPALIVE const char* page_parse_pattern(const char* utf8)
{
    const formats::Pattern pattern = formats::parsePattern(utf8);
    if (!pattern.ok())
        return give(web::JsonObject()
                        .field("error", "В шаблоне " + pattern.error.message(formats::Language::Russian) + ".")
                        .text());
    std::string rows = "[";
    std::string fixed = "[";
    for (std::size_t p = 0; p < pattern.positions.size(); ++p) {
        const char* comma = p ? "," : "";
        rows += comma + std::to_string(pattern.positions[p]);
        const std::optional<char> byte = pattern.fixed[p];
        fixed += comma + std::to_string(byte ? formats::unicodeOf(static_cast<unsigned char>(*byte)) : 0);
    }
    return give(web::JsonObject().raw("rows", rows + "]").raw("fixed", fixed + "]").text());
}

// The pattern of n positions: the rows of each, and its fixed character
// (a Unicode code, 0 for none); "" when a fixed character has no
// Windows-1251 form.
EMSCRIPTEN_KEEPALIVE const char* page_pattern_text(const std::uint8_t* rows, const std::uint32_t* fixed, int n)
{
    std::vector<std::uint8_t> positions(rows, rows + n);
    std::vector<std::optional<char>> bytes(static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p)
        if (fixed[p] != 0) {
            bytes[p] = formats::cp1251Byte(fixed[p]);
            if (!bytes[p])
                return give("");
        }
    return give(formats::patternText(positions, bytes));
}

// The character of each Windows-1251 byte, 256 codes.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* page_unicode_table()
{
    static std::uint32_t table[256];
    for (int b = 0; b < 256; ++b)
        table[b] = formats::unicodeOf(static_cast<unsigned char>(b));
    return table;
}

}
