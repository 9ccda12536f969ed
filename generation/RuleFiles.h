#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "generation/StopCheck.h"

namespace gen {

class MonotonicClock;
struct TextFacts;

// The ordered list of rule files and the acceptance test that rejects a
// candidate containing any non-empty line of any of them.
class RuleFiles {
public:
    RuleFiles();
    ~RuleFiles();
    RuleFiles(const RuleFiles&) = delete;
    RuleFiles& operator=(const RuleFiles&) = delete;

    // Appends the path unless an equal one (byte for byte) is listed already.
    // Returns false for such a duplicate. The file is not opened here.
    bool add(std::string path);
    void clear();

    bool empty() const { return paths_.empty(); }
    const std::vector<std::string>& paths() const { return paths_; }
    bool contains(std::string_view path) const;

    // True when a non-empty line of a rule file occurs in the candidate as a
    // contiguous run of bytes (both folded to lower case while ignoring case). Files are consulted in list order up to the
    // first match; a file after it is not opened. Each file is looked at
    // (one stat) at most once a millisecond, and always at its first use
    // after checkAtNextUse. Throws AppError when a file it reaches cannot be
    // opened or read.
    bool matches(std::string_view candidate);

    // Every file is looked at when it is next used: a run starts with that.
    void checkAtNextUse();
    // Lines match whatever the case of Latin and Russian letters (Ё and ё
    // included) while this is on; a change rebuilds the files' tables.
    void setIgnoreCase(bool on);
    // The clock that spaces out the looks; the steady clock unless a test sets one.
    void setClock(MonotonicClock& clock) { clock_ = &clock; }
    // Asked while a file is read and its lines are taken in; none by default.
    void setStopCheck(StopCheck stop) { stop_ = stop; }
    // How the file at index was read; null while it is not in memory.
    const TextFacts* facts(std::size_t index) const;

private:
    struct Cache;
    std::vector<std::string> paths_;
    std::vector<std::unique_ptr<Cache>> caches_;  // one per path, same order
    MonotonicClock* clock_ = nullptr;             // none: the system's
    StopCheck stop_;
    bool ignoreCase_ = false;
    std::string folded_;  // the candidate in lower case, while ignoring case
};

}  // namespace gen
