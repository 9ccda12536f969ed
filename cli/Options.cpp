/*
 * Turns the words of a command line into a ParsedArguments, and builds the text that --help
 * prints. Parsing and help both take their options from allOptions(), which joins the basic
 * options listed here with the groups other modules supply. parseArguments has the syntax checked
 * first, then settles help and version, the mode, the mode's own options and at last the settings
 * the modes share. The first mistake found ends the reading: usageError puts it in a fresh result,
 * so settings read halfway never reach the caller.
 */
#include "cli/Options.h"

#include <limits>

#include "cli/CommandLine.h"
#include "cli/Stats.h"
#include "cli/Translation.h"
#include "formats/Pattern.h"
#include "formats/Substitute.h"

namespace cli {
namespace {

// The usage line; the checks in it are those of their option group.
std::string synopsis()
{
    // The checks come from their option list, so a new one appears in the usage line by itself;
    // these two words and the fixed text below have to be edited by hand.
    std::vector<std::string> words = {"[--encoding E]", "[--eol E]"};
    for (const OptionInfo& check : checkOptionList())
        words.push_back(std::string("[--") + check.name + (check.valueName ? std::string(" ") + check.valueName : "")
                        + "]" + (check.repeats ? "..." : ""));
    words.emplace_back("[--stats]");
    constexpr std::size_t Width = 80;
    const std::string indent(16, ' ');
    std::string text = "klichkoplet-cli [--count N] (--field PATTERN | --pieces FILE [--per-nick K] |\n"
                       "                 --like FILE [--like FILE]... [--order N] [--allow-examples])\n"
                       "                [--rules FILE]... [--ignore-case] [--seed S] [--raw]\n"
                       "                [--output FILE] [--verbose] [--capitalize] [--separator S]\n";
    std::string line = indent;
    for (const std::string& word : words) {
        // Breaks before a word that would pass column 80, counting the space in front of it: after
        // the 16 blanks, [--encoding E] brings the line to 30 and [--eol E] to 40. A line that
        // holds only its indent takes the next word whatever its length, so an overlong word never
        // leaves a blank line behind.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > Width) {
            text += line + '\n';
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + word;
    }
    // The last line is still in `line` and goes out without a line end; helpText adds it.
    return text + line;
}

// Marked for translation here and passed through tr in helpText. It has no line end at its close
// because likeDescription() is joined straight on. The limits and exit codes are plain words, to
// be changed along with the code that sets them.
const char* const Description = N_("Makes nicknames in bulk, letter by letter from a pattern or glued from the\n"
                                   "lines of a pieces file, optionally filtered by rule files of forbidden\n"
                                   "fragments. Nicks are written one per line in UTF-8 with LF, to standard\n"
                                   "output or with --output to a file; --encoding and --eol choose otherwise,\n"
                                   "and --raw writes the window's nick file (Windows-1251, CR LF). Messages go\n"
                                   "to standard error.\n"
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

const char* const Examples = N_("Examples:\n"
                                "  Ten nicks of a Latin consonant, a Latin vowel, a Latin consonant or a digit,\n"
                                "  a Russian vowel and a character of any class:\n"
                                "    klichkoplet-cli --count 10 --field 'cv[cd]Vr'\n"
                                "  Twenty nicks of three pieces each from a file of pieces:\n"
                                "    klichkoplet-cli --count 20 --pieces pieces.txt --per-nick 3\n"
                                "  Nicks without the fragments listed in two rule files:\n"
                                "    klichkoplet-cli --field cvcvcv --rules bad.txt --rules worse.txt\n"
                                "  The same nicks every time, written to a nick file the window's way:\n"
                                "    klichkoplet-cli --count 1000 --field cvcvcvcv --seed 42 --raw --output nicks.txt\n"
                                "  Ten million eight-letter nicks, raw bytes, for another program:\n"
                                "    klichkoplet-cli --count 10000000 --field rrrrrrrr --raw | some-program\n"
                                "  Capitalised nicks with a fixed underscore before two digits:\n"
                                "    klichkoplet-cli --field 'CVCV{_}dd' --capitalize\n"
                                "  Nicks of two pieces joined by a hyphen:\n"
                                "    klichkoplet-cli --pieces pieces.txt --separator -\n"
                                "  UTF-8 nicks with CR LF line ends in a file:\n"
                                "    klichkoplet-cli --field cvcv --encoding utf-8 --eol crlf --output nicks.txt\n"
                                "  Three Russian syllables a nick, without offensive roots, from the starter\n"
                                "  files in /usr/share/klichkoplet/examples/:\n"
                                "    klichkoplet-cli --pieces /usr/share/klichkoplet/examples/syllables-ru.txt \\\n"
                                "        --per-nick 3 --rules /usr/share/klichkoplet/examples/rules-offensive.txt\n");

// Printed right after Examples and under its heading, so it starts with an indented line and has
// no heading of its own.
const char* const CheckExamples = N_("  Ten thousand different nicks, none of them taken, each in one alphabet:\n"
                                     "    klichkoplet-cli --count 10000 --field '[cC][vV][cC][vV]dd' --unique \\\n"
                                     "        --exclude taken.txt --single-script\n"
                                     "  How many nicks a pattern can make, and how many repeats 10000 of them hold:\n"
                                     "    klichkoplet-cli --stats --count 10000 --field cvcvcv\n");

// --count has no smaller limit of its own: the bound is the largest signed 64-bit number.
constexpr std::int64_t MaxCount = std::numeric_limits<std::int64_t>::max();

// Every option, in the order the help lists them.
std::vector<OptionInfo> allOptions()
{
    // An entry with nullptr for its value name is a flag, such as --ignore-case. The ranges in the
    // texts are written out, while parseArguments checks --per-nick against gen::MinPiecesPerNick
    // and gen::MaxPiecesPerNick, so a change to those needs one here too. Listing an option does
    // not make it work: parseArguments or one of the read functions it calls must also read it.
    std::vector<OptionInfo> all = {
        {"count", "N", N_("How many nicks to make, 1 or more (default 50).")},
        {"field", "PATTERN", N_("Letter mode: the classes allowed at each position.")},
        {"pieces", "FILE", N_("Piece mode: a text file of pieces, one per line, at least two lines.")},
        {"per-nick", "K", N_("Pieces per nick, 1 to 16 (default 2).")},
        {"rules", "FILE", N_("A rule file of forbidden fragments, one per line; repeat for more files.")},
        {"ignore-case", nullptr,
         N_("With --rules: a rule line matches whatever the case of the Latin and Russian letters "
            "(Ё and ё included), in the line and in the nick. Needed when the rule files are in "
            "small letters and the nicks hold capitals: with --capitalize, fixed capitals in a "
            "pattern, or pieces and examples with capitals.")},
        {"seed", "S",
         N_("The generator's start value, 0 to 4294967295 (default: a random value from the "
            "system, which --verbose prints so that the run can be made again).")},
    };
    const auto add = [&all](const std::vector<OptionInfo>& more) { all.insert(all.end(), more.begin(), more.end()); };
    add(outputOptionList());
    add({{"verbose", nullptr,
          N_("Print the seed, the run's figures and how each rule and pieces file was read (lines, "
             "encoding, line ends) on standard error.")}});
    add(likeOptionList());
    add({{"capitalize", nullptr,
          N_("Write the first Latin or Russian letter of every nick in upper case; the rule files "
             "see the nick so written.")},
         {"separator", "S",
          N_("Piece mode: text glued between the pieces of a nick, counted in its 32 "
             "characters.")}});
    add(outputFormatOptionList());
    add(checkOptionList());
    add(statsOptionList());
    add({{"help", nullptr, N_("Displays help on commandline options.")},
         {"version", nullptr, N_("Displays version information.")}});
    return all;
}

// Starts from a new ParsedArguments, so the options in the result are the defaults, whatever had
// been read before the mistake.
ParsedArguments usageError(std::string what)
{
    ParsedArguments parsed;
    parsed.action = ParsedArguments::Action::UsageError;
    parsed.error = std::move(what);
    return parsed;
}

// Text of the command line as the bytes a nick holds, or the usage error.
std::optional<std::string> nickBytes(const std::string& text, std::string& error)
{
    // `error` is written only when the conversion fails, and the result is then nullopt. Callers
    // have to test the optional, not the length of the bytes.
    formats::TextError why;
    std::optional<std::string> bytes = formats::nickText(text, why);
    if (!bytes)
        error = formats::textErrorMessage(why, language());
    return bytes;
}

}  // namespace

ParsedArguments parseArguments(const std::vector<std::string>& arguments)
{
    CommandLine line;
    std::string error;
    // A syntax error comes before everything else, --help included, since nothing can be asked of
    // a line that did not parse.
    if (!line.parse(arguments, allOptions(), error))
        return usageError(error);

    ParsedArguments parsed;
    // Help and version are answered before the options are checked against each other, so --help
    // together with both --field and --pieces still prints the help. With both given, help wins
    // over version.
    if (line.isSet("help")) {
        parsed.action = ParsedArguments::Action::Help;
        return parsed;
    }
    if (line.isSet("version")) {
        parsed.action = ParsedArguments::Action::Version;
        return parsed;
    }
    if (!line.positional().empty())
        return usageError(formats::substitute(tr("unexpected argument '%1'"), {line.positional().front()}));

    Options& opt = parsed.options;
    const bool field = line.isSet("field");
    const bool pieces = line.isSet("pieces");
    const bool like = line.isSet("like");
    // The flags add up as 0 or 1, so a sum above 1 means two modes at once: --field with --like
    // makes 2 and gets the --like message. After this check and the next one exactly one of the
    // three is set, which the mode branches below rely on.
    if (field + pieces + like > 1)
        return usageError(like ? tr("--like cannot go with --field or --pieces")
                               : tr("--field and --pieces cannot go together"));
    if (!field && !pieces && !like)
        return usageError(tr("give either --field PATTERN or --pieces FILE, or --like FILE"));
    // The options named here are read as one value each further down, so a second one is refused
    // instead of being dropped unnoticed. --rules and --like are left out because they may be
    // repeated.
    for (const char* single :
         {"count", "field", "pieces", "per-nick", "seed", "output", "separator", "encoding", "eol"})
        if (line.values(single).size() > 1)
            return usageError(formats::substitute(tr("--%1 is given more than once"), {single}));

    // Letter and example modes share this branch because both refuse the options that only piece
    // mode has; only --field brings a pattern to parse.
    if (field || like) {
        opt.mode = field ? gen::Mode::Letters : gen::Mode::Like;
        if (field) {
            const formats::Pattern pattern = formats::parsePattern(line.value("field"));
            if (!pattern.ok())
                return usageError(pattern.error.message(language()));
            opt.pattern = pattern.positions;
            opt.fixed = pattern.fixed;
        }
        // For example, --field cvcv --separator - stops here with "--separator goes with
        // --pieces".
        for (const char* pieceOnly : {"per-nick", "separator"})
            if (line.isSet(pieceOnly))
                return usageError(formats::substitute(tr("--%1 goes with --pieces"), {pieceOnly}));
    } else {
        opt.mode = gen::Mode::Pieces;
        opt.piecesPath = line.value("pieces");
        if (opt.piecesPath.empty())
            return usageError(tr("--pieces needs a file name"));
        if (line.isSet("per-nick")) {
            // The bounds are given to number(), so the value is already within the limits for
            // pieces per nick when it is narrowed to int.
            const auto k = line.number("per-nick", gen::MinPiecesPerNick, gen::MaxPiecesPerNick, error);
            if (!k)
                return usageError(error);
            opt.perNick = static_cast<int>(*k);
        }
        // Runs whether or not --separator was given. The option's name is added to the error by
        // hand because nickBytes gets only the text and cannot tell where it came from.
        if (const auto separator = nickBytes(line.value("separator"), error))
            opt.separator = *separator;
        else
            return usageError(error + " (--separator)");
    }

    // Called in every mode, not just for --like, because it is also what refuses the options that
    // need --like when that is missing.
    if (std::string likeError = readLikeOptions(line, opt.like); !likeError.empty())
        return usageError(likeError);

    opt.rulePaths = line.values("rules");
    for (const std::string& path : opt.rulePaths)
        if (path.empty())
            return usageError(tr("--rules needs a file name"));
    // Case folding applies to rule lines alone, so without a rule file the flag would do nothing
    // and is refused.
    opt.rulesIgnoreCase = line.isSet("ignore-case");
    if (opt.rulesIgnoreCase && opt.rulePaths.empty())
        return usageError(tr("--ignore-case goes with --rules"));

    // Without the option, opt.count keeps the default it has in the run's settings; the same holds
    // for opt.seed below.
    if (line.isSet("count")) {
        const auto n = line.number("count", 1, MaxCount, error);
        if (!n)
            return usageError(error);
        opt.count = *n;
    }
    // The bound is 2^32 - 1, the largest value a std::uint32_t holds, so the cast loses nothing;
    // 4294967296 is out of range and does not wrap round to 0.
    if (line.isSet("seed")) {
        const auto s = line.number("seed", 0, 4294967295LL, error);
        if (!s)
            return usageError(error);
        opt.seed = static_cast<std::uint32_t>(*s);
    }
    if (std::string outputError = readOutputOptions(line, opt.output); !outputError.empty())
        return usageError(outputError);
    opt.verbose = line.isSet("verbose");
    opt.capitalize = line.isSet("capitalize");
    // Takes opt.mode, so it has to stay below the branches that set the mode.
    if (std::string checkError = readCheckOptions(line, opt.mode, opt.checks); !checkError.empty())
        return usageError(checkError);
    opt.stats = line.isSet("stats");
    // Only --output clashes here; --raw, --encoding and --eol pass this check beside --stats.
    if (opt.stats && line.isSet("output"))
        return usageError(tr("--stats makes no nicks, so it takes no --output"));
    // Set last, once every check has passed. The default action is UsageError, so a result
    // returned too early would not start a run.
    parsed.action = ParsedArguments::Action::Run;
    return parsed;
}

std::string usageHint() { return std::string(tr("Try 'klichkoplet-cli --help' for the options.")) + '\n'; }

// The pieces bring their own line ends or lack them: synopsis() and the descriptions end without
// one, so the breaks are added between them here, while Examples and CheckExamples end with theirs
// and are simply joined.
std::string helpText()
{
    return tr("Usage: ") + synopsis() + '\n' + tr(Description) + likeDescription() + checksDescription() + "\n\n"
        + tr("Options:") + '\n' + optionLines(allOptions()) + '\n' + tr(Examples) + tr(CheckExamples) + likeExamples();
}

}  // namespace cli
