#include "generation/Pronounce.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "generation/Alphabets.h"
#include "generation/Case.h"
#include "generation/LetterPlan.h"
#include "generation/Letters.h"
#include "generation/PronounceTables.h"
#include "generation/Random.h"
#include "generation/Spelling.h"

namespace gen {
namespace {

// The states of a text read a byte at a time: outside a run (Outside), in a
// run of one alphabet with its last two letters (the first of them may be
// the run's start), whether it holds a vowel yet, and the excess of its
// letters' costs over their allowance, or refused (Dead). The excess lies
// between the calibration's floor and budget: a letter adds its cost less the
// allowance, the floor stops the excess from going lower, and a run whose
// excess passes the budget is refused.
constexpr int Outside = 0;

// A run without a vowel yet, of at most two letters or of more; with one.
enum Voweled { WithVowel, ShortWithout, LongWithout, VowelStates };

struct Alphabet {
    Script script;
    int letters;
    const unsigned char* costs;
    tables::Calibration calibration;
    constexpr int levels() const { return calibration.budget - calibration.floor + 1; }
    constexpr int states() const { return (letters + 1) * letters * VowelStates * levels(); }
};

constexpr Alphabet Latin{Script::Latin, LatinLetters, tables::LatinCosts.data(), tables::LatinCalibration};
constexpr Alphabet Russian{Script::Russian, RussianLetters, tables::RussianCosts.data(), tables::RussianCalibration};
constexpr int LatinBase = 1;
constexpr int RussianBase = LatinBase + Latin.states();
constexpr int Dead = RussianBase + Russian.states();
constexpr int StateCount = Dead + 1;
static_assert(StateCount < 65535, "states and their indexes are 16-bit, 65535 meaning none");

constexpr const Alphabet& alphabetOf(Script script) { return script == Script::Latin ? Latin : Russian; }

struct RunState {
    const Alphabet* alphabet;
    int a;  // 0 for the run's start
    int b;
    int voweled;
    int level;  // the excess less the floor
};

constexpr RunState decode(int state)
{
    const bool latin = state < RussianBase;
    const Alphabet& alphabet = latin ? Latin : Russian;
    int at = state - (latin ? LatinBase : RussianBase);
    const int level = at % alphabet.levels();
    at /= alphabet.levels();
    const int voweled = at % VowelStates;
    const int pair = at / VowelStates;
    return {&alphabet, pair / alphabet.letters, pair % alphabet.letters + 1, voweled, level};
}

constexpr int encode(const Alphabet& alphabet, int a, int b, int voweled, int level)
{
    const int pair = a * alphabet.letters + b - 1;
    return (alphabet.script == Script::Latin ? LatinBase : RussianBase)
        + (pair * VowelStates + voweled) * alphabet.levels() + level;
}

// The cost in bits of letter x (0: the run's end) after a and b (0, 0: the
// run's first letter).
constexpr int costOf(const Alphabet& alphabet, int a, int b, int x)
{
    const int n = alphabet.letters + 1;
    const auto at = static_cast<std::size_t>((a * n + b) * n + x);
    return alphabet.costs[at / 2] >> (at % 2 * 4) & 0xF;
}

// The level after a cost, or -1 past the budget.
constexpr int levelAfter(const Alphabet& alphabet, int level, int cost)
{
    const int next = std::max(0, level + cost - alphabet.calibration.allowance);
    return next < alphabet.levels() ? next : -1;
}

// Й, ь and ъ are no vowels; y is one.
constexpr bool isVowel(const Alphabet& alphabet, int index)
{
    return letterClass(letterOf(alphabet.script, index)) == LetterClass::Vowel;
}

int firstOf(const Alphabet& alphabet, int x)
{
    const int level = levelAfter(alphabet, -alphabet.calibration.floor, costOf(alphabet, 0, 0, x));
    if (level < 0)
        return Dead;
    return encode(alphabet, 0, x, isVowel(alphabet, x) ? WithVowel : ShortWithout, level);
}

bool endsWell(int state)
{
    if (state == Outside)
        return true;
    if (state == Dead)
        return false;
    const RunState r = decode(state);
    return r.voweled != LongWithout && levelAfter(*r.alphabet, r.level, costOf(*r.alphabet, r.a, r.b, 0)) >= 0;
}

int nextInRun(int state, int x)
{
    const RunState r = decode(state);
    const Alphabet& alphabet = *r.alphabet;
    const int level = levelAfter(alphabet, r.level, costOf(alphabet, r.a, r.b, x));
    if (level < 0)
        return Dead;
    const int voweled = isVowel(alphabet, x) || r.voweled == WithVowel ? WithVowel
        : r.a == 0                                                     ? ShortWithout
                                                                       : LongWithout;
    return encode(alphabet, r.b, x, voweled, level);
}

// The steps of every state, worked out once: a letter of the run's alphabet
// continues it; any other byte ends it.
struct Steps {
    std::vector<std::uint16_t> inRun;  // each run state's row of its alphabet's letters
    std::vector<bool> endsWell;
    std::array<std::uint16_t, LatinLetters + 1> latinFirst{};
    std::array<std::uint16_t, RussianLetters + 1> russianFirst{};

