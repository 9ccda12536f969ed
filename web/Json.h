/*
 * Writes one JSON object as text. Each field call puts a comma if needed, the quoted name and the
 * value straight into out_ and returns the object, so that calls chain; text() closes a copy, and
 * more fields can still follow. A name given twice is written twice.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace web {

// A JSON object written field by field, for the few answers the module
// gives the page.
class JsonObject {
public:
    JsonObject& field(std::string_view name, std::string_view text)
    {
        key(name);
        quote(text);
        return *this;
    }
    // Without this overload a string literal would go to the bool one: pointer to bool is a
    // built-in conversion and wins over the one to string_view.
    JsonObject& field(std::string_view name, const char* text) { return field(name, std::string_view(text)); }
    JsonObject& field(std::string_view name, bool value)
    {
        key(name);
        out_ += value ? "true" : "false";
        return *this;
    }
    JsonObject& field(std::string_view name, std::uint64_t value)
    {
        key(name);
        out_ += std::to_string(value);
        return *this;
    }
    JsonObject& field(std::string_view name, std::int64_t value)
    {
        key(name);
        out_ += std::to_string(value);
        return *this;
    }
    // An int converts equally well to bool, double and both 64-bit types, so the call would be
    // ambiguous without this.
    JsonObject& field(std::string_view name, int value) { return field(name, static_cast<std::int64_t>(value)); }
    // Infinite and undefined numbers are null.
    JsonObject& field(std::string_view name, double value)
    {
        key(name);
        if (!std::isfinite(value)) {
            out_ += "null";
            return *this;
        }
        char text[32];
        // 17 significant digits read back as the same double; the longest result, such as
        // -1.7976931348623157e+308, has 24 characters and fits.
        std::snprintf(text, sizeof text, "%.17g", value);
        out_ += text;
        return *this;
    }
    // A value already written as JSON.
    JsonObject& raw(std::string_view name, std::string_view json)
    {
        key(name);
        out_ += json;
        return *this;
    }
    std::string text() const { return out_ + '}'; }

private:
    void key(std::string_view name)
    {
        // out_ starts as "{", so a size above 1 means that a field came before.
        out_ += out_.size() > 1 ? "," : "";
        quote(name);
        out_ += ':';
    }
    void quote(std::string_view text)
    {
        out_ += '"';
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += c;
            } else if (byte < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                out_ += escape;
            } else {
                out_ += c;
            }
        }
        out_ += '"';
    }

    std::string out_ = "{";
};

}  // namespace web
