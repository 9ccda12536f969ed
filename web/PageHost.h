#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generation/SettingsHost.h"

namespace web {

// Receives the nicks of a run in batches: Windows-1251 bytes with "\n" after
// each nick, the offset of each "\n", and how many nicks the run has made.
using BatchSink = void (*)(const char* bytes, std::size_t size, const std::uint32_t* ends, std::size_t count,
                           std::int64_t made);

// The page's run: the settings of its controls, and the run's surroundings:
// nicks gathered and handed on in batches often enough for the page to show
// progress, messages kept for the page to show.
class PageHost final : public gen::SettingsHost {
public:
    explicit PageHost(BatchSink sink) : sink_(sink) {}

    // Hands on the nicks not handed on yet.
    void flush();
    const std::vector<std::string>& messages() const { return messages_; }

    void showMessage(std::string_view text) override { messages_.emplace_back(text); }
    void showError(std::string_view text) override { messages_.emplace_back(text); }
    void setGaugeMax(std::int64_t) override {}
    void setGaugeProgress(std::int64_t) override {}
    void appendNick(std::string_view nick) override
    {
        bytes_.append(nick);
        ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
        bytes_ += '\n';
        ++made_;
        if ((made_ & (CheckEvery - 1)) == 0)
            flushIfDue();
    }
    std::int64_t itemCount() override { return made_; }
    void setSelectedIndex(std::int64_t) override {}

    // Forgets the nicks of the last run.
    void startRun();

private:
    static constexpr std::int64_t CheckEvery = 1024;
    void flushIfDue();

    BatchSink sink_;
    std::string bytes_;
    std::vector<std::uint32_t> ends_;
    std::int64_t made_ = 0;
    double flushedAt_ = 0;
    std::vector<std::string> messages_;
};

}  // namespace web
