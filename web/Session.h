#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "formats/Pattern.h"
#include "generation/RunSettings.h"
#include "generation/like/LikeRun.h"
#include "web/PageHost.h"
#include "web/Refusal.h"

namespace web {

// A pattern's error as the page's sentence.
std::string patternMessage(const formats::PatternError& error);

// The settings of one run or one set of figures: the page's settings object
// (JSON), read into the engine's settings, with the files it names read from
// the module's file system (a file id names the file /f/<id>). Each setting
// is checked as it is read; the first refused one is answered.
class Session {
public:
    explicit Session(BatchSink sink) : sink_(sink) { reset(); }

    void reset();
    std::optional<Refusal> configure(std::string_view json);

    // Makes the nicks (handed to the sink) and tells how the run ended, as
    // JSON.
    std::string run(std::uint32_t seed);
    // What the settings can make, as JSON.
    std::string figures();
    // How the file at path reads, as JSON, for the page's note on it: its
    // encoding, lines, the characters read as "?" and the ill-formed
    // sequences among them with the first one's line, or why it is refused.
    static std::string fileFacts(const std::string& path);

private:
    std::optional<Refusal> setPattern(std::string_view utf8, gen::RunSettings& settings);
    std::optional<Refusal> setSeparator(std::string_view utf8, gen::RunSettings& settings);
    std::optional<Refusal> loadFiles(const gen::RunSettings& settings);
    std::optional<Refusal> loadExamples(const gen::RunSettings& settings);
    std::optional<Refusal> shortfall();

    BatchSink sink_;
    std::unique_ptr<PageHost> host_;
    gen::LikeExamples examples_;
};

}  // namespace web
