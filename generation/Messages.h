#pragma once

#include <string_view>

// The program's own texts, in UTF-8. "\r" is a line break in a message box.
namespace gen::msg {

inline constexpr std::string_view NoRuleFiles = "Не загружено ни одного фала с правилами";
inline constexpr std::string_view NoField = "Не создано поле";
inline constexpr std::string_view NothingTicked = "Ничего не отмечено в символе №";
inline constexpr std::string_view AttemptLimit =
    "Не могу сгенерить ник.\rВыберите другие настройки.\rНапример уменьшите количество правил";
inline constexpr std::string_view NoPiecesFile = "Не загружен файл с \"кусочками\" ников";
inline constexpr std::string_view PiecesIsRuleFile =
    "Файл с \"кусочками\" совпадает с фалом с правилами.\rВыберите разные файлы";
inline constexpr std::string_view TooFewPieces = "В файле слишком мало \"кусочков\"\rВыберите другой файл";

// Messages of failures the system detects.
inline constexpr std::string_view FileNotFound = "File not found";
inline constexpr std::string_view InvalidFilename = "Invalid filename";
inline constexpr std::string_view TooManyOpenFiles = "Too many open files";
inline constexpr std::string_view FileAccessDenied = "File access denied";
inline constexpr std::string_view IoErrorFormat = "I/O error %d";
inline constexpr std::string_view CannotCreateFile = "Cannot create file ";  // followed by the path
inline constexpr std::string_view StreamWriteError = "Stream write error";

}  // namespace gen::msg
