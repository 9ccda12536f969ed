#include "generation/CachedFile.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace gen {
namespace {

std::int64_t coarseNowNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

std::int64_t monotonicNowNs(MonotonicClock* clock)
{
    if (clock)
        return clock->nowNs();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool CachedFile::refresh(const std::string& path, std::int64_t nowNs, StopCheck stop)
{
    if (valid_ && !due_ && nowNs - checkedNs_ < CheckIntervalNs)
        return false;
    const bool fresh = refresh(path, stop);
    checkedNs_ = nowNs;
    due_ = false;
    return fresh;
}

bool CachedFile::refresh(const std::string& path, StopCheck stop)
{
    FileStamp now;
    bool regular = false;
    if (const int err = stampNow(path, now, regular); err != 0) {
        drop();
        throwIoError(err, path);
    }
    if (valid_ && !recent_ && regular && now == stamp_)
        return false;
    read(path, stop);
    return true;
}

void CachedFile::reload(const std::string& path, StopCheck stop) { read(path, stop); }

void CachedFile::drop()
{
    valid_ = false;
    recent_ = false;
    content_ = DecodedText();
    stamp_ = FileStamp{};
}

void CachedFile::read(const std::string& path, StopCheck stop)
{
    valid_ = false;
    const std::int64_t startedNs = coarseNowNs();
    try {
        // The old text goes first, so that two never take memory at once.
        content_ = DecodedText();
        std::string bytes;
        stamp_ = readFileBytes(path, bytes, stop);
        content_ = decodeText(std::move(bytes), stop);
    } catch (...) {
        drop();
        rethrowAsIoError(path);
    }
    // A change within the clock tick of the reading could leave the stamp as
    // it is, so such a file is read again at its next use, until its last
    // change lies before the reading. Every change sets the change time,
    // which, unlike the modification time, cannot be set to the future by
    // hand. Times in whole seconds (file systems that keep no finer ones)
    // get two seconds of margin.
    constexpr std::int64_t second = 1'000'000'000;
    const std::int64_t changed = stamp_.ctimeNs;
    const std::int64_t margin = changed % second == 0 ? 2 * second : 0;
    recent_ = changed + margin >= startedNs && changed <= startedNs + second;
    valid_ = true;
}

}  // namespace gen
