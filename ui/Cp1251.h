#pragma once

#include <QString>

#include <string>
#include <string_view>

// Windows-1251 bytes to and from Unicode, at the edge between the engine and
// everything that shows or takes text.
namespace cp1251 {

QString toUnicode(std::string_view bytes);
// Characters without a Windows-1251 byte become '?'.
std::string fromUnicode(const QString& text);

}  // namespace cp1251
