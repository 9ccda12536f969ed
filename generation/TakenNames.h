#pragma once

#include <string>
#include <string_view>

#include "generation/NickSet.h"
#include "generation/StopCheck.h"
#include "generation/TextFile.h"

namespace gen {

// Names already taken, read from text files of one name per line. A nick is
// taken when it equals one of them whole, the letter case of Latin and
// Russian letters aside. Empty lines, and lines longer than a nick can be,
// take nothing.
class TakenNames {
public:
    // Adds the lines of the file, asking `stop` as it goes, and gives how it
    // was read. Throws AppError when it cannot be read; the names of earlier
    // files stay.
    TextFacts load(const std::string& path, StopCheck stop = {});
    // Adds one name.
    void add(std::string_view name);

    bool empty() const { return names_.size() == 0; }
    std::size_t size() const { return names_.size(); }
    bool contains(std::string_view nick) const;
    std::size_t memoryBytes() const { return names_.memoryBytes(); }

private:
    NickSet names_;  // folded to lower case
};

}  // namespace gen
