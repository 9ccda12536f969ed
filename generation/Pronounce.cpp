#include "generation/Pronounce.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "generation/Alphabets.h"
#include "generation/LetterPlan.h"
#include "generation/Letters.h"
#include "generation/PronounceTables.h"
#include "generation/Random.h"
#include "generation/Spelling.h"

namespace gen {
namespace {

// Triples alone let a run go round a cycle ("стстст"), so a run also holds
// at most this many vowels, or other letters, in a row.
constexpr int MaxVowels = 3;
constexpr int MaxOthers = 4;
constexpr int Streaks = 4;  // the longest of the two

// The states of a text read a byte at a time: outside a run (0), in a run
// with its last two letters (the first of them may be the run's start) and
// how many letters of the last one's kind (vowel or not) end it, or refused
// (Dead).
constexpr int LatinBase = 1;
constexpr int RussianBase = LatinBase + (LatinLetters + 1) * LatinLetters * Streaks;
constexpr int Dead = RussianBase + (RussianLetters + 1) * RussianLetters * Streaks;
constexpr int StateCount = Dead + 1;
static_assert(SayableDraw::States == StateCount);

struct RunState {
    Script script;
    int a;  // 0 for the run's start
    int b;
    int streak;  // 1..Streaks
};

constexpr RunState decode(int state)
{
    const bool latin = state < RussianBase;
    const int letters = latin ? LatinLetters : RussianLetters;
    const int at = state - (latin ? LatinBase : RussianBase);
    const int pair = at / Streaks;
    return {latin ? Script::Latin : Script::Russian, pair / letters, pair % letters + 1, at % Streaks + 1};
}

constexpr std::uint16_t encode(Script script, int a, int b, int streak)
{
    const bool latin = script == Script::Latin;
    const int pair = a * (latin ? LatinLetters : RussianLetters) + b - 1;
    return static_cast<std::uint16_t>((latin ? LatinBase : RussianBase) + pair * Streaks + streak - 1);
}

// The soft and hard signs count among the other letters.
constexpr bool isVowel(Script script, int index) { return letterClass(letterOf(script, index)) == LetterClass::Vowel; }

constexpr bool held(Script script, int a, int b, int c)
{
    const bool latin = script == Script::Latin;
    const int n = (latin ? LatinLetters : RussianLetters) + 1;
    const auto bit = static_cast<std::size_t>((a * n + b) * n + c);
    const unsigned char byte = latin ? tables::LatinTriples[bit / 8] : tables::RussianTriples[bit / 8];
    return (byte >> (bit % 8) & 1) != 0;
}

bool endsWell(int state)
{
    if (state == 0)
        return true;
    if (state == Dead)
        return false;
    const RunState r = decode(state);
    return held(r.script, r.a, r.b, 0);
}

std::uint16_t stepOf(int state, unsigned char byte)
{
    const LetterIndex letter = LetterIndexes[byte];
    if (state == Dead)
        return Dead;
    if (letter.index == 0) {
        if (letter.script != Script::Neither)
            return Dead;
        return endsWell(state) ? 0 : Dead;
    }
    if (state == 0)
        return encode(letter.script, 0, letter.index, 1);
    const RunState r = decode(state);
    if (r.script != letter.script)
        return endsWell(state) ? encode(letter.script, 0, letter.index, 1) : Dead;
    const bool vowel = isVowel(r.script, letter.index);
    const int streak = vowel == isVowel(r.script, r.b) ? r.streak + 1 : 1;
    if (streak > (vowel ? MaxVowels : MaxOthers) || !held(r.script, r.a, r.b, letter.index))
        return Dead;
    return encode(r.script, r.b, letter.index, streak);
}

// Next[state * 256 + byte] and EndsWell[state], worked out once.
struct Steps {
    std::vector<std::uint16_t> next;
    std::vector<bool> endsWell;
    std::uint16_t at(int state, unsigned char byte) const { return next[static_cast<std::size_t>(state) * 256 + byte]; }
    // A fixed character ends a run and is not judged itself.
    std::uint16_t fixedAt(int state) const { return endsWell[static_cast<std::size_t>(state)] ? 0 : Dead; }
};

const Steps& steps()
{
    static const Steps s = [] {
        Steps t;
        t.next.resize(static_cast<std::size_t>(StateCount) * 256);
        t.endsWell.resize(StateCount);
        for (int state = 0; state < StateCount; ++state) {
            t.endsWell[state] = endsWell(state);
            // Worked out once for each letter, whatever its case, and once
            // for all the other bytes.
            std::array<std::uint16_t, LatinLetters + RussianLetters + 1> byLetter{};
            byLetter[0] = stepOf(state, '0');
            for (int i = 1; i <= LatinLetters; ++i)
                byLetter[i] = stepOf(state, static_cast<unsigned char>(letterOf(Script::Latin, i)));
            for (int i = 1; i <= RussianLetters; ++i)
                byLetter[LatinLetters + i] = stepOf(state, static_cast<unsigned char>(letterOf(Script::Russian, i)));
            for (int c = 0; c < 256; ++c) {
                const LetterIndex letter = LetterIndexes[c];
                const int at = letter.index == 0     ? 0
                    : letter.script == Script::Latin ? letter.index
                                                     : LatinLetters + letter.index;
                t.next[static_cast<std::size_t>(state) * 256 + c] =
                    letter.index == 0 && letter.script != Script::Neither ? Dead
                                                                          : byLetter[static_cast<std::size_t>(at)];
            }
        }
        return t;
    }();
    return s;
}

}  // namespace

bool isPronounceable(std::string_view text)
{
    const Steps& s = steps();
    int state = 0;
    for (const char c : text)
        state = s.at(state, static_cast<unsigned char>(c));
    return s.endsWell[static_cast<std::size_t>(state)];
}

SayableDraw::SayableDraw(const LetterPlan& plan) : width_(plan.width)
{
    const Steps& s = steps();
    for (int p = 0; p < width_; ++p) {
        const PositionPlan& position = plan.positions[p];
        letters_.emplace_back();
        fixed_.push_back(position.fixed.has_value());
        const std::array<double, 256> chance = chancesOf(position);
        for (int c = 0; c < 256; ++c)
            if (chance[c] > 0)
                letters_.back().emplace_back(static_cast<char>(c), chance[c]);
    }
    weight_.assign(static_cast<std::size_t>(width_ + 1) * StateCount, 0);
    for (int state = 0; state < Dead; ++state)
        weight_[static_cast<std::size_t>(width_) * StateCount + state] = s.endsWell[state] ? 1 : 0;
    for (int p = width_ - 1; p >= 0; --p) {
        const double* after = &weight_[static_cast<std::size_t>(p + 1) * StateCount];
        for (int state = 0; state < Dead; ++state) {
            double sum = 0;
            for (const auto& [c, q] : letters_[p])
                sum += q * after[fixed_[p] ? s.fixedAt(state) : s.at(state, static_cast<unsigned char>(c))];
            weight_[static_cast<std::size_t>(p) * StateCount + state] = sum;
        }
    }
    tables_.resize(static_cast<std::size_t>(width_) * StateCount);
}

void SayableDraw::weigh(int position, std::uint16_t state)
{
    const Steps& s = steps();
    const double* after = &weight_[static_cast<std::size_t>(position + 1) * StateCount];
    const double whole = weight_[static_cast<std::size_t>(position) * StateCount + state];
    // Room for every choice's rounding up to 1.
    constexpr double Scale = 4294967295.0 - 256;
    counts_.clear();
    outcomes_.clear();
    for (const auto& [c, q] : letters_[static_cast<std::size_t>(position)]) {
        const std::uint16_t next =
            fixed_[static_cast<std::size_t>(position)] ? s.fixedAt(state) : s.at(state, static_cast<unsigned char>(c));
        const double w = q * after[next];
        if (w <= 0)
            continue;
        counts_.push_back(std::max<std::uint32_t>(1, static_cast<std::uint32_t>(w / whole * Scale)));
        outcomes_.emplace_back(c, next);
    }
}

void SayableDraw::build(Table& t, int position, std::uint16_t state)
{
    weigh(position, state);
    columns_.resize(counts_.size());
    buildAlias(counts_, columns_, scratch_);
    t.begin = static_cast<std::uint32_t>(choices_.size());
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        total += counts_[i];
        choices_.push_back({columns_[i].threshold, outcomes_[i].second, outcomes_[i].first, columns_[i].alias});
    }
    t.total = static_cast<std::uint32_t>(total);
    t.count = static_cast<std::uint16_t>(counts_.size());
}

