#include "PiecesFile.h"

#include <limits>
#include <vector>

#include "TextFile.h"

namespace gen {

// The file as last read, with where each of its first count_ lines lies.
struct PiecesFile::Cache {
    struct Span {
        std::uint32_t start;
        std::uint32_t length;
    };

    CachedFile file;
    std::vector<Span> lines;

    void index(std::uint32_t limit)
    {
        lines.clear();
        const std::string& bytes = file.bytes();
        for (LineReader reader(bytes); !reader.atEnd() && lines.size() < limit;) {
            const std::string_view line = reader.next();
            lines.push_back({static_cast<std::uint32_t>(line.data() - bytes.data()),
                             static_cast<std::uint32_t>(line.size())});
        }
        lines.shrink_to_fit();
    }
};

namespace {

std::uint32_t countLines(std::string_view bytes)
{
    std::uint32_t count = 0;
    for (LineReader reader(bytes); !reader.atEnd(); reader.next())
        if (count < std::numeric_limits<std::uint32_t>::max())
            ++count;
    return count;
}

}  // namespace

PiecesFile::PiecesFile() : cache_(std::make_unique<Cache>()) {}
PiecesFile::~PiecesFile() = default;

PiecesFile::LoadResult PiecesFile::load(std::string path)
{
    unload();
    try {
        cache_->file.reload(path);
        const std::uint32_t count = countLines(cache_->file.bytes());
        if (count < 2) {
            cache_->file.drop();
            return LoadResult::TooFewLines;
        }
        cache_->index(count);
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
    cache_->file.drop();
    cache_->lines = {};
}

void PiecesFile::refresh()
{
    if (!loaded())
        return;
    try {
        if (cache_->file.refresh(path_))
            cache_->index(count_);
    } catch (...) {
        // Forget the text too, so that the next run reads it again rather
        // than drawing from an index that was never built.
        cache_->file.drop();
        cache_->lines = {};
        rethrowAsIoError(path_);
    }
}

std::string_view PiecesFile::line(std::uint32_t index) const
{
    if (index >= cache_->lines.size())
        return {};
    const Cache::Span span = cache_->lines[index];
    return std::string_view(cache_->file.bytes()).substr(span.start, span.length);
}

}  // namespace gen