    static std::size_t rowOf(int state)
    {
        return state < RussianBase ? static_cast<std::size_t>(state - LatinBase) * LatinLetters
                                   : static_cast<std::size_t>(Latin.states()) * LatinLetters
                + static_cast<std::size_t>(state - RussianBase) * RussianLetters;
    }
    std::uint16_t at(int state, unsigned char byte) const
    {
        const LetterIndex letter = LetterIndexes[byte];
        if (state == Dead)
            return Dead;
        if (letter.index == 0)
            return letter.script == Script::Neither && endsWell[static_cast<std::size_t>(state)] ? Outside : Dead;
        const bool latin = letter.script == Script::Latin;
        const std::uint16_t first = latin ? latinFirst[letter.index] : russianFirst[letter.index];
        if (state == Outside)
            return first;
        if ((state < RussianBase) != latin)
            return endsWell[static_cast<std::size_t>(state)] ? first : Dead;
        return inRun[rowOf(state) + letter.index - 1];
    }
    // A fixed character ends a run and is not judged itself.
    std::uint16_t fixedAt(int state) const { return endsWell[static_cast<std::size_t>(state)] ? Outside : Dead; }
};

const Steps& steps()
{
    static const Steps s = [] {
        Steps t;
        t.endsWell.resize(StateCount);
        t.inRun.resize(Steps::rowOf(Dead));
        for (int state = 0; state < StateCount; ++state) {
            t.endsWell[static_cast<std::size_t>(state)] = endsWell(state);
            if (state == Outside || state == Dead)
                continue;
            const int letters = state < RussianBase ? LatinLetters : RussianLetters;
            for (int x = 1; x <= letters; ++x)
                t.inRun[Steps::rowOf(state) + static_cast<std::size_t>(x) - 1] =
                    static_cast<std::uint16_t>(nextInRun(state, x));
        }
        for (int x = 1; x <= LatinLetters; ++x)
            t.latinFirst[x] = static_cast<std::uint16_t>(firstOf(Latin, x));
        for (int x = 1; x <= RussianLetters; ++x)
            t.russianFirst[x] = static_cast<std::uint16_t>(firstOf(Russian, x));
        return t;
    }();
    return s;
}

}  // namespace

bool isPronounceable(std::string_view text)
{
    const Steps& s = steps();
    int state = 0;
    bool small = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool capital = lowerCase(byte) != byte;
        // Words glued as a user writes them: a capital after a small letter
        // starts a new run. Letter mode never makes one (its letters are
        // small, and a fixed character ends a run anyway), so its automaton
        // needs no such step.
        if (small && capital)
            state = s.fixedAt(state);
        state = s.at(state, byte);
        small = upperCase(byte) != byte;
    }
    return s.endsWell[static_cast<std::size_t>(state)];
}

