#include "Options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <limits>

#include "Like.h"
#include "Pattern.h"

namespace cli {
namespace {

const QString Synopsis = QStringLiteral(
    "klichkoplet-cli [--count N] (--field PATTERN | --pieces FILE [--per-nick K] |\n"
    "                 --like FILE... [--order N] [--min-length N] [--max-length N] [--allow-examples])\n"
    "                [--rules FILE]... [--seed S] [--raw] [--output FILE] [--verbose]");

const QString Description = QStringLiteral(
    "Makes nicknames in bulk, letter by letter from a pattern, glued from the\n"
    "lines of a pieces file, or in the style of examples, optionally filtered by\n"
    "rule files of forbidden fragments. Nicks are written one per line to\n"
    "standard output in UTF-8, or as a nick file (Windows-1251, CR LF) with --raw\n"
    "or --output. Messages go to standard error.\n"
    "\n"
    "Pattern classes: c Latin consonant, v Latin vowel, C Russian consonant,\n"
    "V Russian vowel, d digit, p punctuation, r random (any of the six). Each\n"
    "letter is one position; [cd] is one position allowing either class.\n"
    "A pattern has 1 to 32 positions.\n"
    "\n"
    "With --like, each character is drawn after the up to N characters before it\n"
    "(the start of a name counts as one), as often as it followed them in the\n"
    "examples; contexts seen only once give way to shorter ones. A nick ends where\n"
    "an example could end, or at 32 characters. Nicks equal to an example,\n"
    "ignoring letter case, are rejected.\n"
    "\n"
    "Exit status: 0 when every nick was made; 1 when the run stopped (a file or\n"
    "setting refused, no acceptable nick within the attempt limit, an I/O error),\n"
    "after writing the nicks made before the stop; 2 for a usage error; 128 plus\n"
    "the signal's number when interrupted (130 for Ctrl+C), --output left as it was.");

const QString Examples = QStringLiteral(
    "Examples:\n"
    "  Ten nicks of a Latin consonant, a Latin vowel, a Latin consonant or a digit,\n"
    "  a Russian vowel and a character of any class:\n"
    "    klichkoplet-cli --count 10 --field 'cv[cd]Vr'\n"
    "  Twenty nicks of three pieces each from a file of pieces:\n"
    "    klichkoplet-cli --count 20 --pieces pieces.txt --per-nick 3\n"
    "  Nicks without the fragments listed in two rule files:\n"
    "    klichkoplet-cli --field cvcvcv --rules bad.txt --rules worse.txt\n"
    "  The same nicks every time, written to a nick file:\n"
    "    klichkoplet-cli --count 1000 --field cvcvcvcv --seed 42 --output nicks.txt\n"
    "  Twenty new names in the style of a file of names:\n"
    "    klichkoplet-cli --count 20 --like names.txt\n"
    "  Ten million eight-letter nicks, raw bytes, for another program:\n"
    "    klichkoplet-cli --count 10000000 --field rrrrrrrr --raw | some-program\n");

constexpr std::int64_t MaxCount = std::numeric_limits<std::int64_t>::max();

// An option taking a value when valueName is given, a switch otherwise.
QCommandLineOption option(const char* name, const char* description, const char* valueName = nullptr)
{
    QCommandLineOption o(QString::fromLatin1(name), QString::fromUtf8(description));
    if (valueName)
        o.setValueName(QString::fromLatin1(valueName));
    return o;
}

struct OptionSet {
    QCommandLineOption count = option("count", "How many nicks to make, 1 or more (default 50).", "N");
    QCommandLineOption field =
        option("field", "Letter mode: the classes allowed at each position.", "PATTERN");
    QCommandLineOption pieces = option(
        "pieces", "Piece mode: a text file of pieces, one per line, at least two lines.", "FILE");
    QCommandLineOption perNick = option("per-nick", "Pieces per nick, 1 to 16 (default 2).", "K");
    QCommandLineOption rules = option(
        "rules", "A rule file of forbidden fragments, one per line; repeat for more files.", "FILE");
    QCommandLineOption seed = option("seed",
                                     "The generator's start value, 0 to 4294967295 "
                                     "(default: milliseconds since midnight UTC).",
                                     "S");
    QCommandLineOption raw = option("raw", "Write Windows-1251 bytes with CR LF after each nick.");
    QCommandLineOption output = option("output",
                                       "Write a nick file (as --raw) in place of FILE at the end of "
                                       "the run; a failed write leaves FILE as it was.",
                                       "FILE");
    QCommandLineOption verbose =
        option("verbose", "Print the seed and the run's figures on standard error.");
};

void addOptions(QCommandLineParser& parser, const OptionSet& o)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(Description);
    parser.addOptions({o.count, o.field, o.pieces, o.perNick, o.rules, o.seed, o.raw, o.output,
                       o.verbose});
    parser.addOptions(likeOptionList());
    parser.addHelpOption();
    parser.addVersionOption();
}

ParsedArguments usageError(const QString& what)
{
    ParsedArguments parsed;
    parsed.action = ParsedArguments::Action::UsageError;
    parsed.error = what.toStdString();
    return parsed;
}

// The option's value as a whole number within [low, high]; otherwise the
// text of the usage error in `error`.
std::optional<std::int64_t> wholeNumber(const QCommandLineParser& parser,
                                        const QCommandLineOption& option, std::int64_t low,
                                        std::int64_t high, QString& error)
{
    const QString text = parser.value(option);
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (ok && value >= low && value <= high)
        return value;
    error = QStringLiteral("--%1 wants a whole number from %2 to %3, not '%4'")
                .arg(option.names().first())
                .arg(low)
                .arg(high)
                .arg(text);
    return std::nullopt;
}

}  // namespace

