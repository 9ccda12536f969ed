/*
 * Turns the argument list into a map of option values and a list of positional arguments, and lays
 * out the help lines from the same OptionInfo table. parse hands the arguments to getopt_long_only
 * and must run first; value, values and number then read what it stored. When getopt refuses an
 * argument, parse works out which one it was and picks a message with the helpers above it, which
 * look for names with the same beginning or a small edit distance. parse only adds to the stored
 * values, so a second call on one object would mix two command lines.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include <getopt.h>

#include "cli/Translation.h"
#include "formats/Substitute.h"

namespace cli {
namespace {

// Levenshtein distance with one row of the table kept: before pass i, row[j] is the cost of
// turning the first i - 1 characters of a into the first j of b. "ordr" and "order" are 1 apart.
// Bytes are compared, not characters.
std::size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The upper left cell must be saved here, because row[0] is overwritten next and the inner
        // loop overwrites the others in turn.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // The cheapest of dropping a character of a, adding one of b, or replacing one, which
            // costs nothing when the two are equal.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The name the user most likely meant, or "" when none is near.
std::string nearest(const std::string& given, const std::vector<OptionInfo>& known)
{
    std::string best;
    // One above the largest distance accepted, as the test below is strict: names of up to 8
    // characters may be 2 away, 9 to 11 characters 3 away, 12 characters 4. On a tie the option
    // listed first wins.
    std::size_t bestDistance = std::max<std::size_t>(2, given.size() / 3) + 1;
    for (const OptionInfo& info : known) {
        const std::size_t d = editDistance(given, info.name);
        if (d < bestDistance) {
            bestDistance = d;
            best = info.name;
        }
    }
    return best;
}

// The options whose names begin with what the user wrote.
std::vector<std::string> startingWith(const std::string& given, const std::vector<OptionInfo>& known)
{
    std::vector<std::string> fits;
    // Every name begins with an empty string, so an empty one is made to fit nothing.
    for (const OptionInfo& info : known)
        if (!given.empty() && std::string_view(info.name).starts_with(given))
            fits.emplace_back(info.name);
    return fits;
}

// The option as the user wrote it, without dashes or a value.
std::string writtenName(const std::string& argument)
{
    const std::size_t start = argument.find_first_not_of('-');
    if (start == std::string::npos)
        return argument;
    // "--count=5" has start 2 and '=' at 7, which gives the 5 characters of "count". Without '=',
    // npos - start is still more than what is left, and substr stops at the end.
    return argument.substr(start, argument.find('=') - start);
}

std::size_t columns(const std::string& text)
{
    // Counts the UTF-8 bytes that begin a character by leaving out continuation bytes (10xxxxxx),
    // so a Cyrillic letter of two bytes takes one column.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string CommandLine::value(const std::string& name) const
{
    const std::vector<std::string> all = values(name);
    return all.empty() ? std::string() : all.back();
}

std::vector<std::string> CommandLine::values(const std::string& name) const
{
    std::vector<std::string> all;
    // A multimap keeps equal keys in the order they were inserted, which is what lets value take
    // the last one as the latest given.
    const auto [from, to] = values_.equal_range(name);
    for (auto it = from; it != to; ++it)
        all.push_back(it->second);
    return all;
}

std::optional<long long> CommandLine::number(const char* name, long long low, long long high, std::string& error) const
{
    // An option that was not given reads as "" and ends in the error below, so ask isSet first
    // when it may be absent.
    const std::string text = value(name);
    if (const auto n = wholeNumber(text, low, high))
        return n;
    // The largest long long stands for no upper limit, and the message then names only the lower
    // one.
    if (high == std::numeric_limits<long long>::max())
        error = formats::substitute(tr("--%1 wants a whole number, %2 or more, not '%3'"),
                                    {name, std::to_string(low), text});
    else
        error = formats::substitute(tr("--%1 wants a whole number from %2 to %3, not '%4'"),
                                    {name, std::to_string(low), std::to_string(high), text});
    return std::nullopt;
}

bool CommandLine::parse(const std::vector<std::string>& arguments, const std::vector<OptionInfo>& known,
                        std::string& error)
{
    std::vector<option> table;
    // Codes start at 256, above every character code, so a long option cannot be taken for 'h',
    // 'v', ':' or '?', and code - 256 is its index in `known`.
    for (std::size_t i = 0; i < known.size(); ++i)
        table.push_back(
            {known[i].name, known[i].valueName ? required_argument : no_argument, nullptr, static_cast<int>(256 + i)});
    table.push_back({nullptr, 0, nullptr, 0});

    // getopt wants writable strings. argv points into these copies, so the vector must not grow or
    // change once the pointers are taken.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());

    // getopt keeps its state in globals: start afresh, and quietly.
    optind = 0;
    opterr = 0;
    int index = 0;
    for (;;) {
        // Used below to find a refused argument. On the first call it is 0, the program name, and
        // optind - 1 is the larger; when getopt has not moved on yet, this one is.
        const int previous = optind;
        // '+' stops at the first argument that is not an option, so options after it count as
        // positional. ':' makes a missing value come back as ':' instead of '?'.
        const int code = getopt_long_only(argc, argv.data(), "+:hv", table.data(), &index);
        if (code == -1)
            break;
        if (code >= 256) {
            const OptionInfo& info = known[static_cast<std::size_t>(code - 256)];
            // A switch has no optarg and is stored with an empty value, which is enough for isSet.
            values_.emplace(info.name, optarg ? optarg : "");
            continue;
        }
        if (code == 'h' || code == 'v') {
            // The short forms are stored under the long names, so isSet("help") answers for both
            // -h and --help.
            values_.emplace(code == 'h' ? "help" : "version", "");
            continue;
        }
        // The argument at fault: getopt has stepped past it, or onto it.
        const std::string& argument =
            copies[static_cast<std::size_t>(std::min(std::max(previous, optind - 1), argc - 1))];
        const std::string name = writtenName(argument);
        // Dashes beyond two are part of the mistake: shown, not dropped.
        const bool extraDashes = argument.starts_with("---");
        // "---count" is shown as "-count" after the message's own "--", so the user sees all three
        // dashes. The plain name still goes to nearest, which finds "count" at distance 0.
        const std::string shown = extraDashes ? argument.substr(2, argument.find('=') - 2) : name;
        // The order of these tests matters. optopt holds the option's own code when a switch was
        // given a value, and a smaller number for an unknown or ambiguous name; only then are the
        // names compared.
        if (code == ':') {
            error = formats::substitute(tr("--%1 needs a value"), {name});
        } else if (optopt >= 256) {
            error = formats::substitute(tr("--%1 takes no value"), {name});
        } else if (const std::vector<std::string> fits = startingWith(name, known); fits.size() > 1 && !extraDashes) {
            std::string list;
            for (std::size_t i = 0; i < fits.size(); ++i)
                list += (i == 0 ? "--" : ", --") + fits[i];
            error = formats::substitute(tr("--%1 could be any of %2; write more of the name"), {name, list});
        } else if (const std::string guess = nearest(name, known); !guess.empty()) {
            error = formats::substitute(tr("unknown option --%1; did you mean --%2?"), {shown, guess});
        } else {
            error = formats::substitute(tr("unknown option --%1"), {shown});
        }
        return false;
    }
    // optind is now at the first argument that is not an option, past a "--" if there was one.
    for (int i = optind; i < argc; ++i)
        positional_.push_back(copies[static_cast<std::size_t>(i)]);
    return true;
}

std::optional<long long> wholeNumber(const std::string& text, long long low, long long high)
{
    // Trims both ends first, so that the end check below can demand that strtoll used up the whole
    // text. A sign is accepted if the value is in range.
    const std::size_t first = text.find_first_not_of(" \t\n\r\f\v");
    if (first == std::string::npos)
        return std::nullopt;
    const std::size_t last = text.find_last_not_of(" \t\n\r\f\v");
    const std::string digits = text.substr(first, last - first + 1);
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would otherwise refuse a good number.
    errno = 0;
    const long long value = std::strtoll(digits.c_str(), &end, 10);
    // "12x" and "1 2" stop strtoll early and are refused, as is text without digits, where end
    // stays at the start.
    if (errno != 0 || end != digits.c_str() + digits.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::string optionLines(const std::vector<OptionInfo>& known)
{
    // Two passes: the column of the descriptions depends on the longest name, so all names are
    // built before a line is written.
    std::vector<std::string> names;
    std::size_t widest = 0;
    for (const OptionInfo& info : known) {
        std::string name = info.name == std::string("help") ? "-h, --help"
            : info.name == std::string("version")           ? "-v, --version"
                                                            : std::string("--") + info.name;
        if (info.valueName)
            name += std::string(" <") + info.valueName + '>';
        widest = std::max(widest, name.size());
        names.push_back(std::move(name));
    }
    // Two spaces before the name and at least two after the longest. With a longest name of 20 the
    // descriptions start after 24 characters and the first line has 55 for its text.
    const std::size_t column = 2 + widest + 2;
    // A first line ends by column 79, the lines under it by column 80, as
    // the help has always been laid out.
    const std::size_t width = 79 - column;
    std::string text;
    for (std::size_t i = 0; i < known.size(); ++i) {
        std::string head = "  " + names[i];
        head.resize(column, ' ');
        // Words go on a line while it stays within the width.
        std::string line;
        bool first = true;
        const auto emit = [&] {
            text += (first ? head : std::string(column, ' ')) + line + '\n';
            first = false;
            line.clear();
        };
        const std::string description = tr(known[i].description);
        std::size_t at = 0;
        while (at < description.size()) {
            std::size_t end = description.find(' ', at);
            if (end == std::string::npos)
                end = description.size();
            const std::string word = description.substr(at, end - at);
            // An empty line takes its word whatever the length, so a word wider than the column
            // gets a line of its own instead of looping or being cut.
            if (!line.empty() && columns(line) + 1 + columns(word) > width + (first ? 0 : 1))
                emit();
            line += (line.empty() ? "" : " ") + word;
            at = end + 1;
        }
        // Writes the last line, and the name itself when the description is empty.
        emit();
    }
    return text;
}

}  // namespace cli
