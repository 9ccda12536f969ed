#pragma once

#include <cstdint>
#include <string_view>

#include "generation/NickShape.h"
#include "generation/RunSettings.h"

namespace gen {

class LetterField;
class RuleFiles;
class PiecesFile;
class NickChecks;
struct LikeRun;

// What a run needs from its surroundings: the settings, read at the step that
// needs them, and the effects it produces. The window, the command-line tool
// and the tests implement it.
class RunHost {
public:
    virtual ~RunHost() = default;

    virtual bool rulesOn() = 0;
    virtual RuleFiles& ruleFiles() = 0;
    // Rule lines that match whatever the case of Latin and Russian letters;
    // off unless a host asks.
    virtual bool rulesIgnoreCase() { return false; }
    // Throws AppError when the count cannot be read.
    virtual std::int64_t count() = 0;
    virtual Mode mode() = 0;
    virtual const LetterField& letterField() = 0;
    virtual PiecesFile& piecesFile() = 0;
    virtual int piecesPerNick() = 0;
    // The examples model of a run in the style of examples; the window has none.
    virtual const LikeRun* likeRun() { return nullptr; }
    // Fixed letters, capitals and a separator: none unless a host asks.
    virtual const NickShape& nickShape()
    {
        static const NickShape plain;
        return plain;
    }
    // Checks on whole candidates beyond the rules; none unless a host has them.
    virtual NickChecks* nickChecks() { return nullptr; }

    // A plain message box, and the error box of the attempt limit (UTF-8).
    virtual void showMessage(std::string_view text) = 0;
    virtual void showError(std::string_view text) = 0;
    virtual void setGaugeMax(std::int64_t max) = 0;
    virtual void setGaugeProgress(std::int64_t progress) = 0;
    // Appends a nick (Windows-1251 bytes) to the list; may throw AppError.
    virtual void appendNick(std::string_view nick) = 0;
    virtual std::int64_t itemCount() = 0;
    virtual void setSelectedIndex(std::int64_t index) = 0;
};

}  // namespace gen