ParsedArguments parseArguments(const QStringList& arguments)
{
    const OptionSet o;
    QCommandLineParser parser;
    addOptions(parser, o);
    if (!parser.parse(arguments))
        return usageError(parser.errorText());

    ParsedArguments parsed;
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        parsed.action = ParsedArguments::Action::Help;
        return parsed;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parsed.action = ParsedArguments::Action::Version;
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'")
                              .arg(parser.positionalArguments().first()));

    Options& opt = parsed.options;
    QString error;
    const bool field = parser.isSet(o.field);
    const bool pieces = parser.isSet(o.pieces);
    const bool like = parser.isSet(QStringLiteral("like"));
    if (field + pieces + like != 1)
        return usageError(field + pieces + like > 1
                              ? QStringLiteral("--field, --pieces and --like cannot go together")
                              : QStringLiteral("give either --field PATTERN or --pieces FILE, or --like FILE"));
    for (const QCommandLineOption* single : {&o.count, &o.field, &o.pieces, &o.perNick, &o.seed,
                                             &o.output})
        if (parser.values(*single).size() > 1)
            return usageError(QStringLiteral("--%1 is given more than once")
                                  .arg(single->names().first()));

    if (field) {
        opt.mode = gen::Mode::Letters;
        const PatternResult pattern = parsePattern(parser.value(o.field));
        if (!pattern.ok())
            return usageError(QString::fromStdString(pattern.error));
        opt.pattern = pattern.positions;
        if (parser.isSet(o.perNick))
            return usageError(QStringLiteral("--per-nick goes with --pieces"));
    } else if (like) {
        opt.mode = gen::Mode::Like;
        if (parser.isSet(o.perNick))
            return usageError(QStringLiteral("--per-nick goes with --pieces"));
    } else {
        opt.mode = gen::Mode::Pieces;
        opt.piecesPath = parser.value(o.pieces);
        if (opt.piecesPath.isEmpty())
            return usageError(QStringLiteral("--pieces needs a file name"));
        if (parser.isSet(o.perNick)) {
            const auto k = wholeNumber(parser, o.perNick, 1, 16, error);
            if (!k)
                return usageError(error);
            opt.perNick = static_cast<int>(*k);
        }
    }

    if (const QString likeError = readLikeOptions(parser, opt.like); !likeError.isEmpty())
        return usageError(likeError);

    opt.rulePaths = parser.values(o.rules);
    if (opt.rulePaths.contains(QString()))
        return usageError(QStringLiteral("--rules needs a file name"));

    if (parser.isSet(o.count)) {
        const auto n = wholeNumber(parser, o.count, 1, MaxCount, error);
        if (!n)
            return usageError(error);
        opt.count = *n;
    }
    if (parser.isSet(o.seed)) {
        const auto s = wholeNumber(parser, o.seed, 0, 4294967295LL, error);
        if (!s)
            return usageError(error);
        opt.seed = static_cast<std::uint32_t>(*s);
    }
    opt.raw = parser.isSet(o.raw);
    if (parser.isSet(o.output)) {
        opt.outputPath = parser.value(o.output);
        if (opt.outputPath.isEmpty())
            return usageError(QStringLiteral("--output needs a file name"));
    }
    opt.verbose = parser.isSet(o.verbose);
    parsed.action = ParsedArguments::Action::Run;
    return parsed;
}

QString usageText()
{
    return QStringLiteral("Usage: ") + Synopsis
        + QStringLiteral("\nTry 'klichkoplet-cli --help' for more.\n");
}

QString helpText()
{
    const OptionSet o;
    QCommandLineParser parser;
    addOptions(parser, o);
    QString text = parser.helpText();
    // Qt's first line says only "[options]"; show the real synopsis instead.
    text.replace(0, text.indexOf(u'\n'), QStringLiteral("Usage: ") + Synopsis);
    return text + u'\n' + Examples;
}

}  // namespace cli
