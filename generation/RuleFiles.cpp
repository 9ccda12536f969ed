#include "generation/RuleFiles.h"

#include <algorithm>

#include "generation/CachedFile.h"
#include "generation/Case.h"
#include "generation/RuleSet.h"

namespace gen {

// One rule file as last read: its bytes and the set of its lines.
struct RuleFiles::Cache {
    CachedFile file;
    RuleSet rules;
};

RuleFiles::RuleFiles() = default;
RuleFiles::~RuleFiles() = default;

bool RuleFiles::add(std::string path)
{
    if (contains(path))
        return false;
    paths_.push_back(std::move(path));
    caches_.push_back(std::make_unique<Cache>());
    return true;
}

void RuleFiles::clear()
{
    paths_.clear();
    caches_.clear();
}

bool RuleFiles::contains(std::string_view path) const
{
    return std::find(paths_.begin(), paths_.end(), path) != paths_.end();
}

void RuleFiles::checkAtNextUse()
{
    for (const auto& cache : caches_)
        cache->file.checkAtNextUse();
}

void RuleFiles::setIgnoreCase(bool on)
{
    if (on == ignoreCase_)
        return;
    ignoreCase_ = on;
    // A file not in memory gets its table when it is read.
    for (const auto& cache : caches_)
        if (cache->file.valid())
            cache->rules.build(cache->file.text(), cache->file.content().standIns, ignoreCase_);
}

const TextFacts* RuleFiles::facts(std::size_t index) const
{
    const CachedFile& file = caches_.at(index)->file;
    return file.valid() ? &file.content().facts : nullptr;
}

bool RuleFiles::matches(std::string_view candidate)
{
    if (ignoreCase_) {
        folded_.assign(candidate);
        for (char& c : folded_)
            c = static_cast<char>(LowerCases[static_cast<unsigned char>(c)]);
        candidate = folded_;
    }
    const std::int64_t now = paths_.empty() ? 0 : monotonicNowNs(clock_);
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        Cache& cache = *caches_[i];
        try {
            if (cache.file.refresh(paths_[i], now, stop_))
                cache.rules.build(cache.file.text(), cache.file.content().standIns, ignoreCase_, stop_);
        } catch (...) {
            // Forget the file too, so that the next test reads it again
            // rather than trusting a table that was never built.
            cache.rules.clear();
            cache.file.drop();
            rethrowAsIoError(paths_[i]);
        }
        if (cache.rules.matches(candidate))
            return true;
    }
    return false;
}

}  // namespace gen