SayableDraw::SayableDraw(const LetterPlan& plan) : width_(plan.width)
{
    const Steps& s = steps();
    for (int p = 0; p < width_; ++p) {
        const PositionPlan& position = plan.positions[static_cast<std::size_t>(p)];
        letters_.emplace_back();
        fixed_.push_back(position.fixed.has_value());
        const std::array<double, 256> chance = chancesOf(position);
        for (int c = 0; c < 256; ++c)
            if (chance[c] > 0)
                letters_.back().emplace_back(static_cast<char>(c), chance[c]);
    }
    // The states each position can be reached in, then the chance of a
    // pronounceable rest from each of them.
    states_.assign(static_cast<std::size_t>(width_) + 1, {});
    states_[0] = {Outside};
    std::vector<int> seen(StateCount, -1);
    for (int p = 0; p < width_; ++p) {
        std::vector<std::uint16_t>& next = states_[static_cast<std::size_t>(p) + 1];
        for (const std::uint16_t state : states_[static_cast<std::size_t>(p)])
            for (const auto& [c, q] : letters_[static_cast<std::size_t>(p)]) {
                const std::uint16_t to = stepAt(p, state, c);
                if (to != Dead && seen[to] != p) {
                    seen[to] = p;
                    next.push_back(to);
                }
            }
        std::sort(next.begin(), next.end());
    }
    where_.assign(states_.size() * StateCount, NoIndex);
    for (std::size_t p = 0; p < states_.size(); ++p)
        for (std::size_t i = 0; i < states_[p].size(); ++i)
            where_[p * StateCount + states_[p][i]] = static_cast<std::uint16_t>(i);
    weight_.resize(states_.size());
    for (const std::uint16_t state : states_.back())
        weight_.back().push_back(s.endsWell[state] ? 1 : 0);
    for (int p = width_ - 1; p >= 0; --p) {
        const auto at = static_cast<std::size_t>(p);
        for (const std::uint16_t state : states_[at]) {
            double sum = 0;
            for (const auto& [c, q] : letters_[at]) {
                const int i = indexAt(p + 1, stepAt(p, state, c));
                sum += i < 0 ? 0 : q * weight_[at + 1][static_cast<std::size_t>(i)];
            }
            weight_[at].push_back(sum);
        }
    }
    for (int p = 0; p < width_; ++p)
        tables_.emplace_back(states_[static_cast<std::size_t>(p)].size());
}

std::uint16_t SayableDraw::stepAt(int position, std::uint16_t state, char c) const
{
    const Steps& s = steps();
    return fixed_[static_cast<std::size_t>(position)] ? s.fixedAt(state) : s.at(state, static_cast<unsigned char>(c));
}

int SayableDraw::indexAt(int position, std::uint16_t state) const
{
    const std::uint16_t at = where_[static_cast<std::size_t>(position) * StateCount + state];
    return at == NoIndex ? -1 : at;
}

bool SayableDraw::any() const { return weight_[0][0] > 0; }

void SayableDraw::weigh(int position, std::uint16_t index)
{
    const auto at = static_cast<std::size_t>(position);
    const std::uint16_t state = states_[at][index];
    const double whole = weight_[at][index];
    // Room for every choice's rounding up to 1.
    constexpr double Scale = 4294967295.0 - 256;
    counts_.clear();
    outcomes_.clear();
    for (const auto& [c, q] : letters_[at]) {
        const int next = indexAt(position + 1, stepAt(position, state, c));
        const double w = next < 0 ? 0 : q * weight_[at + 1][static_cast<std::size_t>(next)];
        if (w <= 0)
            continue;
        counts_.push_back(std::max<std::uint32_t>(1, static_cast<std::uint32_t>(w / whole * Scale)));
        outcomes_.emplace_back(c, static_cast<std::uint16_t>(next));
    }
}

void SayableDraw::build(Table& t, int position, std::uint16_t index)
{
    weigh(position, index);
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
    std::uint16_t index = 0;
    for (int p = 0; p < width_; ++p) {
        const Table& t = table(p, index);
        const Choice* choice = &choices_[t.begin];
        if (!fixed_[static_cast<std::size_t>(p)]) {
            choice += random.draw(t.count);
            if (random.draw(t.total) >= choice->threshold)
                choice = &choices_[t.begin + choice->alias];
        }
        nick.push_back(choice->byte);
        index = choice->next;
    }
}

