#include "Pattern.h"

#include <QString>

namespace cli {
namespace {

int rowOf(QChar c)
{
    switch (c.unicode()) {
    case 'c': return 1;
    case 'v': return 2;
    case 'C': return 3;
    case 'V': return 4;
    case 'd': return 5;
    case 'p': return 6;
    case 'r': return 7;
    default: return 0;
    }
}

PatternResult failure(const QString& what)
{
    return PatternResult{{}, what.toStdString()};
}

}  // namespace

PatternResult parsePattern(QStringView pattern)
{
    PatternResult result;
    std::uint8_t group = 0;
    qsizetype groupStart = -1;  // index of the open '[' or -1 outside a group
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        const QString where = QStringLiteral(" at character %1 of the pattern").arg(i + 1);
        if (c == u'[') {
            if (groupStart >= 0)
                return failure(QStringLiteral("'[' inside a group") + where);
            groupStart = i;
            group = 0;
        } else if (c == u']') {
            if (groupStart < 0)
                return failure(QStringLiteral("']' without '['") + where);
            if (group == 0)
                return failure(QStringLiteral("empty group") + where);
            result.positions.push_back(group);
            groupStart = -1;
        } else if (const int row = rowOf(c); row != 0) {
            const auto bit = static_cast<std::uint8_t>(1u << (row - 1));
            if (groupStart >= 0)
                group |= bit;
            else
                result.positions.push_back(bit);
        } else {
            const qsizetype len = c.isHighSurrogate() && i + 1 < pattern.size() ? 2 : 1;
            return failure(QStringLiteral("unknown class letter '%1'").arg(pattern.mid(i, len)) + where
                           + QStringLiteral(" (use c v C V d p r)"));
        }
    }
    if (groupStart >= 0)
        return failure(QStringLiteral("'[' at character %1 of the pattern is never closed")
                           .arg(groupStart + 1));
    const auto n = result.positions.size();
    if (n < 1 || n > static_cast<std::size_t>(gen::FieldPositions))
        return failure(QStringLiteral("the pattern has %1 positions; it needs 1 to %2")
                           .arg(n)
                           .arg(gen::FieldPositions));
    return result;
}

void applyPattern(const std::vector<std::uint8_t>& positions, gen::LetterField& field)
{
    field.create(static_cast<int>(positions.size()));
    gen::FieldSwitches& switches = field.switches();
    for (int p = 1; p <= gen::FieldPositions; ++p)
        for (int r = 1; r <= gen::FieldRows; ++r) {
            const bool on = p <= static_cast<int>(positions.size())
                && (positions[p - 1] >> (r - 1)) & 1u;
            switches.setTicked(r, p, on);
        }
}

}  // namespace cli
