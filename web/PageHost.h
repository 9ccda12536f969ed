#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generation/LetterField.h"
#include "generation/like/LikeRun.h"
#include "generation/NickChecks.h"
#include "generation/NickShape.h"
#include "generation/PiecesFile.h"
#include "generation/RuleFiles.h"
#include "generation/RunHost.h"

namespace web {

// Receives the nicks of a run in batches: Windows-1251 bytes with "\n" after
// each nick, the offset of each "\n", and how many nicks the run has made.
using BatchSink = void (*)(const char* bytes, std::size_t size, const std::uint32_t* ends, std::size_t count,
                           std::int64_t made);

// The page's settings for one run, set before it starts, and the run's
// surroundings: nicks gathered and handed on in batches often enough for the
// page to show progress, messages kept for the page to show.
class PageHost final : public gen::RunHost {
public:
    explicit PageHost(BatchSink sink) : sink_(sink) {}

    gen::LetterField& field() { return field_; }
    gen::PiecesFile& pieces() { return pieces_; }
    gen::RuleFiles& rules() { return rules_; }
    gen::NickChecks& checks() { return checks_; }
    gen::LikeRun& like() { return like_; }
    gen::NickShape& shape() { return shape_; }
    void setMode(gen::Mode mode) { mode_ = mode; }
    void setCount(std::int64_t count) { count_ = count; }
    void setPiecesPerNick(int k) { perNick_ = k; }
    void setChecksOn(bool on) { checksOn_ = on; }
    void setRulesIgnoreCase(bool on) { rulesIgnoreCase_ = on; }

    // Hands on the nicks not handed on yet.
    void flush();
    const std::vector<std::string>& messages() const { return messages_; }
    void clearMessages() { messages_.clear(); }

    bool rulesOn() override { return !rules_.empty(); }
    gen::RuleFiles& ruleFiles() override { return rules_; }
    bool rulesIgnoreCase() override { return rulesIgnoreCase_; }
    std::int64_t count() override { return count_; }
    gen::Mode mode() override { return mode_; }
    const gen::LetterField& letterField() override { return field_; }
    gen::PiecesFile& piecesFile() override { return pieces_; }
    int piecesPerNick() override { return perNick_; }
    const gen::LikeRun* likeRun() override { return mode_ == gen::Mode::Like ? &like_ : nullptr; }
    const gen::NickShape& nickShape() override { return shape_; }
    gen::NickChecks* nickChecks() override { return checksOn_ ? &checks_ : nullptr; }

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
    gen::GridSwitches switches_;
    gen::LetterField field_{switches_};
    gen::RuleFiles rules_;
    gen::PiecesFile pieces_;
    gen::LikeRun like_;
    gen::NickChecks checks_;
    gen::NickShape shape_;
    gen::Mode mode_ = gen::Mode::Letters;
    std::int64_t count_ = 1;
    int perNick_ = 2;
    bool checksOn_ = false;
    bool rulesIgnoreCase_ = false;

    std::string bytes_;
    std::vector<std::uint32_t> ends_;
    std::int64_t made_ = 0;
    double flushedAt_ = 0;
    std::vector<std::string> messages_;
};

}  // namespace web
