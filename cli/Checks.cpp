/*
 * Carries the command line's checks on nicks from help text to final report. The options are
 * described and read into CheckOptions, the files of taken names are loaded into the engine's
 * NickChecks, settings that cannot give enough nicks are refused with a message, and the
 * rejections are reported by cause. The judging itself is left to the gen functions; the code here
 * mostly chooses words and validates input. readCheckOptions has to come before the functions that
 * take CheckOptions, as they rely on the values it stores.
 */
#include "cli/Checks.h"

#include "cli/Interrupt.h"
#include "cli/Translation.h"
#include "formats/Cp1251.h"
#include "formats/Paths.h"
#include "formats/Substitute.h"
#include "generation/Run.h"
#include "generation/RunSpace.h"
#include "generation/Spelling.h"

namespace cli {

// The names here must match the strings readCheckOptions looks up. A nullptr in the second place
// marks a switch without a value, and the trailing true marks an option that may be repeated; the
// two lengths lack it, and readCheckOptions refuses them when given twice.
std::vector<OptionInfo> checkOptionList()
{
    return {
        {"unique", nullptr,
         N_("Never make one nick twice in a run: a repeat is rejected as a rule would reject it. "
            "Refused before the run when the settings cannot make N distinct nicks. Keeps every "
            "nick made in memory, about 26 bytes each for nicks of 8 letters.")},
        {"exclude", "FILE",
         N_("A file of names already taken, one per line; a nick equal to one of them, whatever "
            "the case of its letters, is rejected. Repeat for more files."),
         true},
        {"single-script", nullptr,
         N_("Reject a nick that holds both Latin and Russian letters (digits and punctuation go "
            "with either).")},
        {"russian-spelling", nullptr,
         N_("Reject a nick that breaks the rules of Russian spelling given above. --stats and the "
            "refusal of --unique count them with --field only.")},
        {"pronounceable", nullptr,
         N_("Keep only nicks a person can say: every run of Latin or of Russian letters (digits, "
            "punctuation, fixed characters, a change of alphabet and a capital after a small letter end "
            "one) must score like real words of its language under a letter model of them, and hold a "
            "vowel when it is three letters or longer. With --field, nicks are drawn from the "
            "pronounceable ones alone, each as likely as the pattern makes it, and --stats and --unique "
            "count them exactly.")},
        {"min-length", "N",
         N_("The shortest nick, 1 to 32 characters; shorter ones are rejected before the rules. "
            "Default: no bound, and with --like the shortest example (at most --max-length). Not "
            "with --field, whose nicks all have the pattern's length.")},
        {"max-length", "N",
         N_("The longest nick, 1 to 32 characters; longer ones are rejected before the rules. "
            "Default: no bound, and with --like the longest example (at least --min-length). Not "
            "with --field.")},
    };
}

// Builds the spelling part of the help from the engine's own table, so the text follows the table
// when that changes.
std::string checksDescription()
{
    // The table is the engine's: the pairs no word form of a Russian
    // dictionary holds.
    const auto letters = [](const std::string& bytes) {
        // Converts one byte at a time, which works because every Russian letter is a single byte
        // in Windows-1251. The space goes before each letter but the first, so three letters come
        // out with two spaces and none at the ends.
        std::string text;
        for (const char c : bytes)
            text += (text.empty() ? "" : " ") + formats::toUtf8(std::string(1, c));
        return text;
    };
    std::string text = tr("\n"
                          "With --russian-spelling, no run of Russian letters (capitals count as their\n"
                          "small letters) holds two neighbours that no word form of a Russian dictionary\n"
                          "holds:\n");
    text += formats::substitute(tr("  never first: %1\n"), {letters(gen::neverFirst())});
    text += formats::substitute(tr("  never last: %1\n"), {letters(gen::neverLast())});
    // The 33 small Russian letters as Windows-1251 bytes in alphabetical order. The byte B8 is the
    // letter yo, which lies outside the run E0 to FF and is put in its alphabetical place after
    // E5.
    for (const char c : std::string_view("\xE0\xE1\xE2\xE3\xE4\xE5\xB8\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
                                         "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF")) {
        // A letter that may stand before any other has an empty list and gets no line.
        const std::string after = gen::neverAfter(c);
        if (!after.empty())
            text += formats::substitute(tr("  never after %1: %2\n"), {letters(std::string(1, c)), letters(after)});
    }
    text += tr("\nFor nicks a person can say, see --pronounceable.");
    return text;
}

// Returns an empty string on success, otherwise the translated message for the first problem
// found. The fields are filled as the reading goes, so after an error checks may be only partly
// set and should not be used.
std::string readCheckOptions(const CommandLine& line, gen::Mode mode, CheckOptions& checks)
{
    checks.unique = line.isSet("unique");
    checks.singleScript = line.isSet("single-script");
    checks.russianSpelling = line.isSet("russian-spelling");
    checks.pronounceable = line.isSet("pronounceable");
    checks.excludePaths = line.values("exclude");
    // Catches an empty value here, before any file is opened, so the message names the option and
    // not a failed read.
    for (const std::string& path : checks.excludePaths)
        if (path.empty())
            return tr("--exclude needs a file name");

    std::string error;
    // Each name is paired with a pointer to the field it fills, so both bounds go through the same
    // tests. A bound that is not given leaves its field untouched.
    for (const auto& [name, value] :
         {std::pair{"min-length", &checks.minLength}, std::pair{"max-length", &checks.maxLength}}) {
        if (!line.isSet(name))
            continue;
        // Tested before the value is parsed, so with a pattern the user hears that the option does
        // not apply, even if its number is wrong as well.
        if (mode == gen::Mode::Letters)
            return formats::substitute(
                tr("--%1 goes with --pieces or --like: every nick of a pattern has the pattern's "
                   "length"),
                {name});
        if (line.values(name).size() > 1)
            return formats::substitute(tr("--%1 is given more than once"), {name});
        // The accepted range is 1 to gen::MaxNickLength. The help texts above state the upper
        // bound as a written number, so a change of the constant has to be made there too.
        const auto n = line.number(name, 1, gen::MaxNickLength, error);
        if (!n)
            return error;
        *value = static_cast<int>(*n);
    }
    // Compared only after the loop, when both values are known, so the order on the command line
    // does not matter. Equal bounds pass: 5 and 5 ask for nicks of exactly 5 characters, while 8
    // and 5 are refused.
    if (checks.minLength && checks.maxLength && *checks.minLength > *checks.maxLength)
        return formats::substitute(tr("--min-length %1 is above --max-length %2"),
                                   {std::to_string(*checks.minLength), std::to_string(*checks.maxLength)});
    return {};
}

// Reports problems itself and returns false at the first file that fails. Files before it have
// already been loaded into checks.taken, so after false the checks are incomplete.
bool loadChecks(const CheckOptions& options, gen::NickChecks& checks, Reporter& report)
{
    for (const std::string& path : options.excludePaths) {
        try {
            // The file is opened by its absolute path, but warnings and errors name it as the user
            // typed it. The stop check lets an interrupt be noticed during a long load.
            const gen::TextFacts facts =
                checks.taken.load(formats::absolutePath(path), gen::StopCheck(&stopIfInterrupted));
            if (const std::string warning = fileWarning(path, &facts); !warning.empty())
                report.line(warning);
        } catch (const gen::AppError& e) {
            // Only AppError is turned into a report; any other exception passes on to the caller.
            report.error(e, path);
            return false;
        }
    }
    return true;
}

// An empty result means the checks give no ground for refusing the run; otherwise refusalText
// words the shortfall. The stop check is passed on because the engine's counting may take long.
std::optional<gen::ChecksShortfall> checksRefusal(const CheckOptions& options, gen::RunHost& host)
{
    gen::ChecksShortfall shortfall = gen::checksShortfall(host, options, gen::StopCheck(&stopIfInterrupted));
    if (shortfall.kind == gen::ChecksShortfall::Kind::None)
        return std::nullopt;
    return shortfall;
}

std::string refusalText(const gen::ChecksShortfall& shortfall, std::int64_t count)
{
    using Kind = gen::ChecksShortfall::Kind;
    // The first three kinds mean that no nick at all is left, so their messages carry no numbers
    // and return before the count is read.
    if (shortfall.kind == Kind::MixedOnly)
        return tr("--single-script: every nick these settings make mixes Latin and Russian letters");
    if (shortfall.kind == Kind::Unspellable)
        return shortfall.oneScript ? tr("--russian-spelling: no nick these settings make in one alphabet keeps "
                                        "to Russian spelling")
                                   : tr("--russian-spelling: no nick these settings make keeps to Russian "
                                        "spelling");
    if (shortfall.kind == Kind::Unsayable)
        return tr("--pronounceable: no nick these settings make is pronounceable and passes the other checks");
    // From here on the shortfall is one of number: some nicks can be made, but fewer than --unique
    // needs.
    const gen::BigCount& most = shortfall.most;
    const bool spelled = shortfall.spelled;
    const bool oneScript = shortfall.oneScript;
    // Below the count, so it fits a whole number.
    const unsigned long n = std::stoul(most.toString());
    // The order of the tests matters, from the most specific wording to the plainest. With both
    // spelled and oneScript set, testing either alone first would drop the other condition from
    // the message. The last case says "at most" when the number is only an upper bound. In each
    // pair of texts, n picks singular or plural.
    const char* text = shortfall.sayable
        ? trn("--unique: these settings make only %1 distinct pronounceable nick that passes the other "
              "checks, fewer than the %2 asked",
              "--unique: these settings make only %1 distinct pronounceable nicks that pass the other "
              "checks, fewer than the %2 asked",
              n)
        : spelled && oneScript
        ? trn("--unique: these settings make only %1 distinct nick in one alphabet that keeps to "
              "Russian spelling, fewer than the %2 asked",
              "--unique: these settings make only %1 distinct nicks in one alphabet that keep to "
              "Russian spelling, fewer than the %2 asked",
              n)
        : spelled         ? trn("--unique: these settings make only %1 distinct nick that keeps to Russian "
                                        "spelling, fewer than the %2 asked",
                                "--unique: these settings make only %1 distinct nicks that keep to Russian "
                                        "spelling, fewer than the %2 asked",
                                n)
        : oneScript       ? trn("--unique: these settings make only %1 distinct nick in one alphabet, fewer than "
                                      "the %2 asked",
                                "--unique: these settings make only %1 distinct nicks in one alphabet, fewer than "
                                      "the %2 asked",
                                n)
        : shortfall.exact ? trn("--unique: these settings make only %1 distinct nick, fewer than the %2 asked",
                                "--unique: these settings make only %1 distinct nicks, fewer than the %2 asked", n)
                          : trn("--unique: these settings make at most %1 distinct nick, fewer than the %2 asked",
                                "--unique: these settings make at most %1 distinct nicks, fewer than the %2 asked", n);
    // The text comes from trn already translated, so it is not passed through tr again.
    return formats::substitute(text, {most.toString(), std::to_string(count)});
}

// Prints a line for each check the user asked for, even when it rejected nothing, so a zero shows
// that the check was on. Checks not asked for are left out.
void reportRejections(Reporter& report, const CheckOptions& options, gen::Mode mode,
                      const gen::NickChecks::Rejections& r)
{
    // Takes the untranslated text, marked with N_ at the call, and translates it before putting in
    // the number, because the translations are looked up by the text with its %1 still in place.
    const auto line = [&report](const char* text, std::uint64_t n) {
        report.line(formats::substitute(tr(text), {std::to_string(n)}));
    };
    if (options.singleScript)
        line(N_("rejected for mixing Latin and Russian letters: %1"), r.mixedScripts);
    if (!options.excludePaths.empty())
        line(N_("rejected as taken: %1"), r.taken);
    if (options.unique)
        line(N_("rejected as repeats: %1"), r.repeats);
    if (options.russianSpelling)
        line(N_("rejected for Russian spelling: %1"), r.spelling);
    if (options.pronounceable)
        line(N_("rejected as unpronounceable: %1"), r.pronounceable);
    // A run in the style of examples counts its own (printLikeFigures).
    if (mode == gen::Mode::Pieces && (options.minLength || options.maxLength))
        line(N_("rejected for their length: %1"), r.length);
}

}  // namespace cli
