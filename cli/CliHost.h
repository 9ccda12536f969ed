#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Interrupt.h"
#include "cli/NickOutput.h"
#include "generation/LetterField.h"
#include "generation/NickChecks.h"
#include "generation/PiecesFile.h"
#include "generation/RuleFiles.h"
#include "generation/RunHost.h"

namespace cli {

// The run's surroundings on the command line: settings fixed before the run,
// nicks streamed to an output, messages kept for standard error. The gauge and
// the list's selection have nothing to show here.
class CliHost final : public gen::RunHost {
public:
    explicit CliHost(NickOutput& output) : output_(output)
    {
        // Reading the files stops at a signal, as making nicks does.
        pieces_.setStopCheck(gen::StopCheck(&stopIfInterrupted));
        rules_.setStopCheck(gen::StopCheck(&stopIfInterrupted));
    }

    gen::LetterField& field() { return field_; }
    gen::PiecesFile& pieces() { return pieces_; }
    gen::RuleFiles& rules() { return rules_; }
    void setMode(gen::Mode mode) { mode_ = mode; }
    void setCount(std::int64_t count) { count_ = count; }
    void setPiecesPerNick(int k) { perNick_ = k; }
    void setLikeRun(const gen::LikeRun* like) { like_ = like; }
    gen::NickShape& shape() { return shape_; }
    void setChecks(gen::NickChecks* checks) { checks_ = checks; }
    void setRulesIgnoreCase(bool on) { ignoreCase_ = on; }

    // The texts of the message boxes the run showed, in order (UTF-8).
    const std::vector<std::string>& messages() const { return messages_; }
    // True once adding a nick to the output failed.
    bool outputFailed() const { return outputFailed_; }

    bool rulesOn() override { return !rules_.empty(); }
    gen::RuleFiles& ruleFiles() override { return rules_; }
    bool rulesIgnoreCase() override { return ignoreCase_; }
    std::int64_t count() override { return count_; }
    gen::Mode mode() override { return mode_; }
    const gen::LetterField& letterField() override { return field_; }
    gen::PiecesFile& piecesFile() override { return pieces_; }
    int piecesPerNick() override { return perNick_; }
    const gen::LikeRun* likeRun() override { return like_; }
    const gen::NickShape& nickShape() override { return shape_; }
    gen::NickChecks* nickChecks() override { return checks_; }

    void showMessage(std::string_view text) override { messages_.emplace_back(text); }
    // The attempt limit's box: the tool says its own words (AttemptLimit.h).
    void showError(std::string_view) override {}
    void setGaugeMax(std::int64_t) override {}
    void setGaugeProgress(std::int64_t) override {}
    void appendNick(std::string_view nick) override
    {
        stopIfInterrupted();
        try {
            output_.add(nick);
        } catch (...) {
            outputFailed_ = true;
            throw;
        }
        ++appended_;
    }
    std::int64_t itemCount() override { return appended_; }
    void setSelectedIndex(std::int64_t) override {}

private:
    NickOutput& output_;
    gen::GridSwitches switches_;
    gen::LetterField field_{switches_};
    gen::RuleFiles rules_;
    gen::PiecesFile pieces_;
    gen::Mode mode_ = gen::Mode::Letters;
    std::int64_t count_ = 0;
    int perNick_ = 2;
    const gen::LikeRun* like_ = nullptr;
    gen::NickShape shape_;
    gen::NickChecks* checks_ = nullptr;
    bool ignoreCase_ = false;
    std::int64_t appended_ = 0;
    std::vector<std::string> messages_;
    bool outputFailed_ = false;
};

}  // namespace cli
