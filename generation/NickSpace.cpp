#include "generation/NickSpace.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "generation/LetterPlan.h"
#include "generation/PiecesFile.h"
#include "generation/Run.h"
#include "generation/Script.h"
#include "generation/TextHash.h"

namespace gen {
namespace {

// Sequences of lines glued one by one to get exact figures for piece mode.
constexpr long double GlueLimit = 1 << 17;

// The distinct texts of the pieces file's lines, each cut to what a nick
// holds, and how often each comes: one pass over the lines. The table has
// 8-byte slots, at most half of them in use, and grows with the distinct
// texts, not with the lines.
class LineCounts {
public:
    LineCounts(const PiecesFile& pieces, StopCheck& stop) : pieces_(pieces)
    {
        const std::uint32_t lines = pieces.count();
        for (std::uint32_t i = 0; i < lines; ++i) {
            stop.tick();
            add(i, stop);
        }
    }

    std::size_t size() const { return first_.size(); }
    std::string_view text(std::size_t i) const { return cut(first_[i]); }
    std::uint32_t count(std::size_t i) const { return counts_[i]; }

private:
    // A slot: the top 32 bits of the text's hash, and the text's index + 1
    // below them; 0 when free. The table is indexed by the hash's top bits.
    static constexpr std::uint64_t IndexMask = 0xFFFFFFFFull;

    std::string_view cut(std::uint32_t line) const { return pieces_.line(line).substr(0, MaxNickLength); }

    void add(std::uint32_t line, StopCheck& stop)
    {
        if ((first_.size() + 1) * 2 > slots_.size())
            grow(stop);
        const std::string_view text = cut(line);
        const std::uint64_t hash = textHash(text);
        const std::uint64_t tag = hash & ~IndexMask;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash >> shift_;; i = (i + 1) & mask) {
            const std::uint64_t slot = slots_[i];
            if (slot == 0) {
                first_.push_back(line);
                counts_.push_back(1);
                slots_[i] = tag | first_.size();
                return;
            }
            const std::size_t index = (slot & IndexMask) - 1;
            if ((slot & ~IndexMask) == tag && cut(first_[index]) == text) {
                ++counts_[index];
                return;
            }
        }
    }

    void grow(StopCheck& stop)
    {
        const std::size_t size = std::max<std::size_t>(64, slots_.size() * 2);
        std::vector<std::uint64_t> table;
        fillAsking(table, size, stop);
        const unsigned shift = 64 - static_cast<unsigned>(std::countr_zero(size));
        for (const std::uint64_t slot : slots_) {
            stop.tick();
            if (slot == 0)
                continue;
            std::size_t i = (slot & ~IndexMask) >> shift;  // the tag holds the top bits
            while (table[i] != 0)
                i = (i + 1) & (size - 1);
            table[i] = slot;
        }
        slots_ = std::move(table);
        shift_ = shift;
    }

    const PiecesFile& pieces_;
    std::vector<std::uint32_t> first_;   // the first line of each distinct text
    std::vector<std::uint32_t> counts_;  // its lines
    std::vector<std::uint64_t> slots_;
    unsigned shift_ = 64;
};

// A nick glued from a sequence of lines, and the chance of the sequences
// that give it.
struct Glued {
    std::array<char, MaxNickLength> text{};
    std::size_t length = 0;
    long double chance = 0;

    std::string_view view() const { return {text.data(), length}; }
};

// Glues every sequence of perNick distinct texts, as the run would, and
// works out the figures of the nicks they give: at most GlueLimit of them,
// kept in one array with a table of their places.
void glueAll(const LineCounts& texts, std::uint32_t lines, int perNick, std::string_view separator, bool chances,
             StopCheck& stop, NickSpace& space)
{
    const std::size_t d = texts.size();
    const auto sequences = static_cast<std::size_t>(std::pow(static_cast<long double>(d), perNick));
    std::vector<Glued> nicks;
    nicks.reserve(sequences);
    std::vector<std::uint32_t> places;  // index + 1 into nicks; 0 free
    fillAsking(places, std::bit_ceil(2 * sequences), stop);
    const std::size_t mask = places.size() - 1;
    std::vector<std::size_t> pick(static_cast<std::size_t>(perNick), 0);
    Glued nick;
    for (bool more = d > 0; more;) {
        stop.tick();
        nick.length = 0;
        nick.chance = 1;
        const auto append = [&nick](std::string_view part) {
            part = part.substr(0, MaxNickLength - nick.length);
            std::copy(part.begin(), part.end(), nick.text.begin() + static_cast<std::ptrdiff_t>(nick.length));
            nick.length += part.size();
        };
        for (std::size_t k = 0; k < pick.size(); ++k) {
            if (k > 0)
                append(separator);
            append(texts.text(pick[k]));
            nick.chance *= static_cast<long double>(texts.count(pick[k])) / lines;
        }
        for (std::size_t i = textHash(nick.view()) & mask;; i = (i + 1) & mask) {
            if (places[i] == 0) {
                nicks.push_back(nick);
                places[i] = static_cast<std::uint32_t>(nicks.size());
                break;
            }
            if (Glued& same = nicks[places[i] - 1]; same.view() == nick.view()) {
                same.chance += nick.chance;
                break;
            }
        }
        more = false;
        for (std::size_t& i : pick) {
            if (++i < d) {
                more = true;
                break;
            }
            i = 0;
        }
    }
    space.distinct = BigCount(nicks.size());
    if (!chances)
        return;
    long double squares = 0;
    std::vector<ChanceGroup> groups;
    groups.reserve(nicks.size());
    for (const Glued& n : nicks) {
        stop.tick();
        groups.push_back({n.chance, n.chance, n.chance});
        squares += n.chance * n.chance;
    }
    stop();
    joinEqualChances(groups);
    stop();
    space.groups = std::move(groups);
    space.collisionBits = -std::log2(squares);
}

}  // namespace

