#include "generation/NickSpace.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

#include "generation/LetterPlan.h"
#include "generation/PiecesFile.h"
#include "generation/Run.h"
#include "generation/Script.h"

namespace gen {
namespace {

// Sequences of lines glued one by one to get exact figures for piece mode.
constexpr long double GlueLimit = 1 << 17;

// Sorts by chance and joins groups whose chances differ only by rounding.
std::vector<ChanceGroup> merged(std::vector<ChanceGroup> groups)
{
    std::sort(groups.begin(), groups.end(),
              [](const ChanceGroup& a, const ChanceGroup& b) { return a.chance < b.chance; });
    // Beyond a few hundred thousand chances, nearer ones join too: the
    // figures stay right to about nine digits and the work stays small.
    const long double tolerance = groups.size() > (1u << 18) ? 1e-9L : 1e-12L;
    std::vector<ChanceGroup> out;
    for (const ChanceGroup& g : groups) {
        if (!out.empty() && g.chance - out.back().chance <= g.chance * tolerance)
            out.back().nicks += g.nicks;
        else
            out.push_back(g);
    }
    return out;
}

// Every pairing of a nick of `a` with a part of `b`.
std::vector<ChanceGroup> combined(const std::vector<ChanceGroup>& a,
                                  const std::vector<ChanceGroup>& b)
{
    std::vector<ChanceGroup> out;
    out.reserve(a.size() * b.size());
    for (const ChanceGroup& x : a)
        for (const ChanceGroup& y : b)
            out.push_back({x.chance * y.chance, x.nicks * y.nicks});
    return merged(std::move(out));
}

// (1 - q)^n - 1 + nq: how much one nick of chance q adds to the repeats.
long double repeatsOfOne(long double q, long double n)
{
    if (q <= 0 || n <= 1)
        return 0;
    if (n * q >= 0.1L)
        return std::max(0.0L, std::expm1(n * std::log1p(-q)) + n * q);
    // The sum of C(n, j) (-q)^j from j = 2 on, whose terms fall fast.
    long double term = n * (n - 1) / 2 * q * q;
    long double sum = term;
    for (long double j = 3; j <= n && std::fabs(term) > sum * 1e-22L; ++j) {
        term *= -q * (n - j + 1) / j;
        sum += term;
    }
    return sum;
}

}  // namespace

NickSpace letterSpace(const LetterPlan& plan, bool chances)
{
    NickSpace space;
    BigCount distinct(1), latin(1), russian(1), neither(1);
    if (chances)
        space.groups = {{1, 1}};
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
            position.push_back({chance[c], 1});
        }
        distinct *= count[0] + count[1] + count[2];
        latin *= count[0] + count[1];
        russian *= count[0] + count[2];
        neither *= count[0];
        if (chances) {
            space.collisionBits -= std::log2(squares);
            space.groups = combined(space.groups, merged(std::move(position)));
        }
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

NickSpace pieceSpace(const PiecesFile& pieces, int perNick, std::string_view separator)
{
    // A line never adds more than a nick holds.
    std::unordered_map<std::string_view, std::uint32_t> multiplicity;
    const std::uint32_t lines = pieces.count();
    for (std::uint32_t i = 0; i < lines; ++i)
        ++multiplicity[pieces.line(i).substr(0, MaxNickLength)];
    std::vector<std::string_view> texts;
    std::vector<long double> chance;
    for (const auto& [text, m] : multiplicity) {
        texts.push_back(text);
        chance.push_back(static_cast<long double>(m) / lines);
    }
    const std::size_t d = texts.size();
    const long double sequences = std::pow(static_cast<long double>(d), perNick);

    NickSpace space;
    if (sequences <= GlueLimit) {
        std::unordered_map<std::string, long double> nicks;
        std::vector<std::size_t> pick(static_cast<std::size_t>(perNick), 0);
        std::string nick;
        for (bool more = d > 0; more;) {
            nick.clear();
            long double q = 1;
            for (std::size_t k = 0; k < pick.size(); ++k) {
                if (k > 0)
                    nick.append(separator.substr(0, MaxNickLength - nick.size()));
                nick.append(texts[pick[k]].substr(0, MaxNickLength - nick.size()));
                q *= chance[pick[k]];
            }
            nicks[nick] += q;
            more = false;
            for (std::size_t& i : pick) {
                if (++i < d) {
                    more = true;
                    break;
                }
                i = 0;
            }
        }
        long double squares = 0;
        for (const auto& [text, q] : nicks) {
            space.groups.push_back({q, 1});
            squares += q * q;
        }
        space.groups = merged(std::move(space.groups));
        space.distinct = BigCount(nicks.size());
        space.collisionBits = -std::log2(squares);
        return space;
    }

    // Sequences of different lines give different nicks when every line
    // has one same length and nothing is cut; otherwise they can meet.
    const std::size_t length = texts.front().size();
    const auto k = static_cast<std::size_t>(perNick);
    const bool oneWay = length > 0 && length * k + separator.size() * (k - 1) <= MaxNickLength
        && std::all_of(texts.begin(), texts.end(),
                       [length](std::string_view t) { return t.size() == length; });
    space.distinctExact = space.collisionExact = space.groupsExact = oneWay || perNick == 1;

    std::vector<ChanceGroup> draw;
    long double squares = 0;
    for (const long double q : chance) {
        draw.push_back({q, 1});
        squares += q * q;
    }
    draw = merged(std::move(draw));
    space.groups = {{1, 1}};
    space.distinct = BigCount(1);
    for (int k = 0; k < perNick; ++k) {
        space.groups = combined(space.groups, draw);
        space.distinct *= static_cast<std::uint32_t>(d);
    }
    space.collisionBits = -perNick * std::log2(squares);
    return space;
}

long double expectedRepeats(const std::vector<ChanceGroup>& groups, std::int64_t count)
{
    long double sum = 0;
    for (const ChanceGroup& g : groups)
        sum += g.nicks * repeatsOfOne(g.chance, static_cast<long double>(count));
    return sum;
}

}  // namespace gen
