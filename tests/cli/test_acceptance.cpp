// The acceptance options that shape which candidates become nicks:
// --ignore-case for rules, --russian-spelling, --min-length and --max-length
// in piece mode, and what the tool says when they stop a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/Harness.h"
#include "tests/cli/Model.h"

namespace {

using tooltest::linesOf;
using tooltest::Result;

// The number after "label: " in the text, or -1.
long long figure(const std::string& text, const std::string& label)
{
    // Takes the first match, and the label must stand directly before the colon: "rejected for
    // their length: 42" gives 42, the parsing ending at the first character that is no digit. The
    // -1 for a missing line makes the callers' checks for a positive figure fail too.
    const std::size_t at = text.find(label + ": ");
    return at == std::string::npos ? -1 : std::stoll(text.substr(at + label.size() + 2));
}

// Both runs share pieces, seed and rules and differ only in --ignore-case. One piece a nick with
// --capitalize makes every candidate a whole line with a capital first letter, so small-letter
// rules meet the roots only when case is ignored.
TEST(IgnoreCase, RejectsCapitalisedRootsTheSmallLetterRulesMissWithoutIt)
{
    tooltest::Folder folder;
    const std::string pieces = folder.file("pieces.txt", "сука\nfuck\nла\n");
    const tooltest::Args common = {"--pieces",
                                   pieces,
                                   "--per-nick",
                                   "1",
                                   "--capitalize",
                                   "--count",
                                   "100",
                                   "--seed",
                                   "3",
                                   "--rules",
                                   KLICHKOPLET_EXAMPLES_DIR "/rules-offensive.txt"};
    const Result plain = tooltest::run(common);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::vector<std::string> through = linesOf(plain.out);
    EXPECT_NE(std::count(through.begin(), through.end(), "Сука"), 0);
    EXPECT_NE(std::count(through.begin(), through.end(), "Fuck"), 0);

    const Result ignoring = tooltest::run(common + tooltest::Args{"--ignore-case"});
    ASSERT_EQ(ignoring.status, 0) << ignoring.err;
    // Only the third piece is left, so all hundred nicks are the same; comparing whole vectors
    // checks their number as well.
    EXPECT_EQ(linesOf(ignoring.out), std::vector<std::string>(100, "Ла"));
}

// Status 2 is what these tests expect for settings the tool refuses, against 1 for a run that
// starts and then gives up, as in AttemptLimit.
TEST(IgnoreCase, GoesWithRules)
{
    const Result r = tooltest::run({"--field", "cv", "--ignore-case"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--ignore-case goes with --rules"), std::string::npos) << r.err;
}

// The rules of Russian spelling as a reader of them would write them, apart
// from the tool's table; matches where a nick breaks one.
const std::wregex BrokenSpelling(L"(^|[^а-яё])[ъьы]"          // a sign or ы begins a run
                                 L"|[аеёиоуыэюяйъь][ъь]"      // a sign after a vowel, й or a sign
                                 L"|ъ([^еёюя]|$)"             // ъ not before е, ё, ю, я
                                 L"|[бвгджзклмнпрстфхцчшщ]й"  // й after a consonant
                                 L"|[жшчщьй]ы|[жшчщ]я|[чщ]ю|йй");

// A UTF-8 nick as code points, its capitals made small.
std::wstring smallLetters(const std::string& utf8)
{
    std::wstring text;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        // The lead byte tells how many bytes follow: 0xD0 is below 0xE0, so one does.
        const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        // The shift leaves just the payload bits of the lead byte: 0x1F for one following byte,
        // 0x0F for two, 0x07 for three. For Ж, the bytes D0 96, this gives 0x10, and the loop
        // makes it 0x10 * 64 + 0x16 = 0x416.
        wchar_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        // The second condition keeps a sequence cut off at the end of the text from reading past
        // it.
        for (int i = 1; i <= extra && at + i < utf8.size(); ++i)
            c = (c << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        at += static_cast<std::size_t>(extra) + 1;
        // А to Я lie 0x20 below а to я, so 0x416 becomes 0x436. Ё and ё lie outside those ranges
        // and need a case of their own. BrokenSpelling lists small letters only, so a capital left
        // here would hide a broken rule.
        if (c >= L'А' && c <= L'Я')
            c += 0x20;
        else if (c == L'Ё')
            c = L'ё';
        text += c;
    }
    return text;
}

int broken(const std::string& out)
{
    // Counts nicks, not breaches: a nick that breaks two rules adds one.
    int n = 0;
    for (const std::string& nick : linesOf(out))
        n += std::regex_search(smallLetters(nick), BrokenSpelling);
    return n;
}

TEST(RussianSpelling, HundredThousandCvcvcvNicksBreakNoRule)
{
    const tooltest::Args common = {"--field", "CVCVCV", "--capitalize", "--count", "100000", "--seed", "11"};
    const Result plain = tooltest::run(common);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // An expression that matched nothing would pass the check for 0 below, so the run without the
    // option first has to show that it matches often.
    EXPECT_GT(broken(plain.out), 20000) << "the expression finds what the check is for";

    const Result spelled = tooltest::run(common + tooltest::Args{"--russian-spelling", "--verbose"});
    ASSERT_EQ(spelled.status, 0) << spelled.err;
    EXPECT_EQ(linesOf(spelled.out).size(), 100000u);
    EXPECT_EQ(broken(spelled.out), 0);
    EXPECT_GT(figure(spelled.err, "rejected for Russian spelling"), 20000) << spelled.err;
}

// One mode of making nicks, with the contents of the file it reads. The path is known only when
// the test runs, so an empty string in the options holds its place.
struct ModeCase {
    const char* name;
    tooltest::Args options;  // {} stands for the file
    std::string file;
};

// GoogleTest finds this by argument lookup and shows the name in its messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class SpellingInEveryMode : public testing::TestWithParam<ModeCase> {};

TEST_P(SpellingInEveryMode, LeavesOutWhatBreaksARule)
{
    tooltest::Folder folder;
    const std::string file = folder.file("words.txt", GetParam().file);
    tooltest::Args arguments = {"--count", "300", "--seed", "4", "--russian-spelling", "--verbose"};
    for (const std::string& o : GetParam().options)
        arguments << (o.empty() ? file : o);
    const Result r = tooltest::run(arguments);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(linesOf(r.out).size(), 300u);
    EXPECT_EQ(broken(r.out), 0) << r.out;
    // Shows that the mode did produce candidates to reject; without it, the 0 above could come
    // from input that never breaks a rule.
    EXPECT_GT(figure(r.err, "rejected for Russian spelling"), 0) << r.err;
}

// Each input can break the rules: [CV] may put ъ or ь first, the piece "жы" is wrong alone and "к"
// before "й" is wrong only when joined, and two of the examples hold жы and чю. The letter case
// has no empty option, so its file is written but not used. The lambda's names become part of the
// test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Modes, SpellingInEveryMode,
    testing::Values(ModeCase{"Letters", {"--field", "[CV]d[CV]Vr"}, ""},
                    ModeCase{"Pieces", {"--pieces", ""}, "ъ\nа\nжы\nба\nй\nк\nь\n"},
                    ModeCase{"Like", {"--like", "", "--order", "1"}, "объём\nжыр\nчюдо\nмайка\nсъел\nйод\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The exact count asks more than BrokenSpelling does. Of the 230 pairs the expression matches the
// 20 that begin with a sign and 11 others, which would leave 199; the 188 also needs the 11 it
// lets through, such as гя, кя and хё.
TEST(RussianSpelling, CountedByStatsAndByTheRefusalOfUniqueInLetterMode)
{
    // 23 consonants by 10 vowels, less ъ and ь first (20) and the 22 pairs
    // no Russian word form holds: жы жя шы шя чы чю чя щы щю щя щэ гя кя хё хы
    // хю хя цё ця йё йы йэ.
    const Result stats = tooltest::run({"--stats", "--field", "CV", "--russian-spelling"});
    EXPECT_EQ(stats.status, 0) << stats.err;
    EXPECT_NE(stats.out.find("Distinct nicks: 230 (exact)\n"
                             "log2 of the distinct nicks: 7.85\n"
                             "Of them keeping to Russian spelling: 188 (exact; the figures below "
                             "leave --russian-spelling out)\n"),
              std::string::npos)
        << stats.out;

    // Asking for exactly as many unique nicks as exist must succeed, and one more must be refused,
    // which pins the limit from both sides.
    const Result all = tooltest::run({"--field", "CV", "--russian-spelling", "--unique", "--count", "188"});
    EXPECT_EQ(all.status, 0) << all.err;
    const Result more = tooltest::run({"--field", "CV", "--russian-spelling", "--unique", "--count", "189"});
    EXPECT_EQ(more.status, 2);
    EXPECT_EQ(more.err,
              "klichkoplet-cli: --unique: these settings make only 188 distinct nicks that "
              "keep to Russian spelling, fewer than the 189 asked\n");
    // With ъ fixed in first place every nick breaks a rule, so the count is zero and the settings
    // are refused at once, instead of the run using up its attempts.
    const Result none = tooltest::run({"--field", "{ъ}V", "--russian-spelling"});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err,
              "klichkoplet-cli: --russian-spelling: no nick these settings make keeps to "
              "Russian spelling\n");

    tooltest::Folder folder;
    const std::string pieces = folder.file("pieces.txt", "ба\nъ\n");
    const Result piecesStats = tooltest::run({"--stats", "--pieces", pieces, "--russian-spelling"});
    EXPECT_NE(piecesStats.out.find("So is --russian-spelling: its figures can be worked out for "
                                   "--field only.\n"),
              std::string::npos)
        << piecesStats.out;
}

TEST(Lengths, RejectPieceNicksOfOtherLengthsBeforeTheRules)
{
    tooltest::Folder folder;
    const std::vector<std::string> lines = {"a", "bb", "ccc", "dddd"};
    const std::string pieces = folder.file("pieces.txt", "a\r\nbb\r\nccc\r\ndddd\r\n");
    // "cccdddd" is too long and holds a rule: the length rejects it first.
    const std::string rules = folder.file("rules.txt", "ab\r\ncd\r\n");
    const Result r = tooltest::run({"--pieces", pieces, "--count", "200", "--seed", "6", "--raw", "--min-length", "3",
                                    "--max-length", "5", "--rules", rules, "--verbose"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The model starts from the tool's seed and takes two draws for each candidate, rejected or
    // not. A tool that drew more or fewer for a rejected one would give different nicks from there
    // on.
    model::Lcg g{6};
    std::vector<std::string> expected;
    long long outOfLength = 0;
    while (expected.size() < 200) {
        const std::string nick = model::pieceNick(g, lines, 2);
        // Two pieces make 2 to 8 letters: "aa" is too short, "bbdddd" too long, and "abb" fits but
        // holds "ab".
        if (nick.size() < 3 || nick.size() > 5)
            ++outOfLength;
        else if (!model::containsAny(nick, {"ab", "cd"}))
            expected.push_back(nick);
    }
    EXPECT_EQ(r.out, model::nickFile(expected));
    // Only this figure shows the order of the checks, as "cccdddd" is left out either way: with
    // the rules first it would count for them and this number would be lower. The model stops at
    // the 200th accepted nick, so the tool's count must end there too.
    EXPECT_EQ(figure(r.err, "rejected for their length"), outOfLength) << r.err;
}

// The value 4 equals the length of the pattern, so the refusal concerns the option itself and not
// a length that cannot be met.
TEST(Lengths, AreRefusedInLetterMode)
{
    for (const char* option : {"--min-length", "--max-length"}) {
        const Result r = tooltest::run({"--field", "cvcv", option, "4"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(std::string(option)
                             + " goes with --pieces or --like: every nick of a "
                               "pattern has the pattern's length"),
                  std::string::npos)
            << r.err;
    }
}

// A run that must give up, and the pieces of text its error output must hold. Each piece is looked
// for on its own, so their order is not checked.
struct StopCase {
    const char* name;
    tooltest::Args options;  // {} stands for the file
    std::string file;
    std::vector<const char*> said;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class AttemptLimit : public testing::TestWithParam<StopCase> {};

TEST_P(AttemptLimit, NamesWhatRejectedTheCandidatesAndWhatToChange)
{
    tooltest::Folder folder;
    const std::string file = folder.file("file.txt", GetParam().file);
    tooltest::Args arguments = {"--count", "3", "--seed", "2"};
    for (const std::string& o : GetParam().options)
        arguments << (o.empty() ? file : o);
    const Result r = tooltest::run(arguments);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find("Не могу сгенерить ник."), std::string::npos) << "the window's words";
    for (const char* part : GetParam().said)
        EXPECT_NE(r.err.find(part), std::string::npos) << part << " in\n" << r.err;
}

// Each case leaves no acceptable candidate. Where one cause takes them all, its figure is the
// whole limit of 65534; where causes share them, only the label is checked. In
// SpellingAndLengthInPieceMode the limit is 10000: "ъ" and "ь" fail the spelling, "ба" is longer
// than 1. In RulesIgnoringCase the rules list all twenty consonants in small letters, so they
// reject the capitalised nicks only through --ignore-case, and the advice has to name it.
INSTANTIATE_TEST_SUITE_P(
    Causes, AttemptLimit,
    testing::Values(StopCase{"Rules",
                             {"--field", "d", "--rules", ""},
                             "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n",
                             {"No acceptable nick in 65534 candidates in a row: the run stopped with 0 of the 3 "
                              "nicks made.\n"
                              "Candidates the run rejected, the most common causes first:\n"
                              "  by the rules: 65534\n"
                              "Try fewer rules or longer rule lines (--rules).\n"}},
                    StopCase{"Examples",
                             {"--like", ""},
                             "abc\nxyz\nabc\nxyz\n",  // each pair of neighbours twice: nothing new
                             {"  as equal to an example: 65534\n",
                              "Try --allow-examples, a lower --order, or more examples.\n"}},
                    StopCase{"Clusters",
                             {"--like", "", "--order", "1", "--max-length", "4"},
                             "bc\ncb\nbc\ncb\n",  // new nicks only by joining two consonants to a third
                             {"  for runs of consonants or vowels longer than the examples': ",
                              "Try more examples, or examples with longer runs of consonants or vowels.\n"}},
                    StopCase{"Taken",
                             {"--field", "d", "--exclude", ""},
                             "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n",
                             {"  as taken names: 65534\n"}},
                    StopCase{"SpellingAndLengthInPieceMode",
                             {"--pieces", "", "--russian-spelling", "--max-length", "1", "--per-nick", "1"},
                             "ъ\nь\nба\n",
                             {"in 10000 candidates in a row", "  for Russian spelling: ", "  for their length: ",
                              "leave out --russian-spelling", "a wider range of --min-length and --max-length"}},
                    StopCase{"RulesIgnoringCase",
                             {"--field", "c", "--capitalize", "--rules", "", "--ignore-case"},
                             "b\nc\nd\nf\ng\nh\nj\nk\nl\nm\nn\np\nq\nr\ns\nt\nv\nw\nx\nz\n",
                             {"  by the rules: 65534\n", "or leave out --ignore-case."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AttemptLimit, SpeaksRussian)
{
    tooltest::Folder folder;
    const std::string rules = folder.file("rules.txt", "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    // The language is given to a child process with LANGUAGE, LC_ALL and LC_MESSAGES unset, as
    // these would take precedence over LANG.
    const Result r =
        tooltest::runWithLanguage({"--field", "d", "--rules", rules, "--count", "2"}, {{"LANG", "ru_RU.UTF-8"}});
    EXPECT_EQ(r.status, 1);
    // The figure must appear as plain digits in the translated text too, without a separator
    // between thousands.
    EXPECT_NE(r.err.find("65534"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("правил"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("by the rules"), std::string::npos) << r.err;
}

}  // namespace
