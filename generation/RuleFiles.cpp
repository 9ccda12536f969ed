#include "RuleFiles.h"

#include <algorithm>

namespace gen {

struct RuleFiles::Cache {};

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

bool RuleFiles::matches(std::string_view) { return false; }  // TODO

}  // namespace gen
