/*
 * Runs the tool with --like, which makes nicks from a model of example lines, and checks exit
 * status, standard output and standard error together. Most tests write small example files into a
 * folder of their own, hand the paths to tooltest::run and split the output into lines. The
 * statistics test instead fills cli::Options and calls cli::runTool on two temporary streams, and
 * the memory test runs the tool in a child process under a ceiling. Where nicks are compared
 * between runs, the seed is fixed, so equal input has to give equal bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "cli/Like.h"
#include "cli/Tool.h"
#include "formats/Cp1251.h"
#include "generation/Case.h"
#include "generation/Random.h"
#include "tests/cli/Harness.h"

namespace {

using tooltest::linesOf;
using tooltest::Result;

// The lines of a text, each ended by `end`.
std::string readFile(const std::string& path) { return tooltest::Folder::read(path); }

// GoogleTest builds a new fixture object for each test, so every test starts with its own folder
// and the same file name can be used again in another test.
class Like : public testing::Test {
protected:
    // Returns the path of the written file, ready to be passed to --like. The bytes are given as
    // they should stand on disk, line ends included.
    std::string file(const char* name, const std::string& bytes) { return dir.file(std::string(name), bytes); }

    tooltest::Folder dir;
};

// The macro is joined to the literal beside it, so the build has to define it as a quoted string
// without a slash at its end.
const std::string Names = std::string(KLICHKOPLET_EXAMPLES_DIR "/names.txt");

TEST_F(Like, TheStarterFileMakesNewNamesFromItsLetters)
{
    // No seed is given here, so only what holds for any draw is checked: the status, a silent
    // error stream and the number of lines.
    const Result text = tooltest::run({"--like", Names, "--count", "20"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(linesOf(text.out).size(), 20u);

    // The examples are converted to Windows-1251, where a letter is one byte, so they can be
    // compared byte by byte with the --raw output. The known names are case-folded, but the
    // letters are kept as written: a capital is allowed in a nick only if some example has that
    // capital.
    std::set<std::string> known;
    std::set<char> letters;
    for (const std::string& example : linesOf(formats::fromUtf8(readFile(Names)))) {
        known.insert(gen::foldCase(example));
        letters.insert(example.begin(), example.end());
    }
    // Without this check an empty or unread starter file would let the test against known examples
    // below pass with nothing to compare.
    ASSERT_GT(known.size(), 200u);

    const Result raw = tooltest::run({"--like", Names, "--count", "1000", "--seed", "3", "--raw"});
    ASSERT_EQ(raw.status, 0) << raw.err;
    const std::vector<std::string> nicks = linesOf(raw.out, "\r\n");
    ASSERT_EQ(nicks.size(), 1000u);
    std::set<std::string> distinct;
    for (const std::string& nick : nicks) {
        // Folding both sides means that a nick differing from an example only in its capitals
        // still counts as that example.
        EXPECT_EQ(known.count(gen::foldCase(nick)), 0u) << "an example: " << nick;
        for (const char c : nick)
            EXPECT_EQ(letters.count(c), 1u) << nick;
        distinct.insert(nick);
    }
    // Repeats are allowed because --unique is not given; the bound only asks that the model does
    // not keep making the same few nicks.
    EXPECT_GT(distinct.size(), 700u);
}

// The examples choose the order; --verbose shows each order's score and
// the choice, and --order auto asks for the same.
TEST_F(Like, TheExamplesChooseTheOrder)
{
    const Result chosen = tooltest::run({"--like", Names, "--count", "5", "--seed", "1", "--verbose"});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    // The search text ends with the label of order 1, so the loop further down has only orders 2
    // to 6 left to look for.
    const std::size_t at = chosen.err.find("order scores, nats per character on 292 held-out examples: 1: ");
    ASSERT_NE(at, std::string::npos) << chosen.err;
    const std::string line = chosen.err.substr(at, chosen.err.find('\n', at) - at);
    // Skips the five characters of "best " and keeps the rest of the line, which is the chosen
    // order. The model line must then name the same order, followed by a comma.
    const std::string best = line.substr(line.find("best ") + 5);
    EXPECT_NE(chosen.err.find("model: order " + best + ", "), std::string::npos) << chosen.err;
    for (const char* order : {" 2: ", " 3: ", " 4: ", " 5: ", " 6: "})
        EXPECT_NE(line.find(order), std::string::npos) << line;

    const Result automatic = tooltest::run({"--like", Names, "--count", "5", "--seed", "1", "--order", "auto"});
    ASSERT_EQ(automatic.status, 0) << automatic.err;
    // Only standard output is compared, since this second run goes without --verbose and its error
    // stream differs by design.
    EXPECT_EQ(automatic.out, chosen.out);
}

TEST_F(Like, SameSeedSameNicksAndFilesAddUp)
{
    // The two files hold the lines of both.txt in the same sequence, and --like names them in that
    // sequence, so the model sees identical examples either way.
    const std::string first = file("first.txt", "Anna\r\nAnton\r\nAlina\r\n");
    const std::string second = file("second.txt", "Oleg\r\nOlga\r\nIgor\r\nInna\r\n");
    const std::string both = file("both.txt", "Anna\r\nAnton\r\nAlina\r\nOleg\r\nOlga\r\nIgor\r\nInna\r\n");
    const tooltest::Args common = {"--seed", "42", "--count", "200", "--order", "2", "--raw"};
    const Result two = tooltest::run(tooltest::Args{"--like", first, "--like", second} + common);
    const Result one = tooltest::run(tooltest::Args{"--like", both} + common);
    const Result again = tooltest::run(tooltest::Args{"--like", both} + common);
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(two.out, one.out);
    EXPECT_EQ(one.out, again.out);
    EXPECT_EQ(linesOf(one.out, "\r\n").size(), 200u);
}

TEST_F(Like, LengthsAndExamplesAsAsked)
{
    // Neighbours in these examples are only ab and ba, so nicks alternate between the two letters.
    // With lengths 3 to 6 that leaves new ones such as aba or babab, while abab and baba fit the
    // lengths and must be dropped as examples.
    const std::string names = file("names.txt", "ab\r\nabab\r\nba\r\nbaba\r\n");
    const Result r = tooltest::run({"--like", names, "--order", "1", "--count", "300", "--seed", "5", "--min-length",
                                    "3", "--max-length", "6", "--verbose"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& nick : linesOf(r.out)) {
        EXPECT_GE(nick.size(), 3u);
        EXPECT_LE(nick.size(), 6u);
        EXPECT_NE(nick, "abab");
        EXPECT_NE(nick, "baba");
    }
    for (const char* figure : {"examples: 4 (lines longer than 32 characters left out: 0)\n", "model: order 1, ",
                               "rejected for their length: ", "rejected as examples: "})
        EXPECT_NE(r.err.find(figure), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("order scores"), std::string::npos) << "no scores for a given order";

    // The same examples with --allow-examples: abab, refused above, is now expected among the 300
    // nicks. The longest length of 4 still leaves room for it.
    const Result allowed = tooltest::run(
        {"--like", names, "--order", "1", "--count", "300", "--seed", "5", "--allow-examples", "--max-length", "4"});
    ASSERT_EQ(allowed.status, 0) << allowed.err;
    const std::vector<std::string> nicks = linesOf(allowed.out);
    EXPECT_NE(std::find(nicks.begin(), nicks.end(), "abab"), nicks.end());
}

TEST_F(Like, OnlyExamplesToMakeStopsAtTheAttemptLimit)
{
    // Each pair of neighbours seen twice: nothing new can be made.
    const std::string names = file("names.txt", "abc\r\nxyz\r\nabc\r\nxyz\r\n" + std::string(40, 'q') + "\r\n");
    const Result r = tooltest::run({"--like", names, "--count", "3", "--verbose"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The closing newline pins the whole number. The refusal and the --verbose figures have to
    // report the same count, as each attempt ended in an example.
    EXPECT_NE(r.err.find("  as equal to an example: 65534\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("lines longer than 32 characters left out: 1"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("rejected as examples: 65534\n"), std::string::npos) << r.err;
}

TEST_F(Like, ReadsUtf8WithLfAndCombinesWithCapitalsAndFormats)
{
    // анна, антон, алина, олег in UTF-8 with LF, all in small letters.
    const std::string names = file("names.txt",
                                   "\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0\n"
                                   "\xD0\xB0\xD0\xBD\xD1\x82\xD0\xBE\xD0\xBD\n"
                                   "\xD0\xB0\xD0\xBB\xD0\xB8\xD0\xBD\xD0\xB0\n"
                                   "\xD0\xBE\xD0\xBB\xD0\xB5\xD0\xB3\n");
    const Result r = tooltest::run({"--like", names, "--order", "1", "--count", "50", "--seed", "9", "--capitalize",
                                    "--encoding", "cp1251", "--eol", "crlf"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> nicks = linesOf(r.out, "\r\n");
    ASSERT_EQ(nicks.size(), 50u);
    for (const std::string& nick : nicks) {
        // An empty nick ends the test here, because the checks that follow look at its first byte.
        ASSERT_FALSE(nick.empty());
        // Plain char may be signed, and then a byte such as 0xE0 would compare as -32; the cast
        // keeps the comparisons in the range 0 to 255.
        const auto first = static_cast<unsigned char>(nick[0]);
        EXPECT_TRUE(first == 0xC0 || first == 0xCE) << nick;  // А or О
        // In Windows-1251 the small letters а to я are 0xE0 to 0xFF and their capitals lie 0x20
        // lower: а is 0xE0 and А is 0xC0. So this loop proves that only the first letter was
        // raised.
        for (std::size_t i = 1; i < nick.size(); ++i)
            EXPECT_GE(static_cast<unsigned char>(nick[i]), 0xE0) << nick;
    }
}

TEST_F(Like, WritesANickFile)
{
    const std::string names = file("names.txt", "ab\r\nabab\r\nba\r\nbaba\r\n");
    const std::string out = dir.path(std::string("nicks.txt"));
    const Result r = tooltest::run({"--like", names, "--count", "7", "--raw", "--output", out, "--seed", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = readFile(out);
    EXPECT_EQ(linesOf(bytes, "\r\n").size(), 7u);
    // The last nick must have its line end as well, not just a separator before it.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

struct StopCase {
    const char* name;
    const char* contents;  // nullptr: no such file
    const char* message;
};

// GoogleTest finds this by its name and argument types and prints the case name in a failure, in
// place of the raw bytes of the struct.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// Like already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second testing::Test base.
class LikeStops : public Like, public testing::WithParamInterface<StopCase> {};

TEST_P(LikeStops, ExitWithOneAndSayWhy)
{
    const StopCase& c = GetParam();
    // For a null contents the file is not created, and the tool gets a path inside the folder that
    // leads nowhere.
    const std::string path = c.contents ? file("examples.txt", c.contents) : dir.path("none.txt");
    const Result r = tooltest::run({"--like", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // A missing file is reported with its path in front, while too few examples concern all the
    // --like files together and carry no path. The whole error stream is compared, so an extra
    // line fails the test.
    const std::string expected = c.contents ? c.message : path + ": " + c.message;
    EXPECT_EQ(r.err, expected + "\n");
}

constexpr const char* TooFew =
    "Fewer than 2 usable examples in the --like files (an example is a non-empty line of at most "
    "32 characters).";

// In the last case the digits make 33 characters, one over the limit, and the blank lines do not
// count, which leaves "name" as the single usable example where two are needed.
INSTANTIATE_TEST_SUITE_P(Files, LikeStops,
                         testing::Values(StopCase{"MissingFile", nullptr, "there is no such file; check its name."},
                                         StopCase{"EmptyFile", "", TooFew},
                                         StopCase{"OneUsableExample",
                                                  "\r\nname\r\n\r\n123456789012345678901234567890123\r\n", TooFew}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UsageCase {
    const char* name;
    tooltest::Args arguments;
    const char* message;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

// No folder is needed: the tests create no n.txt, and the arguments must be refused with status 2
// before a missing file could end the run with status 1.
class LikeUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(LikeUsage, ExitsWithTwo)
{
    const Result r = tooltest::run(GetParam().arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// The numeric cases sit just outside their ranges: orders 0 and 7 around 1 to 6, and length 33
// above 32. In MinAboveMax both lengths are valid alone, so only their relation can be refused.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LikeUsage,
    testing::Values(
        UsageCase{"OrderZero",
                  {"--like", "n.txt", "--order", "0"},
                  "--order wants auto or a whole number from 1 to 6, not '0'"},
        UsageCase{"OrderSeven", {"--like", "n.txt", "--order", "7"}, "from 1 to 6, not '7'"},
        UsageCase{"OrderWord", {"--like", "n.txt", "--order", "best"}, "not 'best'"},
        UsageCase{"MinAboveMax",
                  {"--like", "n.txt", "--min-length", "5", "--max-length", "4"},
                  "--min-length 5 is above --max-length 4"},
        UsageCase{"LengthBeyondANick", {"--like", "n.txt", "--max-length", "33"}, "from 1 to 32"},
        UsageCase{"OrderWithoutLike", {"--field", "cv", "--order", "2"}, "--order goes with --like"},
        UsageCase{"AllowWithoutLike", {"--field", "cv", "--allow-examples"}, "--allow-examples goes with --like"},
        UsageCase{"LikeAndField", {"--field", "cv", "--like", "n.txt"}, "--like cannot go with --field or --pieces"},
        UsageCase{"PerNickWithLike", {"--like", "n.txt", "--per-nick", "2"}, "--per-nick goes with --pieces"},
        UsageCase{"TwoOrders", {"--like", "n.txt", "--order", "2", "--order", "3"}, "given more than once"},
        UsageCase{"EmptyName", {"--like", ""}, "--like needs a file name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LikeHelp, ExplainsTheOptions)
{
    const Result r = tooltest::run({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* part : {"--like <FILE>", "--order <N>", "--min-length <N>", "--max-length <N>", "--allow-examples",
                             "--like /usr/share/klichkoplet/examples/names.txt"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

}  // namespace

namespace {

// Reads the stream from its start and leaves it at the end, so what is written next follows the
// earlier text instead of replacing it. Reaching end of file is also what lets stdio switch from
// reading back to writing.
std::string contentsOf(std::FILE* f)
{
    std::rewind(f);
    std::string text;
    // The result stays an int until it is compared with EOF, so a byte 0xFF is not mistaken for
    // the end.
    for (int c; (c = std::fgetc(f)) != EOF;)
        text.push_back(static_cast<char>(c));
    return text;
}

TEST_F(Like, StatsEstimateTheNewNicksAndNameTheMethod)
{
    // Every word of a and b of length 3, order 1: 2 + 4 + 8 + 14 + 26 words
    // of length 1 to 5 without four a or four b in a row, less the 8
    // examples.
    const std::string words = file("words.txt", "aaa\r\naab\r\naba\r\nabb\r\nbaa\r\nbab\r\nbba\r\nbbb\r\n");
    cli::Options options;
    options.mode = gen::Mode::Like;
    options.stats = true;
    options.like.paths = {words};
    options.like.order = 1;
    options.checks.minLength = 1;
    options.checks.maxLength = 5;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_EQ(cli::runTool(options, out, err), cli::ExitMade);
    const std::string text = contentsOf(out);
    for (const char* part :
         {"examples: 8\n", "order: 1 (held-out cross-entropy ", " nats per character)\n", "lengths: 1 to 5\n",
          "distinct new nicks it can make: about 4", "(an estimate, standard error ", "method: 100000 candidates",
          "scores 1/p", "46 of them\n  distinct"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    const std::size_t about = text.find("about ") + 6;
    // Length 4 has 16 words less aaaa and bbbb, so 14; length 5 has 32 less aaaaa, aaaab, baaaa
    // and their three mirror images, so 26. The sum is 54, less 8 examples 46. The estimate may
    // lie from 43 to 49, which agrees with the leading 4 looked for above.
    EXPECT_NEAR(std::stod(text.substr(about)), 46, 3) << text;
    EXPECT_EQ(text.find("pronounceable"), std::string::npos) << "only when asked";
    EXPECT_EQ(contentsOf(err), "");

    options.checks.pronounceable = true;
    ASSERT_EQ(cli::runTool(options, out, err), cli::ExitMade);
    const std::string sayable = contentsOf(out);
    // The stream was not emptied between the runs, so it must still open with the first report.
    EXPECT_EQ(sayable.substr(0, text.size()), text);
    // The search starts at the last character of the first report, so a newline there can serve as
    // the one that opens the pattern.
    EXPECT_NE(sayable.find("\nOf them pronounceable: about ", text.size() - 1), std::string::npos) << sayable;
    options.checks.pronounceable = false;

    options.like.paths = {dir.path("none.txt")};
    EXPECT_EQ(cli::runTool(options, out, err), cli::ExitStopped);
    EXPECT_NE(contentsOf(err).find("none.txt: there is no such file; check its name."), std::string::npos);
    std::fclose(out);
    std::fclose(err);
}

}  // namespace

namespace {

// The starter files are UTF-8 with LF; their Windows-1251 form with CR LF,
// the one they once had, makes the very same nicks in every mode.
TEST(StarterFiles, MakeTheNicksOfTheirWindowsForm)
{
    tooltest::Folder windows;
    const std::string examples = std::string(KLICHKOPLET_EXAMPLES_DIR "/");
    for (const char* name : {"syllables-ru.txt", "syllables-latin.txt", "rules-offensive.txt", "names.txt"}) {
        std::string text;
        // Only encoding and line ends change. The files keep their names, so the two runs differ
        // in nothing but the folder.
        for (const std::string& line : linesOf(readFile(examples + name)))
            text += formats::fromUtf8(line) + "\r\n";
        windows.file(std::string(name), text);
    }
    // The folder has to end in a slash, because the file name is simply appended to it.
    const auto run = [](const std::string& dir, const char* mode, const char* file) {
        tooltest::Args arguments = {"--seed", "7", "--count", "500", "--raw", mode, dir + file};
        // The mode is wrapped in a std::string because == on two char pointers would compare
        // addresses. The extra options are added for --pieces alone, as --per-nick is refused with
        // --like.
        if (std::string(mode) == "--pieces")
            arguments << "--per-nick"
                      << "3"
                      << "--rules" << dir + "rules-offensive.txt";
        const Result r = tooltest::run(arguments);
        // This is an EXPECT because ASSERT returns without a value, which a lambda returning a
        // string does not allow.
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    for (const auto& [mode, file] : {std::pair{"--pieces", "syllables-ru.txt"},
                                     std::pair{"--pieces", "syllables-latin.txt"}, std::pair{"--like", "names.txt"}}) {
        const std::string utf8 = run(examples, mode, file);
        // Checking the count first keeps two empty outputs from passing as equal.
        EXPECT_EQ(linesOf(utf8, "\r\n").size(), 500u);
        EXPECT_EQ(utf8, run(windows.path() + '/', mode, file)) << file;
    }
}

}  // namespace

namespace {

// Memory that runs out anywhere (the model, its scoring, the file, the
// nicks of --unique) ends in a sentence that says what to ask for instead,
// never in the library's own words. The sanitizers need more address space
// than any such ceiling leaves.
TEST(OutOfMemory, EndsInAdvice)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a ceiling on the address space leaves no room for the sanitizer";
#else
    tooltest::Folder dir;
    std::string words;
    gen::Lcg random(5);
    // The draws reach 25 for the letters and 7 for the length, so a word has 4 to 11 letters. With
    // line ends the file stays under 2 MB, so it is the model built from it that presses on the
    // ceiling, not the text.
    for (int i = 0; i < 150000; ++i) {
        for (std::uint32_t n = 4 + random.draw(8); n > 0; --n)
            words += static_cast<char>('a' + random.draw(26));
        words += '\n';
    }
    const std::string examples = dir.file("words.txt", words);
    const tooltest::Args order6 = {"--count", "100", "--like", examples, "--order", "6"};
    const tooltest::Args autoOrder = {"--count", "100", "--like", examples};
    const tooltest::Args unique = {"--count", "100000000", "--field", "cvcvcvcvcv", "--unique"};
    for (const auto& [arguments, megabytes] :
         {std::pair{order6, 30}, std::pair{order6, 60}, std::pair{autoOrder, 30}, std::pair{unique, 60}}) {
        // Shifting by 20 turns megabytes into bytes: 30 becomes 31457280. The cast comes first so
        // that the shift is done in rlim_t.
        const rlim_t bytes = static_cast<rlim_t>(megabytes) << 20;
        const Result r = tooltest::runChild(arguments,
                                            [bytes] {
                                                // Soft and hard limit are both set, so the tool
                                                // cannot raise its own ceiling again. It has to
                                                // happen in the child, since setrlimit binds the
                                                // process that calls it and would otherwise starve
                                                // the tests that follow.
                                                const rlimit ceiling{bytes, bytes};
                                                ::setrlimit(RLIMIT_AS, &ceiling);
                                            },
                                            {"LANG=C.UTF-8", "LC_ALL", "LANGUAGE"});
        SCOPED_TRACE(arguments[1] + " " + arguments[2] + ", " + std::to_string(megabytes) + " MB: " + r.err);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos);
        // Either wording will do: one names the memory the request would need, the other says that
        // it ran out.
        EXPECT_TRUE(r.err.find("would need about") != std::string::npos
                    || r.err.find("ran out of memory") != std::string::npos);
        EXPECT_NE(r.err.find(" MB "), std::string::npos);
    }
#endif
}

}  // namespace
