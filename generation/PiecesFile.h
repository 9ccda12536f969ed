#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "generation/StopCheck.h"

namespace gen {

class MonotonicClock;
struct TextFacts;

// The loaded pieces file: its path and the number of lines counted when it
// was loaded. The text is kept in memory between uses and read anew only when
// the file on disk has changed.
class PiecesFile {
public:
    enum class LoadResult { Loaded, TooFewLines };

    PiecesFile();
    ~PiecesFile();
    PiecesFile(const PiecesFile&) = delete;
    PiecesFile& operator=(const PiecesFile&) = delete;

    // Reads the file and counts its lines. Fewer than two lines, or an
    // AppError thrown for an unreadable file (or what the stop check throws),
    // leave no pieces file loaded.
    LoadResult load(std::string path);
    void unload();

    bool loaded() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::uint32_t count() const { return count_; }

    // Makes sure the text in memory is the file's present text (re-reading it
    // when it changed), looking at the file at most once a millisecond.
    // Throws AppError when the file cannot be read.
    void refresh();
    // The next refresh looks at the file: a run starts with that.
    void checkAtNextUse();
    // The clock that spaces out the looks; the steady clock unless a test sets one.
    void setClock(MonotonicClock& clock) { clock_ = &clock; }
    // Asked while the file is read and its lines are found; none by default.
    void setStopCheck(StopCheck stop) { stop_ = stop; }
    // How the text in memory was read; null when none is.
    const TextFacts* facts() const;
    // Line index + 1 of the present text; an empty line past its end.
    std::string_view line(std::uint32_t index) const;

private:
    struct Cache;
    std::string path_;
    std::uint32_t count_ = 0;
    std::unique_ptr<Cache> cache_;
    MonotonicClock* clock_ = nullptr;  // none: the system's
    StopCheck stop_;
};

}  // namespace gen
