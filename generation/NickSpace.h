#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "generation/BigCount.h"
#include "generation/ChanceGroups.h"
#include "generation/StopCheck.h"

namespace gen {

struct LetterPlan;
class PiecesFile;

// What a run's settings can make, before rules and the checks on whole
// nicks. Where a figure cannot be had exactly it is a bound, and says so.
struct NickSpace {
    BigCount distinct;          // distinct nicks
    bool distinctExact = true;  // else an upper bound
    // Letter mode: the distinct nicks that do not mix Latin and Russian letters.
    std::optional<BigCount> oneScript;
    long double collisionBits = 0;    // -log2 of the chance that two nicks are equal
    bool collisionExact = true;       // else an upper bound (the chance is at least that)
    std::vector<ChanceGroup> groups;  // of the nicks, or of the sequences of lines
    bool groupsExact = true;          // else of sequences of lines: repeats from them are a lower bound
    bool chancesExact = true;         // else the groups hold ranges of chances (see ChanceProduct)
};

// From the chances of each position's letters, as the run draws them.
// Without chances, only the counts are worked out (groups stay empty and
// collisionBits 0), which is quick for any pattern.
NickSpace letterSpace(const LetterPlan& plan, bool chances = true, StopCheck stop = {});

// From the lines of the pieces file and their multiplicities. Glued pieces
// can give one nick in two ways ("ab"+"c" and "a"+"bc"), and the cut to 32
// characters merges nicks too: when there are few enough sequences of lines,
// every one is glued and the figures are exact; otherwise they are those of
// the sequences of lines (cut to 32 characters each), which bound the nicks'.
// The separator goes between pieces, counted in the cut. Without chances,
// only the counts are worked out. Either way time and memory grow with the
// file's lines alone, not with perNick.
NickSpace pieceSpace(const PiecesFile& pieces, int perNick, std::string_view separator = {}, bool chances = true,
                     StopCheck stop = {});

// The expected number of nicks in a run of `count` that equal an earlier
// nick of the run: exact when low == high, otherwise bounds. Groups of
// sequences of lines (groupsExact false) give a lower bound on the nicks'.
Repeats expectedRepeats(const NickSpace& space, std::int64_t count);

}  // namespace gen
