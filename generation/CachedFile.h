#pragma once

#include <cstdint>
#include <string>

#include "generation/TextFile.h"

namespace gen {

// The steady clock that spaces out the looks at a file; tests set it by hand.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual std::int64_t nowNs() = 0;
};

// The time on the given clock, or on the system's monotonic clock when none
// is given (read directly: it is asked once per candidate).
std::int64_t monotonicNowNs(MonotonicClock* clock);

// A file's decoded text kept in memory with the stamp it was read under. The
// file is open only while it is read. A look at the path costs one stat; the
// file is read again only when its stamp has changed, or when it was changed
// so recently that a later change could keep the same stamp.
class CachedFile {
public:
    // Between two looks at a file during a run at least this much time passes.
    static constexpr std::int64_t CheckIntervalNs = 1'000'000;

    // Looks at the file now. Returns true when the text was read anew.
    // Throws AppError when the file cannot be read, and whatever `stop`
    // throws while it is read; nothing is kept then.
    bool refresh(const std::string& path, StopCheck stop = {});
    // Looks at the file unless the last look was less than CheckIntervalNs
    // before nowNs and nothing asked for a look since.
    bool refresh(const std::string& path, std::int64_t nowNs, StopCheck stop = {});
    // The next refresh looks at the file whatever the time.
    void checkAtNextUse() { due_ = true; }
    // Reads the file whatever its stamp says.
    void reload(const std::string& path, StopCheck stop = {});
    void drop();

    bool valid() const { return valid_; }
    const std::string& text() const { return content_.text; }
    const DecodedText& content() const { return content_; }

private:
    void read(const std::string& path, StopCheck stop);

    DecodedText content_;
    FileStamp stamp_;
    std::int64_t checkedNs_ = 0;
    bool valid_ = false;
    bool recent_ = false;  // changed within the clock tick it was read in
    bool due_ = true;
};

}  // namespace gen
