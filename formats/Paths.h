#pragma once

#include <string>
#include <string_view>

namespace formats {

// The path made absolute against the working folder and cleaned without
// looking at the disk: no "." or empty parts, ".." taking away the part
// before it. Two spellings of one path give one text.
std::string absolutePath(std::string_view path);

}  // namespace formats