NickSpace letterSpace(const LetterPlan& plan, bool chances, StopCheck stop)
{
    NickSpace space;
    BigCount distinct(1), latin(1), russian(1), neither(1);
    ChanceProduct product(stop);
    for (int p = 0; p < plan.width; ++p) {
        const std::array<double, 256> chance = chancesOf(plan.positions[p]);
        std::uint32_t count[3] = {0, 0, 0};  // neither, Latin, Russian
        long double squares = 0;
        std::vector<ChanceGroup> position;
        for (int c = 0; c < 256; ++c) {
            if (chance[c] <= 0)
                continue;
            ++count[static_cast<int>(scriptOf(static_cast<unsigned char>(c)))];
            squares += static_cast<long double>(chance[c]) * chance[c];
            position.push_back({chance[c], chance[c], chance[c]});
        }
        distinct *= count[0] + count[1] + count[2];
        latin *= count[0] + count[1];
        russian *= count[0] + count[2];
        neither *= count[0];
        if (chances) {
            space.collisionBits -= std::log2(squares);
            product.times(std::move(position));
        }
    }
    if (chances) {
        space.groups = product.groups();
        space.chancesExact = product.exact();
    }
    // Every letter belongs to one script or none: a nick keeps to one script
    // when it has only Latin and neutral letters or only Russian and neutral
    // ones; those with neutral letters alone are in both.
    space.distinct = distinct;
    BigCount one = latin;
    one += russian;
    one -= neither;
    space.oneScript = one;
    return space;
}

namespace {

// At most how many nicks sequences of perNick lines make once the cut to
// MaxNickLength is counted: what comes after a line that reaches the cut is
// never seen, so the sequences are counted by the room left at each line.
BigCount cutSequences(const LineCounts& texts, int perNick, std::size_t separator, StopCheck& stop)
{
    constexpr std::size_t Room = MaxNickLength;
    std::array<std::uint32_t, Room + 1> ofLength{};  // distinct texts of each length, cut already
    for (std::size_t i = 0; i < texts.size(); ++i) {
        stop.tick();
        ++ofLength[texts.text(i).size()];
    }
    // after[room]: the nicks the lines still to come make in `room` characters.
    std::vector<BigCount> after(Room + 1, BigCount(1));
    for (int j = 1; j <= perNick; ++j) {
        std::vector<BigCount> now(Room + 1, BigCount(1));
        for (std::size_t room = 1; room <= Room; ++room) {
            BigCount n(0);
            for (std::size_t length = 0; length <= Room; ++length) {
                if (ofLength[length] == 0)
                    continue;
                // Cut, or the last line, or no room after its separator: the nick ends.
                const bool ends = length >= room || j == 1 || length + separator >= room;
                BigCount these = ends ? BigCount(1) : after[room - length - separator];
                these *= ofLength[length];
                n += these;
            }
            now[room] = n;
        }
        after = std::move(now);
    }
    return after[Room];
}

}  // namespace

NickSpace pieceSpace(const PiecesFile& pieces, int perNick, std::string_view separator, bool chances, StopCheck stop)
{
    // A line never adds more than a nick holds.
    const LineCounts texts(pieces, stop);
    const std::uint32_t lines = pieces.count();
    const std::size_t d = texts.size();
    NickSpace space;
    if (std::pow(static_cast<long double>(d), perNick) <= GlueLimit) {
        glueAll(texts, lines, perNick, separator, chances, stop, space);
        return space;
    }

    // Sequences of different lines give different nicks when every line
    // has one same length and nothing is cut; otherwise they can meet.
    const std::size_t length = texts.text(0).size();
    const auto k = static_cast<std::size_t>(perNick);
    bool oneWay = length > 0 && length * k + separator.size() * (k - 1) <= MaxNickLength;
    for (std::size_t i = 0; oneWay && i < d; ++i) {
        stop.tick();
        oneWay = texts.text(i).size() == length;
    }
    space.distinctExact = space.collisionExact = space.groupsExact = oneWay || perNick == 1;
    space.distinct = BigCount(1);
    for (int i = 0; i < perNick; ++i)
        space.distinct *= static_cast<std::uint32_t>(d);
    if (!oneWay) {
        const BigCount cut = cutSequences(texts, perNick, separator.size(), stop);
        if (cut.log2() < space.distinct.log2())
            space.distinct = cut;
    }
    if (!chances)
        return space;

    // One draw: the lines that come m times make one group of chance m / lines.
    // Lines of different counts add up to at least 1 + 2 + ... of them, so
    // there are fewer counts than the square root of twice the lines.
    std::unordered_map<std::uint32_t, std::uint64_t> textsOfCount;
    long double squares = 0;
    for (std::size_t i = 0; i < d; ++i) {
        stop.tick();
        ++textsOfCount[texts.count(i)];
        const long double q = static_cast<long double>(texts.count(i)) / lines;
        squares += q * q;
    }
    std::vector<ChanceGroup> draw;
    for (const auto& [count, n] : textsOfCount) {
        const long double q = static_cast<long double>(count) / lines;
        draw.push_back({q, q, q * static_cast<long double>(n)});
    }
    ChanceProduct product(stop);
    for (int i = 0; i < perNick; ++i)
        product.times(draw);
    space.groups = product.groups();
    space.chancesExact = product.exact();
    space.collisionBits = -perNick * std::log2(squares);
    return space;
}

Repeats expectedRepeats(const NickSpace& space, std::int64_t count)
{
    return expectedRepeats(space.groups, std::exp2(-space.collisionBits), count);
}

}  // namespace gen
