#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/AppError.h"
#include "generation/Random.h"
#include "generation/Run.h"
#include "generation/SettingsHost.h"

// A host served from the engine's settings that records every effect as a
// line of a transcript ("gaugeMax 50", "append ab", ...). It can also stand
// for the window where a run meets what only the window has: a rule switch
// apart from the list of files, and a count that cannot be read.
class FakeHost : public gen::SettingsHost {
public:
    // Unset, rules are on when files are given, as for the tool and the page.
    std::optional<bool> rules_switch;
    bool count_unreadable = false;

    std::vector<std::string> items;  // the list's nicks, as bytes
    std::int64_t selected = -1;
    std::vector<std::string> transcript;  // effects in order
    bool record_appends = true;
    std::optional<std::size_t> refuse_after;  // refuse the append that would exceed this many items

    bool rulesOn() override { return rules_switch ? *rules_switch : SettingsHost::rulesOn(); }
    std::int64_t count() override
    {
        if (count_unreadable)
            throw gen::AppError("'' is not a valid integer value");
        return SettingsHost::count();
    }

    void showMessage(std::string_view text) override { log("message " + std::string(text)); }
    void showError(std::string_view text) override { log("error " + std::string(text)); }
    void setGaugeMax(std::int64_t max) override { log("gaugeMax " + std::to_string(max)); }
    void setGaugeProgress(std::int64_t progress) override
    {
        if (record_appends)
            log("progress " + std::to_string(progress));
    }
    void appendNick(std::string_view nick) override
    {
        if (refuse_after && items.size() >= *refuse_after)
            throw gen::AppError("Unable to insert a line");
        items.emplace_back(nick);
        if (record_appends)
            log("append " + std::string(nick));
    }
    std::int64_t itemCount() override { return static_cast<std::int64_t>(items.size()); }
    void setSelectedIndex(std::int64_t index) override
    {
        selected = index;
        log("select " + std::to_string(index));
    }

    gen::FieldSwitches& switches() { return field().switches(); }

    // Creates a field of `width` positions with the given rows ticked everywhere.
    void makeField(int width, std::initializer_list<int> rows)
    {
        field().create(width);
        for (int r : rows)
            field().tickRow(r);
    }

private:
    void log(std::string line) { transcript.push_back(std::move(line)); }
};

// A run of the host from the program's generator, seeded at `seed`.
inline gen::RunStats runSeeded(gen::RunHost& host, std::uint32_t seed)
{
    gen::Lcg random;
    gen::FixedClock clock(seed);
    gen::RunStats stats;
    gen::generate(host, random, clock, stats);
    return stats;
}

// A run in the style of examples of `like`, its appends left out of the
// transcript.
inline gen::RunStats runLike(FakeHost& host, const gen::LikeRun& like, std::int64_t count, std::uint32_t seed)
{
    host.settings().mode = gen::Mode::Like;
    host.like() = like;
    host.settings().count = count;
    host.record_appends = false;
    return runSeeded(host, seed);
}