double SayableDraw::chanceOf(std::string_view nick)
{
    if (static_cast<int>(nick.size()) != width_ || !any())
        return 0;
    std::uint16_t index = 0;
    double chance = 1;
    for (int p = 0; p < width_; ++p) {
        weigh(p, index);
        double total = 0;
        for (const std::uint32_t c : counts_)
            total += c;
        bool found = false;
        for (std::size_t i = 0; i < outcomes_.size() && !found; ++i)
            if (outcomes_[i].first == nick[static_cast<std::size_t>(p)]) {
                chance *= counts_[i] / total;
                index = outcomes_[i].second;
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
    static Any one() { return {true}; }
    Any times(double) const { return *this; }
    Any& operator+=(const Any& other)
    {
        any = any || other.any;
        return *this;
    }
};

// How many nicks are left.
struct Distinct {
    BigCount count;
    static Distinct one() { return {BigCount{1}}; }
    const Distinct& times(double) const { return *this; }
    Distinct& operator+=(const Distinct& other)
    {
        count += other.count;
        return *this;
    }
};

// Distinct beginnings by the state of the check, the last Russian letter
// (for spelling) and the alphabets met so far (bit 0 Latin, bit 1 Russian).
// In a run of Russian letters the state holds the last of them, and in a run
// of Latin ones there is none, so only the state outside a run (after a fixed
// letter) carries it apart: as one of RussianLetters + 1 states past the
// others.
struct Key {
    static std::uint32_t of(int state, int last, int set)
    {
        const int at = state == Outside ? StateCount + last : state;
        return static_cast<std::uint32_t>(at * 4 + set);
    }
    static int state(std::uint32_t key) { return key / 4 >= StateCount ? Outside : static_cast<int>(key / 4); }
    static int last(std::uint32_t key)
    {
        const auto at = static_cast<int>(key / 4);
        if (at >= StateCount)
            return at - StateCount;
        return at >= RussianBase && at < Dead ? decode(at).b : 0;
    }
    static int set(std::uint32_t key) { return static_cast<int>(key % 4); }
    static constexpr std::size_t Count = static_cast<std::size_t>(StateCount + RussianLetters + 1) * 4;
};

template <class Count> Count countSayable(const LetterPlan& plan, bool spelling, bool oneScript, StopCheck stop)
{
    const Steps& s = steps();
    // Where each key stands in `next`, -1 where it does not.
    std::vector<std::int32_t> slot(Key::Count, -1);
    std::vector<std::pair<std::uint32_t, Count>> ways{{Key::of(Outside, 0, 0), Count::one()}};
    std::vector<std::pair<std::uint32_t, Count>> next;
    for (int p = 0; p < plan.width; ++p) {
        stop();
        const PositionPlan& position = plan.positions[static_cast<std::size_t>(p)];
        const std::array<double, 256> chance = chancesOf(position);
        next.clear();
        for (const auto& [k, from] : ways) {
            const int set = Key::set(k);
            const int last = Key::last(k);
            const int state = Key::state(k);
            for (int c = 0; c < 256; ++c) {
                if (chance[c] <= 0)
                    continue;
                const int to = position.fixed ? s.fixedAt(state) : s.at(state, static_cast<unsigned char>(c));
                const LetterIndex letter = LetterIndexes[c];
                const int russian = letter.script == Script::Russian ? letter.index : 0;
                const int toSet = set | static_cast<int>(letter.script);
                if (to == Dead || (spelling && !russianPairAllowed(last, russian)) || (oneScript && toSet == 3))
                    continue;
                const std::uint32_t at = Key::of(to, spelling ? russian : 0, toSet);
                if (slot[at] < 0) {
                    slot[at] = static_cast<std::int32_t>(next.size());
                    next.emplace_back(at, from.times(chance[c]));
                } else {
                    next[static_cast<std::size_t>(slot[at])].second += from.times(chance[c]);
                }
            }
        }
        for (const auto& entry : next)
            slot[entry.first] = -1;
        ways.swap(next);
    }
    Count total{};
    for (const auto& [k, n] : ways)
        if (s.endsWell[static_cast<std::size_t>(Key::state(k))] && (!spelling || russianPairAllowed(Key::last(k), 0)))
            total += n;
    return total;
}

// How many nicks are left, with the sum of their chances and of their
// squares, for the chances of the draw among them.
struct Weighed {
    BigCount count;
    long double sum = 0;
    long double squares = 0;
    static Weighed one() { return {BigCount{1}, 1, 1}; }
    Weighed times(double chance) const
    {
        const long double c = chance;
        return {count, sum * c, squares * c * c};
    }
    Weighed& operator+=(const Weighed& other)
    {
        count += other.count;
        sum += other.sum;
        squares += other.squares;
        return *this;
    }
};

}  // namespace

SayableSpace sayableSpace(const LetterPlan& plan, bool spelling, bool oneScript, StopCheck stop)
{
    const Weighed w = countSayable<Weighed>(plan, spelling, oneScript, stop);
    SayableSpace space{w.count, 0, false};
    if (w.sum <= 0)
        return space;
    space.collision = w.squares / (w.sum * w.sum);
    // Every nick left is as likely as any other when the chance that two are
    // equal is one over their number.
    space.equallyLikely = std::abs(space.collision * static_cast<long double>(std::exp2(w.count.log2())) - 1) < 1e-9L;
    return space;
}

BigCount sayableNicks(const LetterPlan& plan, bool spelling, bool oneScript, StopCheck stop)
{
    return countSayable<Distinct>(plan, spelling, oneScript, stop).count;
}

bool anySayable(const LetterPlan& plan, bool spelling, bool oneScript, StopCheck stop)
{
    return countSayable<Any>(plan, spelling, oneScript, stop).any;
}

}  // namespace gen