void SayableDraw::draw(RandomSource& random, std::string& nick)
{
    std::uint16_t state = 0;
    for (int p = 0; p < width_; ++p) {
        const Table& t = table(p, state);
        const Choice* choice = &choices_[t.begin];
        if (!fixed_[static_cast<std::size_t>(p)]) {
            choice += random.draw(t.count);
            if (random.draw(t.total) >= choice->threshold)
                choice = &choices_[t.begin + choice->alias];
        }
        nick.push_back(choice->byte);
        state = choice->next;
    }
}

double SayableDraw::chanceOf(std::string_view nick)
{
    if (static_cast<int>(nick.size()) != width_)
        return 0;
    std::uint16_t state = 0;
    double chance = 1;
    for (int p = 0; p < width_; ++p) {
        if (weight_[static_cast<std::size_t>(p) * StateCount + state] <= 0)
            return 0;
        weigh(p, state);
        double total = 0;
        for (const std::uint32_t c : counts_)
            total += c;
        bool found = false;
        for (std::size_t i = 0; i < outcomes_.size() && !found; ++i)
            if (outcomes_[i].first == nick[static_cast<std::size_t>(p)]) {
                chance *= counts_[i] / total;
                state = outcomes_[i].second;
                found = true;
            }
        if (!found)
            return 0;
    }
    return chance;
}

