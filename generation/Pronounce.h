#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generation/AliasTable.h"
#include "generation/BigCount.h"
#include "generation/StopCheck.h"

namespace gen {

struct LetterPlan;
class RandomSource;

// Whether the letters of a text could be words of their alphabets. The text
// falls into runs of Latin or of Russian letters, capitals as their small
// letters; anything else, a change of alphabet, and a capital after a small
// letter («ВладимирВсеволод») end a run. A letter
// model of each language (scripts/pronounce-tables) gives every letter of a
// run, and the run's end, a cost in bits after the two letters before it; a
// run is refused where its costs, less an allowance a letter, add up to more
// than real words of the language spend on any of their stretches. A run of
// three letters or more also holds a vowel (й, ь and ъ are none; y is one).
// A run with a letter of neither alphabet (і, ў ...) is refused.
bool isPronounceable(std::string_view text);

// Letter mode: nicks of a plan drawn from the pronounceable ones alone, each
// with the chance it has among them when the plan draws freely (so, as the
// plan's letters are equally likely, every pronounceable nick of the plan
// equally often). A fixed character ends a run as any other character does.
// Chances are worked out in double precision, over the states of the check
// each position can be reached in, and each position's choice is drawn from
// an alias table of whole numbers summing to about 2^32, two draws per open
// position: a choice's chance is its exact share rounded down to a multiple
// of about 2^-32.
class SayableDraw {
public:
    explicit SayableDraw(const LetterPlan& plan);

    // False when no nick of the plan is pronounceable.
    bool any() const;
    void draw(RandomSource& random, std::string& nick);
    // The chance that draw makes `nick` (tests).
    double chanceOf(std::string_view nick);

private:
    struct Choice {
        std::uint32_t threshold;  // of its alias column
        std::uint16_t next;       // the index of the state after it, at the next position
        char byte;
        std::uint8_t alias;
    };
    struct Table {
        std::uint32_t begin = 0;
        std::uint32_t total = 0;  // of the whole-number weights
        std::uint16_t count = 0;  // 0 until built
    };
    const Table& table(int position, std::uint16_t index)
    {
        Table& t = tables_[static_cast<std::size_t>(position)][index];
        if (t.count == 0)
            build(t, position, index);
        return t;
    }
    std::uint16_t stepAt(int position, std::uint16_t state, char c) const;
    // Where a state stands among those of a position, -1 if it cannot be there.
    int indexAt(int position, std::uint16_t state) const;
    void build(Table& t, int position, std::uint16_t index);
    // The choices at a position in a state, as whole numbers summing to less
    // than 2^32, with the index of the state each leads to.
    void weigh(int position, std::uint16_t index);

    int width_;
    std::vector<std::vector<std::pair<char, double>>> letters_;  // each position's bytes and chances
    std::vector<bool> fixed_;
    std::vector<std::vector<std::uint16_t>> states_;  // each position's reachable states, sorted
    static constexpr std::uint16_t NoIndex = 0xFFFF;
    std::vector<std::uint16_t> where_;         // (position, state): its index among them, or NoIndex
    std::vector<std::vector<double>> weight_;  // beside them: the chance of a pronounceable rest
    std::vector<std::vector<Table>> tables_;
    std::vector<Choice> choices_;
    std::vector<std::uint32_t> counts_;  // of weigh
    std::vector<std::pair<char, std::uint16_t>> outcomes_;
    AliasScratch scratch_;
    std::vector<AliasColumn> columns_;
};

// Letter mode: how many distinct nicks of the plan are pronounceable; with
// spelling, keep to Russian spelling too; with oneScript, do not mix Latin
// and Russian letters either.
BigCount sayableNicks(const LetterPlan& plan, bool spelling, bool oneScript, StopCheck stop = {});
// The same count, with the chance that two nicks the run makes are equal,
// as the run draws them from among those that pass (pronounceable ones from
// the SayableDraw, then drawn again until they pass the other checks).
struct SayableSpace {
    BigCount distinct;
    long double collision = 0;   // 0 when none is left
    bool equallyLikely = false;  // every nick left has the same chance
};
SayableSpace sayableSpace(const LetterPlan& plan, bool spelling, bool oneScript, StopCheck stop = {});
// Whether that count is above 0, at a fraction of its cost.
bool anySayable(const LetterPlan& plan, bool spelling, bool oneScript, StopCheck stop = {});

}  // namespace gen
