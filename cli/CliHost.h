#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Interrupt.h"
#include "cli/NickOutput.h"
#include "generation/SettingsHost.h"

namespace cli {

// The run's surroundings on the command line: the settings of the options,
// nicks streamed to an output, messages kept for standard error. The gauge
// and the list's selection have nothing to show here.
class CliHost final : public gen::SettingsHost {
public:
    explicit CliHost(const gen::RunSettings& settings) : SettingsHost(settings)
    {
        // Reading the files stops at a signal, as making nicks does.
        pieces().setStopCheck(gen::StopCheck(&stopIfInterrupted));
        rules().setStopCheck(gen::StopCheck(&stopIfInterrupted));
        checks().setStopCheck(gen::StopCheck(&stopIfInterrupted));
    }

    // Where the nicks go; set before the run.
    void setOutput(NickOutput& output) { output_ = &output; }

    // The texts of the message boxes the run showed, in order (UTF-8).
    const std::vector<std::string>& messages() const { return messages_; }
    // True once adding a nick to the output failed.
    bool outputFailed() const { return outputFailed_; }

    void showMessage(std::string_view text) override { messages_.emplace_back(text); }
    // The attempt limit's box: the tool says its own words (AttemptLimit.h).
    void showError(std::string_view) override {}
    void setGaugeMax(std::int64_t) override {}
    void setGaugeProgress(std::int64_t) override {}
    void appendNick(std::string_view nick) override
    {
        stopIfInterrupted();
        try {
            output_->add(nick);
        } catch (...) {
            outputFailed_ = true;
            throw;
        }
        ++appended_;
    }
    std::int64_t itemCount() override { return appended_; }
    void setSelectedIndex(std::int64_t) override {}

private:
    NickOutput* output_ = nullptr;
    std::int64_t appended_ = 0;
    std::vector<std::string> messages_;
    bool outputFailed_ = false;
};

}  // namespace cli
