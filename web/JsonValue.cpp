/*
 * Parses JSON text into a tree of JsonValue by recursive descent. parse starts a Reader at depth
 * 0; value looks at the next character and hands over to object, array, string or number, and the
 * first two call value again for what they hold. They all move one shared position forward over
 * the text. A false return ends the whole parse, so it does not matter what a failed step left
 * half written.
 */
#include "web/JsonValue.h"

#include <cstdlib>

namespace web {
namespace {

// Deeper nesting than the settings ever have is refused rather than risked
// on the module's stack.
constexpr int MaxDepth = 16;

// Holds a view, so the text must outlive the Reader; the strings it reads are copies. at_ never
// passes the end of the text, which word and string rely on: substr throws for a start beyond the
// size.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Expects a fresh out, since null only returns true and leaves the default kind. The outermost
    // value has depth 0, so 17 arrays inside one another are read and an 18th is refused.
    bool value(JsonValue& out, int depth)
    {
        skipSpace();
        if (depth > MaxDepth || at_ >= text_.size())
            return false;
        const char c = text_[at_];
        if (c == '{')
            return object(out, depth);
        if (c == '[')
            return array(out, depth);
        if (c == '"') {
            out.kind = JsonValue::Kind::String;
            return string(out.text);
        }
        // c was read before word moved at_, so it still tells true from false.
        if (word("true") || word("false")) {
            out.kind = JsonValue::Kind::Bool;
            out.boolean = c == 't';
            return true;
        }
        if (word("null"))
            return true;
        // Whatever starts nothing else ends up here, and number refuses it when not one character
        // fits.
        return number(out);
    }

    bool atEnd()
    {
        skipSpace();
        return at_ == text_.size();
    }

private:
    void skipSpace()
    {
        while (at_ < text_.size()
               && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    bool take(char c)
    {
        skipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool word(std::string_view w)
    {
        if (text_.substr(at_, w.size()) != w)
            return false;
        at_ += w.size();
        return true;
    }

    bool object(JsonValue& out, int depth)
    {
        out.kind = JsonValue::Kind::Object;
        ++at_;
        if (take('}'))
            return true;
        // A comma must be followed by another field: in {"a":1,} the loop goes round again, finds
        // "}" instead of a quote and refuses the text. array does the same through value.
        do {
            skipSpace();
            std::string name;
            if (at_ >= text_.size() || text_[at_] != '"' || !string(name) || !take(':'))
                return false;
            JsonValue item;
            if (!value(item, depth + 1))
                return false;
            out.fields.emplace_back(std::move(name), std::move(item));
        } while (take(','));
        return take('}');
    }

    bool array(JsonValue& out, int depth)
    {
        out.kind = JsonValue::Kind::Array;
        ++at_;
        if (take(']'))
            return true;
        do {
            JsonValue item;
            if (!value(item, depth + 1))
                return false;
            out.items.push_back(std::move(item));
        } while (take(','));
        return take(']');
    }

    bool number(JsonValue& out)
    {
        const std::size_t start = at_;
        while (at_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[at_]) != std::string_view::npos)
            ++at_;
        if (at_ == start)
            return false;
        // strtod needs a terminated string, which a view into the text is not. It must also use up
        // every character gathered: for "1-2" it stops after the 1 and the number is refused. A
        // number too large, such as 1e999, comes out infinite.
        const std::string digits(text_.substr(start, at_ - start));
        char* end = nullptr;
        out.number = std::strtod(digits.c_str(), &end);
        out.kind = JsonValue::Kind::Number;
        return end == digits.c_str() + digits.size();
    }

    bool hex4(unsigned& code)
    {
        if (at_ + 4 > text_.size())
            return false;
        // Each digit shifts the earlier ones up by four bits: "0416" gives 0x416.
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[at_++];
            code <<= 4;
            if (h >= '0' && h <= '9')
                code |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                code |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                code |= static_cast<unsigned>(h - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Splits the code into groups of six bits from the low end: 0x416 gives 0x10 and 0x16, written
    // as the bytes D0 96.
    static void appendUtf8(std::string& out, unsigned code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Must be called with at_ on the opening quote, which it skips unchecked. Text that ends
    // before the closing quote is refused.
    bool string(std::string& out)
    {
        ++at_;  // the opening quote
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size())
                return false;
            const char e = text_[at_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned code = 0;
                if (!hex4(code))
                    return false;
                if (code >= 0xD800 && code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
                    at_ += 2;
                    unsigned low = 0;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xD800 && code <= 0xDFFF) {
                    code = 0xFFFD;  // a lone surrogate
                }
                appendUtf8(out, code);
                break;
            }
            default: return false;
            }
        }
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// Without the atEnd check, text left over after a complete value would be accepted.
std::optional<JsonValue> JsonValue::parse(std::string_view json)
{
    Reader reader(json);
    JsonValue value;
    if (!reader.value(value, 0) || !reader.atEnd())
        return std::nullopt;
    return value;
}

// A value that is not an object has no fields and so gives nullptr. Of repeated names the first
// wins. The pointer leads into this value and lasts no longer than it.
const JsonValue* JsonValue::get(std::string_view name) const
{
    for (const auto& [key, value] : fields)
        if (key == name)
            return &value;
    return nullptr;
}

}  // namespace web
