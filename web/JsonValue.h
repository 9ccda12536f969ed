#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace web {

// A JSON value read from the page: the settings object it sends. Reading
// never throws (the module is built without catching exceptions); text that
// is not JSON gives no value.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;  // UTF-8
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> fields;

    static std::optional<JsonValue> parse(std::string_view json);

    // The field of an object, or nullptr.
    const JsonValue* get(std::string_view name) const;
    bool isNull() const { return kind == Kind::Null; }
};

}  // namespace web
