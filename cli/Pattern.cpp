/*
 * Turns the text of a letter pattern into one entry per nick position, and sets the letter field's
 * switches from such entries. parsePattern scans from left to right and keeps the open group in
 * two locals; text in braces goes through nickText, which composes it and maps it to single
 * Windows-1251 bytes. The first failure ends the scan and comes back as a finished, translated
 * message. applyPattern takes the row sets alone, so a text position, whose set is 0, leaves its
 * column with no tick.
 */
#include "cli/Pattern.h"

#include <QCoreApplication>
#include <QString>

#include "ui/Cp1251.h"

namespace cli {
namespace {

// Zero means "no class letter", which is why rows count from 1. Case matters: 'c' is row 1, 'C' is
// row 3. applyPattern ticks these numbers as they are, so they must match the field's rows.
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
    return PatternResult{{}, {}, what.toStdString()};
}

// A control character would break the line a nick is written on.
bool isControl(char32_t c)
{
    // The second range takes in DEL and the C1 controls; the no-break space, 0xA0, passes.
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

std::optional<std::string> nickText(QStringView text, QString& error)
{
    // Composed form first, so that "й" typed as и and a breve is one letter.
    const QString composed = text.toString().normalized(QString::NormalizationForm_C);
    std::string bytes;
    // Walks whole code points rather than QChars, so that a surrogate pair stays together and the
    // error names the character, not half of it.
    for (const char32_t c : QStringView(composed).toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const std::string byte = cp1251::fromUnicode(one);
        const QString code =
            QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
        if (isControl(c)) {
            error = QCoreApplication::translate("klichkoplet-cli",
                                                "the control character %1 cannot stand in a nick")
                        .arg(code);
            return std::nullopt;
        }
        // "?" is taken as the converter's sign for a character it cannot map, so a typed '?' has
        // to be let through by name. Any length but one byte is refused, because one character
        // must fill one position.
        if (byte.size() != 1 || (byte == "?" && c != U'?')) {
            error = QCoreApplication::translate("klichkoplet-cli",
                                                "the character '%1' (%2) has no Windows-1251 form")
                        .arg(one, code);
            return std::nullopt;
        }
        bytes += byte;
    }
    return bytes;
}

PatternResult parsePattern(QStringView pattern)
{
    PatternResult result;
    std::uint8_t group = 0;
    qsizetype groupStart = -1;  // index of the open '[' or -1 outside a group
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        const QString where =
            QCoreApplication::translate("klichkoplet-cli", " at character %1 of the pattern")
                .arg(i + 1);
        if (c == u'[') {
            if (groupStart >= 0)
                return failure(
                    QCoreApplication::translate("klichkoplet-cli", "'[' inside a group") + where);
            groupStart = i;
            group = 0;
        } else if (c == u']') {
            if (groupStart < 0)
                return failure(
                    QCoreApplication::translate("klichkoplet-cli", "']' without '['") + where);
            // Each class letter sets a bit, so 0 here means that no letter stood between the
            // brackets.
            if (group == 0)
                return failure(
                    QCoreApplication::translate("klichkoplet-cli", "empty group") + where);
            // Both vectors grow together on every path, so one index serves both; the empty
            // optional marks a class position.
            result.positions.push_back(group);
            result.fixed.emplace_back();
            groupStart = -1;
        } else if (c == u'{') {
            if (groupStart >= 0)
                return failure(
                    QCoreApplication::translate("klichkoplet-cli", "'{' inside a group") + where);
            // The text ends at the first '}' after its first character, so
            // "{}}" is a closing brace itself.
            const qsizetype end = pattern.indexOf(u'}', i + 2);
            if (end < 0)
                return failure(QCoreApplication::translate(
                                   "klichkoplet-cli",
                                   "'{' at character %1 of the pattern is never closed")
                                   .arg(i + 1));
            QString error;
            // For "{_2}" at i = 0, end is 3 and the text is "_2". The search began at i + 2, so
            // the text is never empty, and "{}" alone counts as unclosed.
            const auto bytes = nickText(pattern.mid(i + 1, end - i - 1), error);
            if (!bytes)
                return failure(error
                               + QCoreApplication::translate(
                                     "klichkoplet-cli", " in the text at character %1 of the pattern")
                                     .arg(i + 1));
            for (const char byte : *bytes) {
                result.positions.push_back(0);
                result.fixed.emplace_back(byte);
            }
            i = end;
        } else if (const int row = rowOf(c); row != 0) {
            // 'V' is row 4 and gives 8; "[cd]" gives 1 | 16 = 17. A letter repeated in a group
            // changes nothing.
            const auto bit = static_cast<std::uint8_t>(1u << (row - 1));
            if (groupStart >= 0) {
                group |= bit;
            } else {
                result.positions.push_back(bit);
                result.fixed.emplace_back();
            }
        } else {
            const qsizetype len = c.isHighSurrogate() && i + 1 < pattern.size() ? 2 : 1;
            return failure(
                QCoreApplication::translate("klichkoplet-cli", "unknown class letter '%1'")
                    .arg(pattern.mid(i, len))
                + where
                + QCoreApplication::translate("klichkoplet-cli",
                                              " (use c v C V d p r, a [group] or {text})"));
        }
    }
    if (groupStart >= 0)
        return failure(QCoreApplication::translate(
                           "klichkoplet-cli", "'[' at character %1 of the pattern is never closed")
                           .arg(groupStart + 1));
    // Checked after the scan, since braces add a position per character: "cv{_2}" makes four. An
    // empty pattern fails here with 0.
    const auto n = result.positions.size();
    if (n < 1 || n > static_cast<std::size_t>(gen::FieldPositions))
        return failure(QCoreApplication::translate("klichkoplet-cli",
                                                   "the pattern has %1 positions; it needs 1 to %2")
                           .arg(n)
                           .arg(gen::FieldPositions));
    return result;
}

void applyPattern(const std::vector<std::uint8_t>& positions, gen::LetterField& field)
{
    field.create(static_cast<int>(positions.size()));
    gen::FieldSwitches& switches = field.switches();
    // Covers the whole grid, clearing as well as ticking, so that no earlier tick survives.
    // Inside, the test of p against the size must come first: it keeps the index within the
    // vector.
    for (int p = 1; p <= gen::FieldPositions; ++p)
        for (int r = 1; r <= gen::FieldRows; ++r) {
            const bool on = p <= static_cast<int>(positions.size())
                && (positions[p - 1] >> (r - 1)) & 1u;
            switches.setTicked(r, p, on);
        }
}

}  // namespace cli
