#pragma once

#include <string_view>

// Texts only the window shows, in UTF-8. "\r" is a line break in a message box.
namespace ui::msg {

inline constexpr std::string_view FileLockWarning = "Во время генерации ников,\rфайл будет временно недоступен другим "
                                                    "приложениям.\rПродолжить?";
inline constexpr std::string_view NotAnInteger = "'%s' is not a valid integer value";
inline constexpr std::string_view UnableToInsertLine = "Unable to insert a line";

}  // namespace ui::msg
