#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gen {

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
    // contiguous run of bytes. Files are consulted in list order up to the
    // first match; a file after it is not opened. Throws AppError when a file
    // it reaches cannot be opened or read.
    bool matches(std::string_view candidate);

private:
    struct Cache;
    std::vector<std::string> paths_;
    std::vector<std::unique_ptr<Cache>> caches_;  // one per path, same order
};

}  // namespace gen
