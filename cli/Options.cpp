#include "cli/Options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <limits>

#include "cli/Like.h"
#include "cli/Pattern.h"

namespace cli {
namespace {

const char* const Synopsis =
    "klichkoplet-cli [--count N] (--field PATTERN | --pieces FILE [--per-nick K] |\n"
    "                 --like FILE... [--order N] [--min-length N] [--max-length N] [--allow-examples])\n"
    "                [--rules FILE]... [--seed S] [--raw] [--output FILE] [--verbose]\n"
    "                [--capitalize] [--separator S] [--encoding E] [--eol E]\n"
    "                [--unique] [--exclude FILE]... [--single-script] [--stats]";

// Translated where they are shown: the translation is installed after the
// program's constants are made.
const char* const Description = QT_TRANSLATE_NOOP(
    "klichkoplet-cli",
    "Makes nicknames in bulk, letter by letter from a pattern or glued from the\n"
    "lines of a pieces file, optionally filtered by rule files of forbidden\n"
    "fragments. Nicks are written one per line to standard output in UTF-8 with\n"
    "LF, or with --output to a nick file (Windows-1251, CR LF); --encoding and\n"
    "--eol choose otherwise for either. Messages go to standard error.\n"
    "\n"
    "Pattern classes: c Latin consonant, v Latin vowel, C Russian consonant,\n"
    "V Russian vowel, d digit, p punctuation, r random (any of the six). Each\n"
    "letter is one position; [cd] is one position allowing either class.\n"
    "Text in braces stands as it is, a position for each character: {_} or\n"
    "{ник}. The text ends at the first } after its first character, so {}} is\n"
    "a brace; every character must have a Windows-1251 form. A pattern has 1 to\n"
    "32 positions. Quote a pattern with [ ] or a comma in it, for the shell.\n"
    "\n"
    "Exit status: 0 when every nick was made; 1 when the run stopped (a file or\n"
    "setting refused, no acceptable nick within the attempt limit, an I/O error),\n"
    "after writing the nicks made before the stop; 2 for a usage error; 128 plus\n"
    "the signal's number when interrupted (130 for Ctrl+C), --output left as it was.");

const char* const Examples = QT_TRANSLATE_NOOP(
    "klichkoplet-cli",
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
    "  Ten million eight-letter nicks, raw bytes, for another program:\n"
    "    klichkoplet-cli --count 10000000 --field rrrrrrrr --raw | some-program\n"
    "  Capitalised nicks with a fixed underscore before two digits:\n"
    "    klichkoplet-cli --field 'CVCV{_}dd' --capitalize\n"
    "  Nicks of two pieces joined by a hyphen:\n"
    "    klichkoplet-cli --pieces pieces.txt --separator -\n"
    "  UTF-8 nicks with CR LF line ends in a file:\n"
    "    klichkoplet-cli --field cvcv --encoding utf-8 --eol crlf --output nicks.txt\n");

QString checkExamples()
{
    return QCoreApplication::translate(
        "klichkoplet-cli",
        "  Ten thousand different nicks, none of them taken, each in one alphabet:\n"
        "    klichkoplet-cli --count 10000 --field '[cC][vV][cC][vV]dd' --unique \\\n"
        "        --exclude taken.txt --single-script\n"
        "  How many nicks a pattern can make, and how many repeats 10000 of them hold:\n"
        "    klichkoplet-cli --stats --count 10000 --field cvcvcv\n");
}

constexpr std::int64_t MaxCount = std::numeric_limits<std::int64_t>::max();

QString cliText(const char* text)
{
    return QCoreApplication::translate("klichkoplet-cli", text);
}

// An option taking a value when valueName is given, a switch otherwise. The
// description is translated here; QT_TRANSLATE_NOOP marks it for lupdate.
QCommandLineOption option(const char* name, const char* description, const char* valueName = nullptr)
{
    QCommandLineOption o(QString::fromLatin1(name), cliText(description));
    if (valueName)
        o.setValueName(QString::fromLatin1(valueName));
    return o;
}

// The descriptions are marked for lupdate and translated by option().
struct OptionSet {
    QCommandLineOption count = option(
        "count",
        QT_TRANSLATE_NOOP("klichkoplet-cli", "How many nicks to make, 1 or more (default 50)."),
        "N");
    QCommandLineOption field = option(
        "field",
        QT_TRANSLATE_NOOP("klichkoplet-cli", "Letter mode: the classes allowed at each position."),
        "PATTERN");
    QCommandLineOption pieces = option(
        "pieces",
        QT_TRANSLATE_NOOP("klichkoplet-cli",
                          "Piece mode: a text file of pieces, one per line, at least two lines."),
        "FILE");
    QCommandLineOption perNick = option(
        "per-nick", QT_TRANSLATE_NOOP("klichkoplet-cli", "Pieces per nick, 1 to 16 (default 2)."),
        "K");
    QCommandLineOption rules = option(
        "rules",
        QT_TRANSLATE_NOOP("klichkoplet-cli",
                          "A rule file of forbidden fragments, one per line; repeat for more "
                          "files."),
        "FILE");
    QCommandLineOption seed = option(
        "seed",
        QT_TRANSLATE_NOOP("klichkoplet-cli",
                          "The generator's start value, 0 to 4294967295 "
                          "(default: milliseconds since midnight UTC)."),
        "S");
    QCommandLineOption raw =
        option("raw",
               QT_TRANSLATE_NOOP("klichkoplet-cli", "Short for --encoding cp1251 --eol crlf."));
    QCommandLineOption output = option(
        "output",
        QT_TRANSLATE_NOOP("klichkoplet-cli",
                          "Write the nicks in place of FILE at the end of the run, by default as a "
                          "nick file (Windows-1251, CR LF); a failed write leaves FILE as it was."),
        "FILE");
    QCommandLineOption verbose = option(
        "verbose",
        QT_TRANSLATE_NOOP("klichkoplet-cli",
                          "Print the seed, the run's figures and how each rule and pieces "
                          "file was read (lines, encoding, line ends) on standard error."));
    QCommandLineOption capitalize = option(
        "capitalize",
        QT_TRANSLATE_NOOP("klichkoplet-cli",
                          "Write the first Latin or Russian letter of every nick in upper case; "
                          "the rule files see the nick so written."));
    QCommandLineOption separator = option(
        "separator",
        QT_TRANSLATE_NOOP("klichkoplet-cli",
                          "Piece mode: text glued between the pieces of a nick, counted in its "
                          "32 characters."),
        "S");
    QCommandLineOption encoding = option(
        "encoding",
        QT_TRANSLATE_NOOP("klichkoplet-cli",
                          "utf-8 or cp1251 (Windows-1251), for standard output or --output alike "
                          "(default utf-8 on standard output, cp1251 in a file)."),
        "E");
    QCommandLineOption eol = option(
        "eol",
        QT_TRANSLATE_NOOP("klichkoplet-cli",
                          "The line end after each nick, lf or crlf (default lf on standard "
                          "output, crlf in a file)."),
        "E");
    QCommandLineOption unique{
        QStringLiteral("unique"),
        QCoreApplication::translate(
            "klichkoplet-cli",
            "Never make one nick twice in a run: a repeat is rejected as a rule would reject it. "
            "Refused before the run when the settings cannot make N distinct nicks. Keeps every "
            "nick made in memory, about %1 bytes each for nicks of 8 letters.")
            .arg(26)};
    QCommandLineOption exclude{
        QStringLiteral("exclude"),
        QCoreApplication::translate("klichkoplet-cli",
                                    "A file of names already taken, one per line; a nick equal to "
                                    "one of them, whatever the case of its letters, is rejected. "
                                    "Repeat for more files."),
        QStringLiteral("FILE")};
    QCommandLineOption singleScript{
        QStringLiteral("single-script"),
        QCoreApplication::translate("klichkoplet-cli",
                                    "Reject a nick that holds both Latin and Russian letters "
                                    "(digits and punctuation go with either).")};
    QCommandLineOption stats{
        QStringLiteral("stats"),
        QCoreApplication::translate(
            "klichkoplet-cli",
            "Make no nicks; print how many distinct nicks the settings can make, the collision "
            "entropy, and how many repeats N nicks are expected to hold (before rules, taken "
            "names and the other checks). The repeats are exact up to 16384 groups of equally "
            "likely nicks, and bounds beyond.")};
};

void addOptions(QCommandLineParser& parser, const OptionSet& o)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(cliText(Description) + likeDescription());
    parser.addOptions({o.count, o.field, o.pieces, o.perNick, o.rules, o.seed, o.raw, o.output,
                       o.verbose});
    parser.addOptions(likeOptionList());
    parser.addOptions({o.capitalize, o.separator, o.encoding, o.eol});
    parser.addOptions({o.unique, o.exclude, o.singleScript, o.stats});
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
    error = QCoreApplication::translate("klichkoplet-cli",
                                        "--%1 wants a whole number from %2 to %3, not '%4'")
                .arg(option.names().first())
                .arg(low)
                .arg(high)
                .arg(text);
    return std::nullopt;
}

// One of the names a value may have, as an index into `names`, or -1.
int choice(const QString& value, std::initializer_list<const char*> names)
{
    int i = 0;
    for (const char* name : names) {
        if (value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
        ++i;
    }
    return -1;
}

// The encoding and line ends: a nick file's for a file, UTF-8 and LF on
// standard output, unless --raw, --encoding or --eol say otherwise.
bool lineFormat(const QCommandLineParser& parser, const OptionSet& o, Options& opt, QString& error)
{
    const bool raw = parser.isSet(o.raw);
    if (raw && (parser.isSet(o.encoding) || parser.isSet(o.eol))) {
        error = QCoreApplication::translate("klichkoplet-cli",
                                            "--raw is --encoding cp1251 --eol crlf; give one or "
                                            "the other");
        return false;
    }
    opt.format = raw || !opt.outputPath.isEmpty() ? LineFormat::nickFile() : LineFormat{};
    if (parser.isSet(o.encoding)) {
        const int e = choice(parser.value(o.encoding), {"utf-8", "utf8", "cp1251", "windows-1251"});
        if (e < 0) {
            error = QCoreApplication::translate("klichkoplet-cli",
                                                "--encoding wants utf-8 or cp1251, not '%1'")
                        .arg(parser.value(o.encoding));
            return false;
        }
        opt.format.encoding = e < 2 ? LineFormat::Encoding::Utf8 : LineFormat::Encoding::Cp1251;
    }
    if (parser.isSet(o.eol)) {
        const int e = choice(parser.value(o.eol), {"lf", "crlf"});
        if (e < 0) {
            error = QCoreApplication::translate("klichkoplet-cli",
                                                "--eol wants lf or crlf, not '%1'")
                        .arg(parser.value(o.eol));
            return false;
        }
        opt.format.eol = e == 0 ? LineFormat::Eol::Lf : LineFormat::Eol::CrLf;
    }
    return true;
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
        return usageError(QCoreApplication::translate("klichkoplet-cli", "unexpected argument '%1'")
                              .arg(parser.positionalArguments().first()));

    Options& opt = parsed.options;
    QString error;
    const bool field = parser.isSet(o.field);
    const bool pieces = parser.isSet(o.pieces);
    const bool like = parser.isSet(QStringLiteral("like"));
    if (field + pieces + like > 1)
        return usageError(like ? QCoreApplication::translate("klichkoplet-cli",
                                                             "--like cannot go with --field or --pieces")
                               : QCoreApplication::translate("klichkoplet-cli",
                                                             "--field and --pieces cannot go together"));
    if (!field && !pieces && !like)
        return usageError(QCoreApplication::translate(
            "klichkoplet-cli", "give either --field PATTERN or --pieces FILE, or --like FILE"));
    for (const QCommandLineOption* single : {&o.count, &o.field, &o.pieces, &o.perNick, &o.seed,
                                             &o.output, &o.separator, &o.encoding, &o.eol})
        if (parser.values(*single).size() > 1)
            return usageError(
                QCoreApplication::translate("klichkoplet-cli", "--%1 is given more than once")
                    .arg(single->names().first()));

    if (field) {
        opt.mode = gen::Mode::Letters;
        const PatternResult pattern = parsePattern(parser.value(o.field));
        if (!pattern.ok())
            return usageError(QString::fromStdString(pattern.error));
        opt.pattern = pattern.positions;
        opt.fixed = pattern.fixed;
        for (const QCommandLineOption* pieceOnly : {&o.perNick, &o.separator})
            if (parser.isSet(*pieceOnly))
                return usageError(
                    QCoreApplication::translate("klichkoplet-cli", "--%1 goes with --pieces")
                        .arg(pieceOnly->names().first()));
    } else if (like) {
        opt.mode = gen::Mode::Like;
        for (const QCommandLineOption* pieceOnly : {&o.perNick, &o.separator})
            if (parser.isSet(*pieceOnly))
                return usageError(
                    QCoreApplication::translate("klichkoplet-cli", "--%1 goes with --pieces")
                        .arg(pieceOnly->names().first()));
    } else {
        opt.mode = gen::Mode::Pieces;
        opt.piecesPath = parser.value(o.pieces);
        if (opt.piecesPath.isEmpty())
            return usageError(
                QCoreApplication::translate("klichkoplet-cli", "--pieces needs a file name"));
        if (parser.isSet(o.perNick)) {
            const auto k = wholeNumber(parser, o.perNick, 1, 16, error);
            if (!k)
                return usageError(error);
            opt.perNick = static_cast<int>(*k);
        }
        if (const auto separator = nickText(parser.value(o.separator), error))
            opt.separator = *separator;
        else
            return usageError(error + QStringLiteral(" (--separator)"));
    }

    if (const QString likeError = readLikeOptions(parser, opt.like); !likeError.isEmpty())
        return usageError(likeError);

    opt.rulePaths = parser.values(o.rules);
    if (opt.rulePaths.contains(QString()))
        return usageError(
            QCoreApplication::translate("klichkoplet-cli", "--rules needs a file name"));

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
    if (parser.isSet(o.output)) {
        opt.outputPath = parser.value(o.output);
        if (opt.outputPath.isEmpty())
            return usageError(
                QCoreApplication::translate("klichkoplet-cli", "--output needs a file name"));
    }
    if (!lineFormat(parser, o, opt, error))
        return usageError(error);
    opt.verbose = parser.isSet(o.verbose);
    opt.capitalize = parser.isSet(o.capitalize);
    opt.unique = parser.isSet(o.unique);
    opt.singleScript = parser.isSet(o.singleScript);
    opt.excludePaths = parser.values(o.exclude);
    if (opt.excludePaths.contains(QString()))
        return usageError(
            QCoreApplication::translate("klichkoplet-cli", "--exclude needs a file name"));
    opt.stats = parser.isSet(o.stats);
    if (opt.stats && parser.isSet(o.output))
        return usageError(QCoreApplication::translate(
            "klichkoplet-cli", "--stats makes no nicks, so it takes no --output"));
    parsed.action = ParsedArguments::Action::Run;
    return parsed;
}

QString usageText()
{
    return QCoreApplication::translate("klichkoplet-cli", "Usage: ") + QLatin1String(Synopsis)
        + QCoreApplication::translate("klichkoplet-cli",
                                      "\nTry 'klichkoplet-cli --help' for more.\n");
}

QString helpText()
{
    const OptionSet o;
    QCommandLineParser parser;
    addOptions(parser, o);
    QString text = parser.helpText();
    // Qt's first line says only "[options]"; show the real synopsis instead.
    const QString usage = QCoreApplication::translate("klichkoplet-cli", "Usage: ");
    text.replace(0, text.indexOf(u'\n'), usage + QLatin1String(Synopsis));
    return text + u'\n' + cliText(Examples) + checkExamples() + likeExamples();
}

}  // namespace cli
