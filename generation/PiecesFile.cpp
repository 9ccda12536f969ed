#include "generation/PiecesFile.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "generation/CachedFile.h"

namespace gen {
namespace {

std::uint32_t clampedLines(const TextFacts& facts)
{
    constexpr std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(facts.lines < most ? facts.lines : most);
}

}  // namespace

// The file as last read, with where each of its first count_ lines starts.
// A line ends where the next one starts, less its line break: 4 bytes a line,
// allocated once at its final size.
struct PiecesFile::Cache {
    CachedFile file;
    std::vector<std::uint32_t> starts;  // one more than the lines indexed

    void index(std::uint32_t limit, StopCheck stop)
    {
        starts = {};
        const std::string& text = file.text();
        const std::uint32_t lines = std::min(limit, clampedLines(file.content().facts));
        starts.reserve(std::size_t{lines} + 1);
        LineReader reader = LineReader::ofText(text);
        for (std::uint32_t i = 0; i < lines; ++i) {
            stop.tick();
            starts.push_back(static_cast<std::uint32_t>(reader.next().data() - text.data()));
        }
        const std::string_view rest = text;
        starts.push_back(static_cast<std::uint32_t>(reader.atEnd() ? rest.size() : reader.next().data() - text.data()));
    }

    void forget()
    {
        file.drop();
        starts = {};
    }
};

PiecesFile::PiecesFile() : cache_(std::make_unique<Cache>()) {}
PiecesFile::~PiecesFile() = default;

PiecesFile::LoadResult PiecesFile::load(std::string path)
{
    unload();
    try {
        cache_->file.reload(path, stop_);
        // A control character in a piece would reach the nicks.
        refuseControlCharacters(cache_->file.text(), path, stop_);
        const std::uint32_t count = clampedLines(cache_->file.content().facts);
        if (count < 2) {
            cache_->file.drop();
            return LoadResult::TooFewLines;
        }
        cache_->index(count, stop_);
        count_ = count;
    } catch (...) {
        unload();
        rethrowAsIoError(path);
    }
    path_ = std::move(path);
    return LoadResult::Loaded;
}

void PiecesFile::unload()
{
    path_.clear();
    count_ = 0;
    cache_->forget();
}

const TextFacts* PiecesFile::facts() const { return cache_->file.valid() ? &cache_->file.content().facts : nullptr; }

void PiecesFile::checkAtNextUse() { cache_->file.checkAtNextUse(); }

void PiecesFile::refresh()
{
    if (!loaded())
        return;
    try {
        if (cache_->file.refresh(path_, monotonicNowNs(clock_), stop_)) {
            refuseControlCharacters(cache_->file.text(), path_, stop_);
            cache_->index(count_, stop_);
        }
    } catch (...) {
        // Forget the text too, so that the next run reads it again rather
        // than drawing from an index that was never built.
        cache_->forget();
        rethrowAsIoError(path_);
    }
}

std::string_view PiecesFile::line(std::uint32_t index) const
{
    const std::vector<std::uint32_t>& starts = cache_->starts;
    if (std::size_t{index} + 1 >= starts.size())
        return {};
    const std::string& text = cache_->file.text();
    const std::uint32_t start = starts[index];
    std::uint32_t end = starts[index + 1];
    // The text between two starts is a line and its break; a line holds
    // neither CR nor LF.
    if (end > start && text[end - 1] == '\n')
        --end;
    if (end > start && text[end - 1] == '\r')
        --end;
    return std::string_view(text).substr(start, end - start);
}

}  // namespace gen
