#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Report.h"
#include "generation/Run.h"
#include "generation/RunSettings.h"
#include "generation/like/LikeRun.h"

namespace cli {

// Nicks in the style of examples: the command line's settings.
using LikeOptions = gen::ExampleSettings;

// What the tool says when memory ran out outside the checks that foresee
// it: the machine's memory and what to ask for instead.
std::string outOfMemoryText();

// The paragraph and the example --help adds for this mode.
const char* likeDescription();
const char* likeExamples();

// The options that go with --like (and --like itself).
std::vector<OptionInfo> likeOptionList();

// Reads the options into `like`; returns the usage error, or "". Options
// that go with --like are refused without it.
std::string readLikeOptions(const CommandLine& line, LikeOptions& like);

// An examples file as the user named it, and how it was read.
struct ExamplesFile {
    std::string path;
    gen::TextFacts facts;
};

// What the example files held.
struct LikeSetup {
    std::vector<ExamplesFile> files;
    std::size_t examples = 0;
    std::uint64_t tooLong = 0;
    std::uint64_t unmapped = 0;
};

// Reads the example files of the settings and builds the model into `run`,
// with the lengths given (--min-length and --max-length, read with the
// checks) or those of the examples. False, after saying why, when the files
// hold fewer than two usable examples or one cannot be read. With
// scoreOrders the orders are scored on held-out examples even when one is
// given. A signal throws Interrupted.
bool loadLike(const gen::RunSettings& settings, bool scoreOrders, gen::LikeRun& run, LikeSetup& setup,
              Reporter& report);

// The lines --verbose adds for this mode.
void printLikeFigures(const gen::LikeRun& run, const LikeSetup& setup, const gen::RunStats& stats, Reporter& report);

// The figures --stats prints for this mode, with the estimate from a sample,
// of the pronounceable nicks too when asked.
std::string likeStatsText(const gen::LikeRun& run, const LikeSetup& setup, bool pronounceable);

}  // namespace cli
