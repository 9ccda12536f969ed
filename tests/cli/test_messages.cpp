/*
 * Runs the command line tool as a child process and checks its exit status and what it writes. The
 * message tests start it through clitest::Spawned with a chosen output descriptor and a controlled
 * set of locale variables, then compare standard error with texts kept in the case tables. The
 * estimate test sends standard output to a temporary file and searches that instead. In each test
 * finish() comes before any check of the output, since it fills the error text and yields the exit
 * status.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "tests/cli/Spawn.h"

namespace {

namespace fs = std::filesystem;

// One command line with the outcome expected of it. The status is shared by both languages, so a
// case states that only the wording may change with the locale.
struct MessageCase {
    const char* name;
    std::vector<std::string> arguments;  // "@" stands for the folder of the case's files
    bool fullDisk;                       // standard output is /dev/full
    int status;
    std::string english;  // standard error, whole; or, after "...", a part of it
    std::string russian;
};

// googletest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// type. A failure then shows the case's name, not a dump of its bytes.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

struct Language {
    const char* name;
    const char* lang;
};

// The order in the tuple follows the order of the arguments to testing::Combine below, and the
// name generator relies on it through std::get<0> and std::get<1>.
class Messages : public testing::TestWithParam<std::tuple<MessageCase, Language>> {};

// Every message says what is wrong and what to do, in the user's language,
// with the exit status the help gives.
TEST_P(Messages, SayWhatToDoInTheUsersLanguage)
{
    const auto& [c, language] = GetParam();
    // mkdtemp writes the real name over the XXXXXX, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/klichkoplet-messages-XXXXXX";
    const fs::path folder = ::mkdtemp(name);
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the tool starts. Binary mode keeps the CR LF as written.
    std::ofstream(folder / "one.txt", std::ios::binary) << "one line\r\n";
    std::vector<std::string> arguments;
    // Each argument is copied because the case belongs to the parameter and is const. Only the
    // first "@" of an argument is replaced: "@/one.txt" becomes the folder's path followed by
    // "/one.txt".
    for (std::string a : c.arguments) {
        if (const std::size_t at = a.find('@'); at != std::string::npos)
            a.replace(at, 1, folder.string());
        arguments.push_back(a);
    }
    const fs::path out = folder / "out";
    // /dev/full can be opened like a file but fails each write with ENOSPC, which gives a full
    // disk without filling one.
    const int fd = c.fullDisk ? ::open("/dev/full", O_WRONLY | O_CLOEXEC)
                              : ::open(out.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // LC_ALL and LC_MESSAGES outrank LANG, and LANGUAGE outranks them for translated messages.
    // Blanking all three leaves LANG to decide, whatever the shell that runs the tests has set.
    clitest::Spawned tool(arguments, fd,
                          {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", std::string("LANG=") + language.lang});
    ::close(fd);
    std::string err;
    EXPECT_EQ(tool.finish(err), c.status) << err;
    // The choice hangs on the display name of the Language entry, not on its locale: renaming
    // "Russian" in the table would make those runs expect the English text.
    std::string expected = std::string(language.name) == "Russian" ? c.russian : c.english;
    // The list holds one string, so the body runs once. The expected text gets the same folder as
    // the arguments did, because the tool repeats the path it was given.
    for (std::string* text : {&expected})
        if (const std::size_t at = text->find('@'); at != std::string::npos)
            text->replace(at, 1, folder.string());
    // substr(3) drops the dots: "...nicks made: 1\n" asks for "nicks made: 1\n" anywhere in
    // standard error. Without the dots the whole text must match, so one extra line of output
    // fails the test.
    if (expected.starts_with("..."))
        EXPECT_NE(err.find(expected.substr(3)), std::string::npos) << err;
    else
        EXPECT_EQ(err, expected);
    // Reached after failed checks too, since EXPECT macros do not leave the function.
    fs::remove_all(folder);
}

// Second line of the usage errors. The cases with status 2 append it, while those with status 1
// expect their message alone.
const std::string TryEnglish = "Try 'klichkoplet-cli --help' for the options.\n";
const std::string TryRussian = "Параметры описаны в «klichkoplet-cli --help».\n";

// Eight cases times two languages make sixteen tests, with names such as CountZeroRussian;
// googletest wants these names unique and free of punctuation. PerNickOutOfRange names p.txt,
// which the test does not create: as the whole text is compared, the range has to be refused
// without a word about that file.
INSTANTIATE_TEST_SUITE_P(
    Cases, Messages,
    testing::Combine(
        testing::Values(
            MessageCase{"AbbreviationOfSeveral",
                        {"--e", "utf-8", "--field", "c"},
                        false,
                        2,
                        "klichkoplet-cli: --e could be any of --encoding, --eol, --exclude; write more of "
                        "the name\n"
                            + TryEnglish,
                        "klichkoplet-cli: --e подходит к нескольким параметрам: --encoding, --eol, --exclude; "
                        "напишите имя полнее\n"
                            + TryRussian},
            MessageCase{"AbbreviationOfVerboseOrVersion",
                        {"--ver"},
                        false,
                        2,
                        "klichkoplet-cli: --ver could be any of --verbose, --version; write more of the "
                        "name\n"
                            + TryEnglish,
                        "klichkoplet-cli: --ver подходит к нескольким параметрам: --verbose, --version; "
                        "напишите имя полнее\n"
                            + TryRussian},
            MessageCase{"AbbreviationOfOne",
                        {"--verb", "--fie", "c", "--count", "1"},
                        false,
                        0,
                        "...nicks made: 1\n",
                        "...сделано ников: 1\n"},
            MessageCase{"CountZero",
                        {"--field", "c", "--count", "0"},
                        false,
                        2,
                        "klichkoplet-cli: --count wants a whole number, 1 or more, not '0'\n" + TryEnglish,
                        "klichkoplet-cli: для --count нужно целое число не меньше 1, а не «0»\n" + TryRussian},
            MessageCase{"PerNickOutOfRange",
                        {"--pieces", "p.txt", "--per-nick", "17"},
                        false,
                        2,
                        "klichkoplet-cli: --per-nick wants a whole number from 1 to 16, not '17'\n" + TryEnglish,
                        "klichkoplet-cli: для --per-nick нужно целое число от 1 до 16, а не «17»\n" + TryRussian},
            MessageCase{"StandardOutputFull",
                        {"--field", "cv"},
                        true,
                        1,
                        "Cannot write to standard output: No space left on device.\n",
                        "Не удаётся писать в стандартный вывод: На устройстве не осталось свободного места.\n"},
            MessageCase{"PiecesOfOneLine",
                        {"--pieces", "@/one.txt"},
                        false,
                        1,
                        "@/one.txt holds fewer than two pieces; a pieces file needs at least two lines, one "
                        "piece each.\n",
                        "В @/one.txt меньше двух кусочков; в файле кусочков нужно не меньше двух строк, по "
                        "кусочку в каждой.\n"},
            MessageCase{"LikeTakesSeveralFiles",
                        {"--like", KLICHKOPLET_EXAMPLES_DIR "/names.txt", "--like",
                         KLICHKOPLET_EXAMPLES_DIR "/names.txt", "--count", "1"},
                        false,
                        0,
                        "",
                        ""}),
        testing::Values(Language{"English", "C.UTF-8"}, Language{"Russian", "ru_RU.UTF-8"})),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name; });

// A set of locale variables and the exact bytes that one fixed usage error must have under it. The
// variables not listed are blanked by the test.
struct CharsetCase {
    const char* name;
    std::vector<std::string> environment;
    std::string err;  // bytes
};

void PrintTo(const CharsetCase& c, std::ostream* os) { *os << c.name; }

class Charsets : public testing::TestWithParam<CharsetCase> {};

// Messages come in the locale's character set, transliterated where it has
// no Russian letters.
TEST_P(Charsets, FollowTheLocale)
{
    const CharsetCase& c = GetParam();
    std::vector<std::string> environment = c.environment;
    // Blanks each locale variable the case leaves out, so that none leaks in from the caller. The
    // "=" is part of the comparison: without it "LANG" would match a given "LANGUAGE=ru" and stay
    // unblanked.
    for (const std::string unset : {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LC_CTYPE=", "LANG="})
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const std::string& given) { return given.starts_with(unset); }))
            environment.push_back(unset);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    clitest::Spawned tool({"--field", "c", "--count", "0"}, null, environment);
    ::close(null);
    std::string err;
    // The command is the same in each case and must fail the same way; only the bytes of the
    // message depend on the locale.
    EXPECT_EQ(tool.finish(err), 2);
    EXPECT_EQ(err, c.err);
}

// KOI8-R has the Russian letters but no « », so the quotes turn into << and >> there. In the C
// locale the letters go as well: "для" is expected as "dlya" and "целое" as "tseloe".
INSTANTIATE_TEST_SUITE_P(
    Locales, Charsets,
    testing::Values(CharsetCase{"Utf8",
                                {"LANG=ru_RU.UTF-8"},
                                "klichkoplet-cli: для --count нужно целое число не меньше 1, а не «0»\n"
                                "Параметры описаны в «klichkoplet-cli --help».\n"},
                    // "для" and "Параметры" in KOI8-R.
                    CharsetCase{"Koi8r",
                                {"LANG=ru_RU.KOI8-R"},
                                "klichkoplet-cli: \xC4\xCC\xD1 --count \xCE\xD5\xD6\xCE\xCF \xC3\xC5\xCC\xCF\xC5 "
                                "\xDE\xC9\xD3\xCC\xCF \xCE\xC5 \xCD\xC5\xCE\xD8\xDB\xC5 1, \xC1 \xCE\xC5 <<0>>\n"
                                "\xF0\xC1\xD2\xC1\xCD\xC5\xD4\xD2\xD9 \xCF\xD0\xC9\xD3\xC1\xCE\xD9 \xD7 "
                                "<<klichkoplet-cli --help>>.\n"},
                    CharsetCase{"CLocaleWithRussianAsked",
                                {"LANG=C", "LANGUAGE=ru"},
                                "klichkoplet-cli: dlya --count nuzhno tseloe chislo ne men'she 1, a ne <<0>>\n"
                                "Parametry opisany v <<klichkoplet-cli --help>>.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct EstimateCase {
    const char* name;
    const char* order;
    std::string line;  // the estimate's line of --stats
};

void PrintTo(const EstimateCase& c, std::ostream* os) { *os << c.name; }

class Estimates : public testing::TestWithParam<EstimateCase> {};

// An estimate is given with the digits its error allows: a power of ten a
// reader takes in, and only that power when the error is large.
TEST_P(Estimates, ShowOnlyTheDigitsTheyHave)
{
    char name[] = "/tmp/klichkoplet-estimate-XXXXXX";
    // mkstemp both creates the file and puts its real name into the array, which is why the same
    // array serves to read the file back and to unlink it.
    const int fd = ::mkstemp(name);
    clitest::Spawned tool({"--stats", "--like", KLICHKOPLET_EXAMPLES_DIR "/names.txt", "--order", GetParam().order},
                          fd);
    std::string err;
    EXPECT_EQ(tool.finish(err), 0) << err;
    // Opened only after finish(), when the tool has ended and its output is complete. A new open
    // starts at the first byte, wherever the writes left the offset of fd.
    std::ifstream in(name, std::ios::binary);
    const std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ::close(fd);
    ::unlink(name);
    EXPECT_NE(out.find(GetParam().line), std::string::npos) << out;
    // "e+" would betray a number printed in scientific notation, such as 3.95e+11, in any line of
    // the output.
    EXPECT_EQ(out.find("e+"), std::string::npos) << out;
}

// With an error of 24.5% the estimate keeps three digits, 3.95 × 10^11. With 82% no digit can be
// relied on, so only the power 10^12 is left.
INSTANTIATE_TEST_SUITE_P(
    Orders, Estimates,
    testing::Values(
        EstimateCase{"Close", "1",
                     "distinct new nicks it can make: about 3.95 × 10^11 (an estimate, standard error 24.5%)\n"},
        EstimateCase{"Rough", "6",
                     "distinct new nicks it can make: about 10^12, roughly (the estimate is too uncertain "
                     "for more digits: standard error 82%)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the checks that ran have counters in --verbose.
TEST(Verbose, CountsOnlyTheChecksThatRan)
{
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // --unique is the only check asked for, so its counter must show up. No taken names, no rule
    // on mixing and no rules for Russian are given, so their counters must stay out.
    clitest::Spawned tool({"--field", "cvcv", "--count", "5", "--verbose", "--unique"}, null);
    ::close(null);
    std::string err;
    EXPECT_EQ(tool.finish(err), 0) << err;
    EXPECT_NE(err.find("rejected as repeats: "), std::string::npos) << err;
    for (const char* absent : {"rejected as taken", "rejected for mixing", "rejected for Russian"})
        EXPECT_EQ(err.find(absent), std::string::npos) << err;
}

}  // namespace
