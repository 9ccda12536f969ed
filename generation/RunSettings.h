#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Everything a run can be asked for, as plain values: what the command-line
// tool reads from its options and the page from its controls. The window
// keeps its settings in its controls instead and serves them through its own
// RunHost.
namespace gen {

enum class Mode { Letters, Pieces, Like };

// The product's limits on the settings.
inline constexpr int MinPiecesPerNick = 1;
inline constexpr int MaxPiecesPerNick = 16;
inline constexpr int DefaultPiecesPerNick = 2;
inline constexpr int MinNickLength = 1;  // the bounds a length setting may take
inline constexpr int MaxNickLength = 32;

// Checks on whole candidates beyond the rules.
struct CheckSettings {
    bool unique = false;
    std::vector<std::string> excludePaths;  // files of taken names, in the order given
    bool singleScript = false;
    bool russianSpelling = false;
    bool pronounceable = false;
    // No bound unless given. A run in the style of examples takes them as its
    // own (its defaults come from the examples); piece mode checks them as
    // checks; letter mode has no use for them (the field fixes the length).
    std::optional<int> minLength;
    std::optional<int> maxLength;

    // True when a run in `mode` needs NickChecks.
    bool any(Mode mode) const
    {
        return unique || singleScript || russianSpelling || pronounceable || !excludePaths.empty()
            || (mode == Mode::Pieces && (minLength || maxLength));
    }
};

// Nicks in the style of examples.
struct ExampleSettings {
    static constexpr int AutoOrder = 0;  // the examples choose the order

    std::vector<std::string> paths;  // in the order given
    int order = AutoOrder;
    bool allowExamples = false;
};

struct RunSettings {
    Mode mode = Mode::Letters;
    // Letter mode: the rows each position allows (bit r for row r of the
    // field), and the character a position always holds, if any.
    std::vector<std::uint8_t> pattern;
    std::vector<std::optional<char>> fixed;
    // Piece mode.
    std::string piecesPath;
    int perNick = DefaultPiecesPerNick;
    std::string separator;  // Windows-1251, glued between two pieces
    ExampleSettings like;
    std::vector<std::string> rulePaths;  // in the order given
    bool rulesIgnoreCase = false;        // rule lines match whatever the case
    std::int64_t count = 50;
    std::optional<std::uint32_t> seed;
    bool capitalize = false;
    CheckSettings checks;
};

// The on-off settings, by the names a program that reads settings by name
// (the page's settings object) gives them.
struct SettingSwitch {
    std::string_view name;
    bool& (*at)(RunSettings&);
};
inline constexpr SettingSwitch SettingSwitches[] = {
    {"unique", [](RunSettings& s) -> bool& { return s.checks.unique; }},
    {"singleScript", [](RunSettings& s) -> bool& { return s.checks.singleScript; }},
    {"russianSpelling", [](RunSettings& s) -> bool& { return s.checks.russianSpelling; }},
    {"pronounceable", [](RunSettings& s) -> bool& { return s.checks.pronounceable; }},
    {"capitalize", [](RunSettings& s) -> bool& { return s.capitalize; }},
    {"ignoreCase", [](RunSettings& s) -> bool& { return s.rulesIgnoreCase; }},
    {"allowExamples", [](RunSettings& s) -> bool& { return s.like.allowExamples; }},
};

}  // namespace gen
