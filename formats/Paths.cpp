/*
 * Rewrites a path as text: a relative one is joined to the working folder, then its parts are
 * gathered on a stack and joined again.
 */
#include "formats/Paths.h"

#include <vector>

#include <unistd.h>

namespace formats {

std::string absolutePath(std::string_view path)
{
    std::string whole;
    if (!path.starts_with('/')) {
        std::string cwd(4096, '\0');
        while (::getcwd(cwd.data(), cwd.size()) == nullptr && cwd.size() < (1u << 20))
            cwd.resize(cwd.size() * 2);
        whole = cwd.c_str();
        whole += '/';
    }
    whole += path;

    // These views point into whole, which must stay unchanged until clean is built.
    std::vector<std::string_view> parts;
    std::string_view rest = whole;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // At the root there is nothing to take away, so "/../a" gives "/a".
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string clean;
    for (const std::string_view part : parts) {
        clean += '/';
        clean += part;
    }
    return clean.empty() ? "/" : clean;
}

}  // namespace formats
