#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "generation/Random.h"
#include "generation/like/LikeRun.h"

namespace bench {

// n examples in the style of the starter names, or of random Russian
// letters, 4 to 11 of them. A list of names holds each name once; so do the
// names here when there are few enough for that.
inline gen::LikeExamples makeExamples(std::size_t n, bool names)
{
    gen::LikeExamples examples;
    gen::Lcg random(2024);
    std::string word;
    if (!names) {
        for (std::size_t i = 0; i < n; ++i) {
            word.clear();
            for (std::uint32_t k = 4 + random.draw(8); k > 0; --k)
                word.push_back(static_cast<char>(0xE0 + random.draw(32)));
            examples.addLine(word);
        }
        return examples;
    }
    gen::LikeExamples starter;
    starter.addFile(KLICHKOPLET_EXAMPLES_DIR "/names.txt");
    gen::LikeRun like;
    like.build(starter, 2);
    std::set<std::string> seen;
    while (examples.count() < n) {
        word.clear();
        like.model.make(random, word, gen::LikeExamples::MaxLength);
        if (n > 100000 || seen.insert(word).second)
            examples.addLine(word);
    }
    return examples;
}

}  // namespace bench
