#pragma once

// The lines of a rule or pieces file read byte by byte, the slow and obvious
// way, for the fuzz targets to hold the engine's readers against.
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace naive {

inline std::vector<std::string> lines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // bytes have come since the last break
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\x1A')
            break;
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            continue;
        }
        line.push_back(c);
        open = true;
    }
    if (open)
        lines.push_back(line);
    return lines;
}

inline bool containsAny(std::string_view text, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        if (!line.empty() && text.find(line) != std::string_view::npos)
            return true;
    return false;
}

inline void check(bool ok)
{
    if (!ok)
        std::abort();
}

}  // namespace naive