namespace {

// Whether any nick is left, for the count's refusals alone.
struct Any {
    bool any = false;
    Any& operator+=(const Any& other)
    {
        any = any || other.any;
        return *this;
    }
};

template <class Count> Count countSayable(const LetterPlan& plan, bool spelling, bool oneScript, StopCheck stop)
{
    // Distinct beginnings by the state of the check, the last Russian letter
    // (for spelling) and the alphabets met so far (bit 0 Latin, bit 1 Russian).
    const Steps& s = steps();
    const auto key = [](int state, int last, int set) {
        return static_cast<std::uint32_t>((state * (RussianLetters + 1) + last) * 4 + set);
    };
    // Where each key stands in `next`, -1 where it does not.
    std::vector<std::int32_t> slot(static_cast<std::size_t>(StateCount) * (RussianLetters + 1) * 4, -1);
    std::vector<std::pair<std::uint32_t, Count>> ways{{key(0, 0, 0), Count{1}}};
    std::vector<std::pair<std::uint32_t, Count>> next;
    for (int p = 0; p < plan.width; ++p) {
        stop();
        const PositionPlan& position = plan.positions[p];
        const std::array<double, 256> chance = chancesOf(position);
        next.clear();
        for (const auto& [k, from] : ways) {
            const int set = static_cast<int>(k % 4);
            const int last = static_cast<int>(k / 4 % (RussianLetters + 1));
            const int state = static_cast<int>(k / 4 / (RussianLetters + 1));
            for (int c = 0; c < 256; ++c) {
                if (chance[c] <= 0)
                    continue;
                const int to = position.fixed ? s.fixedAt(state) : s.at(state, static_cast<unsigned char>(c));
                const LetterIndex letter = LetterIndexes[c];
                const int russian = letter.script == Script::Russian ? letter.index : 0;
                const int toSet = set | static_cast<int>(letter.script);
                if (to == Dead || (spelling && !russianPairAllowed(last, russian)) || (oneScript && toSet == 3))
                    continue;
                const std::uint32_t at = key(to, spelling ? russian : 0, toSet);
                if (slot[at] < 0) {
                    slot[at] = static_cast<std::int32_t>(next.size());
                    next.emplace_back(at, from);
                } else {
                    next[static_cast<std::size_t>(slot[at])].second += from;
                }
            }
        }
        for (const auto& entry : next)
            slot[entry.first] = -1;
        ways.swap(next);
    }
    Count total{};
    for (const auto& [k, n] : ways)
        if (s.endsWell[k / 4 / (RussianLetters + 1)]
            && (!spelling || russianPairAllowed(static_cast<int>(k / 4 % (RussianLetters + 1)), 0)))
            total += n;
    return total;
}

}  // namespace

BigCount sayableNicks(const LetterPlan& plan, bool spelling, bool oneScript, StopCheck stop)
{
    return countSayable<BigCount>(plan, spelling, oneScript, stop);
}

bool anySayable(const LetterPlan& plan, bool spelling, bool oneScript, StopCheck stop)
{
    return countSayable<Any>(plan, spelling, oneScript, stop).any;
}

}  // namespace gen
