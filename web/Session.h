#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "generation/LikeExamples.h"
#include "web/PageHost.h"

namespace web {

// A setting the page refuses: the control it concerns and why, in Russian.
struct Refusal {
    std::string control;
    std::string text;
};

// The settings of one run or one set of figures, put together from the
// page's controls and the files it has written to the module's file system,
// each checked as it is set. A session starts over with reset().
class Session {
public:
    explicit Session(BatchSink sink) : sink_(sink) { reset(); }

    void reset();
    std::optional<Refusal> setPattern(std::string_view utf8);
    std::optional<Refusal> setPieces(const std::string& path, int perNick, std::string_view separatorUtf8);
    std::optional<Refusal> addExamples(const std::string& path);
    std::optional<Refusal> setLike(int order, std::optional<int> minLength, std::optional<int> maxLength,
                                   bool allowExamples);
    std::optional<Refusal> addRules(const std::string& path);
    std::optional<Refusal> addTaken(const std::string& path);
    // The checks on whole nicks, and whether the rules ignore letter case.
    void setChecks(bool unique, bool singleScript, bool capitalize, bool russianSpelling, bool rulesIgnoreCase,
                   bool pronounceable);
    void setCount(std::int64_t count) { host_->setCount(count); }

    // Makes the nicks (handed to the sink) and tells how the run ended, as
    // JSON.
    std::string run(std::uint32_t seed);
    // What the settings can make, as JSON.
    std::string figures();

private:
    std::optional<Refusal> shortfall();

    BatchSink sink_;
    std::unique_ptr<PageHost> host_;
    gen::LikeExamples examples_;
};

}  // namespace web
