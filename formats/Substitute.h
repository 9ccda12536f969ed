#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace formats {

// The text with %1 to %99 replaced by the arguments, in one pass: an
// argument that holds "%2" stays as it is. Two digits after "%" are one
// number, so "%10%" is the tenth argument and a percent sign.
inline std::string substitute(std::string_view text, std::initializer_list<std::string_view> args)
{
    const auto digit = [&text](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && digit(i + 1) && text[i + 1] != '0') {
            std::size_t n = static_cast<std::size_t>(text[i + 1] - '0');
            std::size_t used = 1;
            if (digit(i + 2)) {
                n = n * 10 + static_cast<std::size_t>(text[i + 2] - '0');
                used = 2;
            }
            if (n <= args.size()) {
                out += *(args.begin() + (n - 1));
                i += used;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace formats
