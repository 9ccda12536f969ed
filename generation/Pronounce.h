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
// letters; anything else, and a change of alphabet, ends a run. Every letter
// triple of a run, with marks for its start and its end, must be one that
// enough word forms of a dictionary of its language hold (the tables of
// scripts/pronounce-tables): "^ab", "abc", ..., "yz$", and "^a$" for a run of
// one letter; and it holds at most 3 vowels, or 4 other letters, in a row.
// A run with a letter of neither table (і, ў ...) is refused.
bool isPronounceable(std::string_view text);

// Letter mode: nicks of a plan drawn from the pronounceable ones alone, each
// with the chance it has among them when the plan draws freely (so, as the
// plan's letters are equally likely, every pronounceable nick of the plan
// equally often). A fixed character ends a run as any other character does.
// Chances are worked out in double precision and each position's choice is
// drawn from an alias table of whole numbers summing to about 2^32, two
// draws per open position: a choice's chance is its exact share rounded
// down to a multiple of about 2^-32.
class SayableDraw {
public:
    static constexpr std::size_t States = 7298;  // of the check, as Pronounce.cpp numbers them

    explicit SayableDraw(const LetterPlan& plan);

    // False when no nick of the plan is pronounceable.
    bool any() const { return weight_[0] > 0; }
    void draw(RandomSource& random, std::string& nick);
    // The chance that draw makes `nick` (tests).
    double chanceOf(std::string_view nick);

private:
    struct Choice {
        std::uint32_t threshold;  // of its alias column
        std::uint16_t next;       // the state after it
        char byte;
        std::uint8_t alias;
    };
    struct Table {
        std::uint32_t begin = 0;
        std::uint32_t total = 0;  // of the whole-number weights
        std::uint16_t count = 0;  // 0 until built
    };
    const Table& table(int position, std::uint16_t state)
    {
        Table& t = tables_[static_cast<std::size_t>(position) * States + state];
        if (t.count == 0)
            build(t, position, state);
        return t;
    }
    void build(Table& t, int position, std::uint16_t state);
    // The choices at a position in a state, as whole numbers summing to less
    // than 2^32, with the state each leads to.
    void weigh(int position, std::uint16_t state);

    int width_;
    std::vector<std::vector<std::pair<char, double>>> letters_;  // each position's bytes and chances
    std::vector<bool> fixed_;
    std::vector<double> weight_;  // (position, state): the chance of a pronounceable rest
    std::vector<Table> tables_;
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
// Whether that count is above 0, at a fraction of its cost.
bool anySayable(const LetterPlan& plan, bool spelling, bool oneScript, StopCheck stop = {});

}  // namespace gen
