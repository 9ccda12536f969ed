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
EM_JS(void, postNicks, (const char* bytes, std::size_t size, const std::uint32_t* ends, std::size_t count, double made),
      { Module["onNicks"](HEAPU8.slice(bytes, bytes + size), HEAPU32.slice(ends >> 2, (ends >> 2) + count), made); });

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
    answer = r ? web::JsonObject().field("control", r->control).field("text", r->text).field("fresh", r->fresh).text()
               : std::string();
    return answer.c_str();
}

const char* give(std::string text)
{
    answer = std::move(text);
    return answer.c_str();
}

}  // namespace

extern "C" {

// The page's settings object, as JSON: "" when every setting was taken, else
// the refusal of the first one refused.
EMSCRIPTEN_KEEPALIVE const char* page_configure(const char* json) { return refusal(session().configure(json)); }

EMSCRIPTEN_KEEPALIVE const char* page_file_facts(const char* path) { return give(web::Session::fileFacts(path)); }

EMSCRIPTEN_KEEPALIVE const char* page_run(double seed) { return give(session().run(static_cast<std::uint32_t>(seed))); }

EMSCRIPTEN_KEEPALIVE const char* page_figures() { return give(session().figures()); }

// The positions of a pattern: {"rows":[...],"fixed":[code or 0,...]}, or
// {"error":"..."}.
EMSCRIPTEN_KEEPALIVE const char* page_parse_pattern(const char* utf8)
{
    const formats::Pattern pattern = formats::parsePattern(utf8);
    if (!pattern.ok())
        return give(web::JsonObject().field("error", web::patternMessage(pattern.error)).text());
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
