#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "generation/LetterField.h"
#include "generation/NickChecks.h"
#include "generation/NickShape.h"
#include "generation/PiecesFile.h"
#include "generation/RuleFiles.h"
#include "generation/RunHost.h"
#include "generation/RunSettings.h"
#include "generation/like/LikeRun.h"

namespace gen {

// Ticks the rows of each position of a pattern (bit r for row r) in a field
// of as many positions, and clears every other tick.
void applyPattern(const std::vector<std::uint8_t>& positions, LetterField& field);

// Fixed letters, capitals and the separator that the settings ask for.
NickShape shapeOf(const RunSettings& settings);

// A run served from a RunSettings: the command-line tool, the page, the
// tests and the benchmarks use it; the window reads its controls instead.
// configure() lays the settings out (the letter field, the shape, the
// checks' switches). Files are read by the program that owns the host, into
// pieces(), rules(), checks().taken and like(), so that it can report their
// errors in its own words; a subclass supplies the effects of a run.
class SettingsHost : public RunHost {
public:
    SettingsHost() = default;
    explicit SettingsHost(RunSettings settings) { configure(std::move(settings)); }

    void configure(RunSettings settings);
    // The checks alone, the field and the shape left as they are.
    void configureChecks(CheckSettings checks);
    const RunSettings& settings() const { return settings_; }
    // The count, mode, pieces per nick and letter case are read from here at
    // each ask, so a change takes effect at once; what configure() lays out
    // (the field, the shape, the checks) changes through their own accessors
    // or another configure().
    RunSettings& settings() { return settings_; }

    LetterField& field() { return field_; }
    PiecesFile& pieces() { return pieces_; }
    RuleFiles& rules() { return rules_; }
    NickChecks& checks() { return checks_; }
    // Made on first use: only a run in the style of examples needs one.
    LikeRun& like()
    {
        if (!like_)
            like_ = std::make_unique<LikeRun>();
        return *like_;
    }
    NickShape& shape() { return shape_; }

    bool rulesOn() override { return !rules_.empty(); }
    RuleFiles& ruleFiles() override { return rules_; }
    bool rulesIgnoreCase() override { return settings_.rulesIgnoreCase; }
    std::int64_t count() override { return settings_.count; }
    Mode mode() override { return settings_.mode; }
    const LetterField& letterField() override { return field_; }
    PiecesFile& piecesFile() override { return pieces_; }
    int piecesPerNick() override { return settings_.perNick; }
    const LikeRun* likeRun() override { return settings_.mode == Mode::Like ? &like() : nullptr; }
    const NickShape& nickShape() override { return shape_; }
    NickChecks* nickChecks() override { return settings_.checks.any(settings_.mode) ? &checks_ : nullptr; }

private:
    RunSettings settings_;
    GridSwitches switches_;
    LetterField field_{switches_};
    RuleFiles rules_;
    PiecesFile pieces_;
    NickChecks checks_;
    std::unique_ptr<LikeRun> like_;
    NickShape shape_;
};

}  // namespace gen
