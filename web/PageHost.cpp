#include "web/PageHost.h"

#include <emscripten.h>

namespace web {
namespace {

// Batches go out at least this often, so that the page shows progress, and
// before they grow past this size.
constexpr double BatchMilliseconds = 50;
constexpr std::size_t BatchBytes = std::size_t{1} << 20;

}  // namespace

void PageHost::startRun()
{
    bytes_.clear();
    ends_.clear();
    made_ = 0;
    messages_.clear();
    flushedAt_ = emscripten_get_now();
}

void PageHost::flushIfDue()
{
    if (bytes_.size() >= BatchBytes || emscripten_get_now() - flushedAt_ >= BatchMilliseconds)
        flush();
}

void PageHost::flush()
{
    sink_(bytes_.data(), bytes_.size(), ends_.data(), ends_.size(), made_);
    bytes_.clear();
    ends_.clear();
    flushedAt_ = emscripten_get_now();
}

}  // namespace web
