/*
 * Decides whether a catalogue header's plural rule gives a form index in range for each n tried.
 * pluralFormsUsable cuts the line out of the header, field finds its two values, and Formula
 * parses and computes each in one pass without building a tree. A Formula serves for one value()
 * call, as its cursor and failure flag are then spent, so the loop makes a new one for each n. Its
 * levels run from the loosest operator, in conditional, to the tightest, in unary, each calling
 * the next for its operands.
 */
#include "cli/Translation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cli {
namespace {

// A catalogue's plural formula, read and worked out for one n as gettext
// does: C's operators on unsigned long, the branches of ?:, && and || taken
// only as C takes them. Fails on anything gettext would fail on, and on a
// division by zero, which gettext would not survive.
class Formula {
public:
    Formula(std::string_view text, std::uint64_t n) : text_(text), n_(n) {}

    // The form's index, or nothing when the formula is not one or cannot be
    // worked out for n.
    std::optional<std::uint64_t> value()
    {
        const std::uint64_t v = conditional(true);
        skipBlanks();
        // The whole text must be used up: "n 1" stops before the 1 and is refused. The flag is
        // read here alone, so numbers returned after a failure never get out.
        if (failed_ || at_ != text_.size())
            return std::nullopt;
        return v;
    }

private:
    void skipBlanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n'))
            ++at_;
    }
    bool take(std::string_view token)
    {
        skipBlanks();
        // A mismatch uses up nothing but blanks, so callers can try one operator after another.
        if (!text_.substr(at_).starts_with(token))
            return false;
        // "<" is not the start of "<=", nor "!" of "!=".
        if (token.size() == 1 && (token == "<" || token == ">" || token == "!" || token == "=")
            && text_.substr(at_ + 1).starts_with("="))
            return false;
        at_ += token.size();
        return true;
    }
    std::uint64_t fail()
    {
        // The flag stays set; the 0 merely lets the callers unwind. Bad syntax fails the formula
        // even in a branch that is not live.
        failed_ = true;
        return 0;
    }

    // Each level works its value out only when `live`: a branch C skips may
    // divide by zero.
    std::uint64_t conditional(bool live)
    {
        const std::uint64_t test = either(live);
        if (!take("?"))
            return test;
        // Both branches are parsed whatever the test gave, since the cursor has to pass them. For
        // n = 0, "n ? 10/n : 1" reads 10/n as not live, so the zero divisor does no harm, and
        // gives 1.
        const std::uint64_t yes = conditional(live && test != 0);
        if (!take(":"))
            return fail();
        const std::uint64_t no = conditional(live && test == 0);
        return test != 0 ? yes : no;
    }
    std::uint64_t either(bool live)
    {
        std::uint64_t v = both(live);
        // The right operand is called before v is looked at, so that its text is read even when v
        // already settles the result. With v first, C++ itself would skip the call and leave the
        // cursor in front of the operand.
        while (take("||"))
            v = (both(live && v == 0) != 0 || v != 0) ? 1 : 0;
        return v;
    }
    std::uint64_t both(bool live)
    {
        std::uint64_t v = equality(live);
        while (take("&&"))
            v = (equality(live && v != 0) != 0 && v != 0) ? 1 : 0;
        return v;
    }
    std::uint64_t equality(bool live)
    {
        std::uint64_t v = relation(live);
        for (;;) {
            if (take("=="))
                v = v == relation(live);
            else if (take("!="))
                v = v != relation(live);
            else
                return v;
        }
    }
    std::uint64_t relation(bool live)
    {
        std::uint64_t v = sum(live);
        // The loop groups from the left, as C does: "3 > 2 > 1" is 1 > 1, which gives 0.
        for (;;) {
            if (take("<="))
                v = v <= sum(live);
            else if (take(">="))
                v = v >= sum(live);
            else if (take("<"))
                v = v < sum(live);
            else if (take(">"))
                v = v > sum(live);
            else
                return v;
        }
    }
    std::uint64_t sum(bool live)
    {
        std::uint64_t v = product(live);
        // Unsigned arithmetic wraps: for n = 0, "n - 1" is the largest 64-bit value, not -1.
        for (;;) {
            if (take("+"))
                v += product(live);
            else if (take("-"))
                v -= product(live);
            else
                return v;
        }
    }
    std::uint64_t product(bool live)
    {
        std::uint64_t v = unary(live);
        for (;;) {
            const bool times = take("*");
            const bool divide = !times && take("/");
            const bool remainder = !times && !divide && take("%");
            if (!times && !divide && !remainder)
                return v;
            const std::uint64_t w = unary(live);
            // A zero divisor fails a live formula; in a skipped branch the result is set to 0
            // without dividing.
            if (times)
                v *= w;
            else if (live && w == 0)
                return fail();
            else
                v = w == 0 ? 0 : divide ? v / w : v % w;
        }
    }
    std::uint64_t unary(bool live)
    {
        // The operand is another unary, so "!!n" works and "!n % 2" means (!n) % 2.
        if (take("!"))
            return unary(live) == 0 ? 1 : 0;
        if (take("(")) {
            const std::uint64_t v = conditional(live);
            return take(")") ? v : fail();
        }
        if (take("n"))
            return n_;
        skipBlanks();
        if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9')
            return fail();
        std::uint64_t v = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
            v = v * 10 + static_cast<std::uint64_t>(text_[at_++] - '0');
        return v;
    }

    std::string_view text_;
    std::uint64_t n_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// The value after "name=" in the Plural-Forms line, up to its ";".
std::optional<std::string_view> field(std::string_view line, std::string_view name)
{
    for (std::size_t at = line.find(name); at != std::string_view::npos; at = line.find(name, at + 1)) {
        std::size_t after = at + name.size();
        while (after < line.size() && line[after] == ' ')
            ++after;
        // "plural" also occurs inside "nplurals", but there an 'n' stands before it, so that hit
        // is passed over and the search goes on.
        const bool startsWord = at == 0 || line[at - 1] == ' ' || line[at - 1] == ';' || line[at - 1] == ':';
        if (startsWord && after < line.size() && line[after] == '=') {
            // The view points into the header's own text and must not outlive it. Without a ';'
            // the value runs to the end of the line.
            const std::string_view rest = line.substr(after + 1);
            return rest.substr(0, rest.find(';'));
        }
    }
    return std::nullopt;
}

}  // namespace

bool pluralFormsUsable(std::string_view header)
{
    constexpr std::string_view Key = "Plural-Forms:";
    const std::size_t at = header.find(Key);
    if (at == std::string_view::npos)
        return false;
    // When no line end follows, npos less the two offsets is still at least the length left, and
    // substr stops at the header's end.
    const std::string_view line = header.substr(at + Key.size(), header.find('\n', at) - at - Key.size());
    const std::optional<std::string_view> count = field(line, "nplurals");
    const std::optional<std::string_view> formula = field(line, "plural");
    if (!count || !formula)
        return false;
    // The count goes through the same parser, with 0 for n. Zero forms are refused, as no index
    // could be below the count.
    const std::optional<std::uint64_t> forms = Formula(*count, 0).value();
    if (!forms || *forms == 0 || *forms > 255)
        return false;
    // With 2 forms and "n != 1", n = 1 gives 0 and the others give 1, so it passes; with 1 form it
    // fails at n = 0. A single bad n refuses the header.
    for (std::uint64_t n = 0; n <= PluralCheckedUpTo; ++n) {
        const std::optional<std::uint64_t> form = Formula(*formula, n).value();
        if (!form || *form >= *forms)
            return false;
    }
    return true;
}

}  // namespace cli
