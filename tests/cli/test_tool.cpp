/*
 * Runs the command-line nickname tool as a separate program and checks its exit status, standard
 * output, error text and written files. The expected nicks come from a model generator started
 * with the same seed, or from lists pinned by hand, and are compared byte for byte. Tests that
 * need files use a fixture owning a folder, and parameterized suites turn tables of seeds, file
 * errors and bad arguments into one test per row. Throughout, status 0 means the nicks were made,
 * 1 that a file, a write or the run itself failed, and 2 that the arguments were wrong.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/cli/Harness.h"
#include "tests/cli/Model.h"

namespace {

using tooltest::Result;

// Turns plain literals into the argument type. Each one becomes a std::string of its own, so the
// result does not depend on the list passed in.
tooltest::Args args(std::initializer_list<const char*> list)
{
    tooltest::Args out;
    for (const char* a : list)
        out << std::string(a);
    return out;
}

// Builds the expected output of letter mode: one mask per position, one generator for the whole
// list. A nick that contains a rule is dropped, but its draws stay spent, so the next candidate
// goes on from there; restarting or rewinding the generator would give another list. There is no
// attempt limit, so rules that reject every possible nick would loop forever here.
std::vector<std::string> letterNicks(std::uint32_t seed, const std::vector<unsigned>& masks, int count,
                                     const std::vector<std::string>& rules = {})
{
    model::Lcg g{seed};
    std::vector<std::string> nicks;
    while (static_cast<int>(nicks.size()) < count) {
        std::string nick = model::letterNick(g, masks);
        if (!model::containsAny(nick, rules))
            nicks.push_back(nick);
    }
    return nicks;
}

// Fixture for tests that need files. GoogleTest constructs a new fixture object for each test, so
// the folder member is new each time and names such as pieces.txt can be reused between tests.
class Tool : public testing::Test {
protected:
    // Writes a file into the test's folder and returns its path.
    std::string file(const char* name, const std::string& bytes) { return dir.file(std::string(name), bytes); }
    static std::string read(const std::string& path) { return tooltest::Folder::read(path); }

    tooltest::Folder dir;
};

// --- the nicks themselves ---------------------------------------------------

struct LetterCase {
    // Becomes the last part of the test's name, so it must be unique in its suite and hold only
    // letters, digits or underscores.
    const char* name;
    std::uint32_t seed;
    const char* pattern;
    // One entry per pattern position, holding the OR of the classes allowed there. As the rows
    // show, c is 1, v is 2, C is 4, V is 8, d is 16, p is 32 and r is 64, so the group [cd] is 1 |
    // 16 = 17. It must be kept in step with the pattern by hand.
    std::vector<unsigned> masks;
    int count;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing row would be shown as a dump of raw bytes.
void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.name; }

class LetterNicks : public testing::TestWithParam<LetterCase> {};

// Without --verbose a good run leaves standard error empty, and that is checked beside the nicks.
// With --raw the output has the same bytes as the nick file the model builds.
TEST_P(LetterNicks, AreTheGeneratorsForTheSeed)
{
    const LetterCase& c = GetParam();
    const Result r =
        tooltest::run({std::string("--seed"), std::to_string(c.seed), std::string("--count"), std::to_string(c.count),
                       std::string("--field"), std::string(c.pattern), std::string("--raw")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, model::nickFile(letterNicks(c.seed, c.masks, c.count)));
}

// The rows cover both ends of the 32-bit seed range, 0 and 4294967295, a pattern of the full 32
// positions, and groups that mix classes. [cvCVdp] has the mask 1 + 2 + 4 + 8 + 16 + 32 = 63. The
// row of 100000 nicks would show a drift that appears only late in a long run.
INSTANTIATE_TEST_SUITE_P(Seeds, LetterNicks,
                         testing::Values(LetterCase{"SeedZero", 0, "cvcv", {1, 2, 1, 2}, 5},
                                         LetterCase{"Mixed", 12345, "cv[cd]Vr", {1, 2, 1 | 16, 8, 64}, 50},
                                         LetterCase{"RandomRowDropsOtherDraws", 77, "[vr]r", {2 | 64, 64}, 40},
                                         LetterCase{"AllSixClassesAtOnce", 4294967295u, "[cvCVdp]", {63}, 40},
                                         LetterCase{"Punctuation", 31, "pppppppppppppppppppppppppppppppp",
                                                    std::vector<unsigned>(32, 32), 20},
                                         LetterCase{"ManyEightLetterNicks", 2024, "rrrrrrrr",
                                                    std::vector<unsigned>(8, 64), 100000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nicks worked out by hand and pinned by the engine's tests too, so the window
// and the tool are held to the same list.
TEST(PinnedNicks, AreThoseTheWindowMakesForTheSeed)
{
    // The seed is kept as text because it goes straight to the command line. No model generator
    // takes part in this test, so an error shared by the model and the tool would still be caught.
    struct Pinned {
        const char* seed;
        const char* pattern;
        std::vector<std::string> nicks;
    };
    // Some literals are split after a hex escape on purpose. An escape takes in every hex digit
    // that follows, so "\xEE" joined with "8" in one literal would be read as the single escape
    // \xEE8, and "\xEB" would swallow the letter a in the same way.
    const std::vector<Pinned> cases = {
        {"0", "dddd", {"0823", "3000", "9767"}},
        {"12345", "[cv]Cr", {"k\xF0i", "u\xEC\xF9", "f\xE9=", "a\xF7^"}},
        {"4294967295",
         "[cvCVdpr][cvCVdpr][cvCVdpr][cvCVdpr][cvCVdpr][cvCVdpr]",
         {"yo\xEE"
          "8\xEC!",
          "osz\xEB"
          "a\\",
          "\xE9\xF6k\\\xB8o"}},
        {"86399999", "pppppppp", {":)$>}()\"", "++\\~!$_)"}},
    };
    for (const Pinned& c : cases) {
        // The count comes from the length of the row's list, so pinning one more nick also makes
        // the run longer.
        const Result r =
            tooltest::run({"--seed", c.seed, "--count", std::to_string(c.nicks.size()), "--field", c.pattern, "--raw"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, model::nickFile(c.nicks)) << "seed " << c.seed;
    }
}

// The usage line takes its checks from their option group, wrapped as it
// always was.
TEST(Help, UsageLineHoldsEveryOption)
{
    const Result r = tooltest::run(args({"--help"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // Compared as a prefix of the help, with its line breaks and indentation, so a new option or
    // another wrapping in the usage has to be repeated here. If the help were shorter, substr
    // would return what there is and the comparison would fail without throwing.
    const std::string usage = "Usage: klichkoplet-cli [--count N] (--field PATTERN | --pieces FILE [--per-nick K] |\n"
                              "                 --like FILE [--like FILE]... [--order N] [--allow-examples])\n"
                              "                [--rules FILE]... [--ignore-case] [--seed S] [--raw]\n"
                              "                [--output FILE] [--verbose] [--capitalize] [--separator S]\n"
                              "                [--encoding E] [--eol E] [--unique] [--exclude FILE]...\n"
                              "                [--single-script] [--russian-spelling] [--pronounceable]\n"
                              "                [--min-length N] [--max-length N] [--stats]\n"
                              "Makes nicknames in bulk, letter by letter from a pattern or glued from the\n";
    EXPECT_EQ(r.out.substr(0, usage.size()), usage);
}

TEST(Output, IsUtf8WithLineFeedsByDefault)
{
    const Result r = tooltest::run(args({"--seed", "7", "--count", "30", "--field", "CV[dV]"}));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected;
    // The model's nicks hold one byte per character, so each is converted before the comparison.
    // The masks spell CV[dV] as 4, 8 and 16 | 8.
    for (const std::string& nick : letterNicks(7, {4, 8, 16 | 8}, 30))
        expected += model::utf8(nick) + "\n";
    EXPECT_EQ(r.out, expected);
    // Guards the sample itself: after a change of seed or count the list might no longer hold this
    // two-byte letter, and the conversion of it would go untested.
    EXPECT_NE(r.out.find("\xD1\x91"), std::string::npos) << "some nick should hold the letter yo";
}

TEST(Output, CountDefaultsToFifty)
{
    const Result r = tooltest::run(args({"--seed", "5", "--field", "d", "--raw"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, model::nickFile(letterNicks(5, {16}, 50)));
}

TEST(Output, SeedlessRunsStillMakeTheNicksAsked)
{
    const Result r = tooltest::run(args({"--count", "3", "--field", "ccc", "--verbose"}));
    EXPECT_EQ(r.status, 0);
    // Without a seed the nicks can't be predicted, so only the size is checked: three letters of
    // one byte each and a line feed make 4 bytes, and three nicks make 12.
    EXPECT_EQ(r.out.size(), 3u * 4u);
    EXPECT_NE(r.err.find("seed: "), std::string::npos);
}

TEST_F(Tool, RulesLeaveOutEveryNickWithAForbiddenFragment)
{
    // The two files together must act as the three rules 5, x and 0. The x has no line ending and
    // still counts, while the blank first line of b.txt must not become a rule, since an empty
    // fragment is contained in every nick.
    const std::string a = file("a.txt", "5\r\nx");
    const std::string b = file("b.txt", "\r\n0\r\n");
    const Result r = tooltest::run(
        {"--seed", "3", "--count", "300", "--field", "dd", "--rules", a, "--rules", b, "--raw", "--verbose"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto nicks = letterNicks(3, {16, 16}, 300, {"5", "x", "0"});
    EXPECT_EQ(r.out, model::nickFile(nicks));
    // Counts the nicks kept, not the candidates tried, so it stays at 300 however many the rules
    // turn down.
    EXPECT_NE(r.err.find("nicks made: 300"), std::string::npos) << r.err;
}

TEST_F(Tool, PieceNicksAreTheGeneratorsForTheSeed)
{
    // The same five pieces as in the file below, in file order. The blank line counts as an empty
    // piece and the last line counts without an ending; leaving either out would change which
    // piece a draw picks.
    const std::vector<std::string> lines = {"ab", "", "\xEA\xEE\xF2", "0123456789", "q w"};
    const std::string pieces = file("pieces.txt", "ab\r\n\r\n\xEA\xEE\xF2\r\n0123456789\r\nq w");
    // Covers the lowest and highest number of pieces allowed, 1 and 16. Each pass starts a new
    // generator at seed 99, because each run of the tool starts afresh too.
    for (int k : {1, 2, 16}) {
        const Result r = tooltest::run(
            {"--seed", "99", "--count", "60", "--pieces", pieces, "--per-nick", std::to_string(k), "--raw"});
        EXPECT_EQ(r.status, 0) << r.err;
        model::Lcg g{99};
        std::vector<std::string> nicks;
        for (int i = 0; i < 60; ++i)
            nicks.push_back(model::pieceNick(g, lines, k));
        EXPECT_EQ(r.out, model::nickFile(nicks)) << "pieces per nick: " << k;
    }
}

TEST_F(Tool, PiecesPerNickDefaultsToTwo)
{
    // Leaves out --per-nick and compares with the model called for 2 pieces. Without --raw each
    // nick ends in a bare line feed.
    const std::string pieces = file("pieces.txt", "ab\r\ncd\r\n");
    const Result r = tooltest::run({"--seed", "8", "--count", "20", "--pieces", pieces});
    EXPECT_EQ(r.status, 0) << r.err;
    model::Lcg g{8};
    std::string expected;
    for (int i = 0; i < 20; ++i)
        expected += model::pieceNick(g, {"ab", "cd"}, 2) + "\n";
    EXPECT_EQ(r.out, expected);
}

// --- stops ------------------------------------------------------------------

TEST_F(Tool, RulesRejectingEverythingStopAtTheAttemptLimit)
{
    // Each digit is a rule and the pattern makes a single digit, so no candidate can pass and only
    // the attempt limit ends the run. The three totals must agree: 65534 built, 65534 rejected, 0
    // made.
    const std::string rules = file("digits.txt", "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n");
    const Result r = tooltest::run({"--seed", "1", "--count", "5", "--field", "d", "--rules", rules, "--verbose"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("  by the rules: 65534\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("candidates built: 65534\nrejected: 65534\nnicks made: 0"), std::string::npos) << r.err;
}

TEST_F(Tool, PieceModeStopsAtItsOwnLimit)
{
    const std::string pieces = file("pieces.txt", "ab\r\ncd\r\n");
    // One piece contains a and the other c, so whatever is glued from them breaks a rule. The
    // limit reached is 10000 candidates, against 65534 in letter mode.
    const std::string rules = file("rules.txt", "a\r\nc\r\n");
    const Result r = tooltest::run({"--seed", "1", "--pieces", pieces, "--rules", rules, "--verbose"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("candidates built: 10000\n"), std::string::npos) << r.err;
}

TEST_F(Tool, APiecesFileOfOneLineIsRefusedAtLoad)
{
    // An ending after the only line does not open a second, empty piece, whether it is CRLF or a
    // bare line feed. A blank line between other lines does count as a piece, as the seeded piece
    // test above relies on.
    for (const char* text : {"", "one line\r\n", "one line\n"}) {
        const std::string pieces = file("pieces.txt", text);
        const Result r = tooltest::run({"--pieces", pieces});
        EXPECT_EQ(r.status, 1) << text;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  pieces
                      + " holds fewer than two pieces; a pieces file needs at least two lines, one "
                        "piece each.\n");
    }
}

TEST_F(Tool, APiecesFileThatIsAlsoARuleFileIsRefused)
{
    const std::string pieces = file("pieces.txt", "ab\r\ncd\r\n");
    // Names the same file through an extra "." step. Comparing the two paths as text would find
    // them different, so the tool has to recognise the file itself.
    const std::string sameFileOtherSpelling = dir.path() + std::string("/./pieces.txt");
    const Result r = tooltest::run({"--pieces", pieces, "--rules", sameFileOtherSpelling});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Файл с \"кусочками\" совпадает с фалом с правилами.\nВыберите разные файлы\n");
}

// One failing file, with the option that names it and the text expected in both languages. The
// path as given to the tool is put in front of the text, so the texts begin right after it.
struct FileCase {
    const char* name;
    const char* option;
    const char* path;     // inside the test's folder unless absolute
    const char* english;  // after "<path>", "%F" standing for the folder
    const char* russian;
    bool asNobody = false;  // run as an unprivileged user, whom permissions bind
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Whether the unprivileged user can reach the tool and the folder at all: a
// checkout inside a private folder keeps them out.
bool nobodyCanReach(const std::string& folder)
{
    // The switch of user happens in a child because a process that gives up root this way can't
    // take it back, and the later tests need it. The group goes first, since after setuid the
    // right to change it is gone. access judges by the real user, which setuid called by root
    // changes too. _Exit keeps the child from running the parent's exit handlers or flushing its
    // copied buffers.
    const pid_t child = ::fork();
    if (child == 0) {
        const bool reach = ::setgid(65534) == 0 && ::setuid(65534) == 0 && ::access(KLICHKOPLET_CLI_PATH, X_OK) == 0
            && ::access(folder.c_str(), X_OK) == 0;
        std::_Exit(reach ? 0 : 1);
    }
    int status = 0;
    // The order of the tests matters: a failed fork gives -1, and waitpid called with -1 would
    // wait for any child. A failed fork or a child killed by a signal counts as not reachable.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Adds the parameter through WithParamInterface because Tool already derives from testing::Test;
// TestWithParam would bring in a second copy of that base.
class FileError : public Tool, public testing::WithParamInterface<FileCase> {};

// One table of causes for the files read and the file written: each says
// what is wrong with the file as given, and what to do, in the user's
// language; nothing is written.
TEST_P(FileError, StopsBeforeTheRunSayingWhatToDo)
{
    const FileCase& c = GetParam();
    std::filesystem::create_directory(dir.path("folder"));
    // Adds read and search permission for others and keeps the bits already set; the mask 07777
    // strips the file type from st_mode. A mode of 0700 becomes 0705.
    const auto openToOthers = [](const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        ::chmod(path.c_str(), (st.st_mode & 07777) | S_IROTH | S_IXOTH);
    };
    // Must come before the reachability check, which asks whether the other user can search this
    // folder.
    openToOthers(dir.path());
    // Root passes over permission bits, so the permission rows only mean something after a switch
    // to another user, and only root can make that switch.
    if (c.asNobody && (::getuid() != 0 || !nobodyCanReach(dir.path())))
        GTEST_SKIP() << "needs root, and a tool and folder that an unprivileged user can reach";
    const std::string pieces = file("pieces.txt", "ab\r\ncd\r\n");
    // Left with the owner's write bit alone, so that another user finds the file but can't read
    // it.
    const std::string locked = file("locked.txt", "ab\r\ncd\r\n");
    ::chmod(locked.c_str(), S_IWUSR);
    // Others may list and enter this folder but not create anything in it, so the error is about
    // writing and not about a folder that can't be found.
    std::filesystem::create_directory(dir.path("shut"));
    ::chmod(dir.path("shut").c_str(), S_IRUSR | S_IXUSR | S_IROTH | S_IXOTH);
    openToOthers(dir.path());
    const std::string name = std::string(c.path);
    const std::string path = name.starts_with('/') ? name : dir.path(name);
    tooltest::Args arguments = {std::string(c.option), path};
    // --rules, --exclude and --output choose no mode by themselves. Without a good pieces file the
    // run would end as a usage error with status 2 before it came to the file under test.
    if (arguments.front() != "--pieces" && arguments.front() != "--like")
        arguments << "--pieces" << pieces;
    // Runs the same arguments once per language. LANG makes the choice; LANGUAGE, LC_ALL and
    // LC_MESSAGES outrank it in the usual locale lookup, which is why they are named beside it.
    for (const auto& [language, text] : {std::pair{"C.UTF-8", c.english}, std::pair{"ru_RU.UTF-8", c.russian}}) {
        const Result r = tooltest::runChild(arguments,
                                            [nobody = c.asNobody] {
                                                // Group before user, as in the reachability check.
                                                // Status 99 differs from the expected 1, so a failed
                                                // switch shows up as a failure of its own and not as
                                                // a wrong message.
                                                if (nobody && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                                                    std::_Exit(99);
                                            },
                                            {std::string("LANG=") + language, "LANGUAGE", "LC_ALL", "LC_MESSAGES"});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.out, "");
        std::string expected = text;
        // Puts the folder in place of each %F until none is left. With the folder /tmp/t, "no
        // folder %F/nowhere" becomes "no folder /tmp/t/nowhere". It ends only if the folder's own
        // path holds no %F.
        for (std::size_t at; (at = expected.find("%F")) != std::string::npos;)
            expected.replace(at, 2, dir.path());
        EXPECT_EQ(r.err, path + expected + "\n");
    }
    // Checks above all the row that gives the folder itself as output: the tool must not pick a
    // file name of its own inside it.
    EXPECT_FALSE(std::filesystem::exists(dir.path("folder/nicks.txt")));
}

// The paths rely on what the test body makes: folder, shut, locked.txt and pieces.txt.
// RulesBehindAFile uses pieces.txt as if it were a folder, and for nowhere/deeper/nicks.txt the
// message has to name nowhere, the first missing step, and not deeper. The last two rows set the
// flag for the unprivileged user.
INSTANTIATE_TEST_SUITE_P(
    Files, FileError,
    testing::Values(FileCase{"MissingPieces", "--pieces", "none.txt", ": there is no such file; check its name.",
                             ": нет такого файла; проверьте имя."},
                    FileCase{"MissingRules", "--rules", "none.txt", ": there is no such file; check its name.",
                             ": нет такого файла; проверьте имя."},
                    FileCase{"PiecesInMissingFolder", "--pieces", "nowhere/p.txt",
                             ": there is no folder %F/nowhere; check the path.",
                             ": нет папки %F/nowhere; проверьте путь."},
                    FileCase{"RulesBehindAFile", "--rules", "pieces.txt/r.txt",
                             ": there is no folder %F/pieces.txt; check the path.",
                             ": нет папки %F/pieces.txt; проверьте путь."},
                    FileCase{"OutputInMissingFolder", "--output", "nowhere/deeper/nicks.txt",
                             ": there is no folder %F/nowhere; create it first, or check the path.",
                             ": нет папки %F/nowhere; сначала создайте её или проверьте путь."},
                    FileCase{"FolderAsPieces", "--pieces", "folder", " is a folder; name a file in it.",
                             " — это папка; укажите файл в ней."},
                    FileCase{"FolderAsExamples", "--like", "folder", " is a folder; name a file in it.",
                             " — это папка; укажите файл в ней."},
                    FileCase{"FolderAsOutput", "--output", "folder", " is a folder; name a file in it.",
                             " — это папка; укажите файл в ней."},
                    FileCase{"DeviceAsRules", "--rules", "/dev/zero",
                             " is not a regular file but a device, a pipe or a socket; name a text file.",
                             " — не обычный файл, а устройство, канал или сокет; укажите текстовый файл."},
                    FileCase{"DeviceAsOutput", "--output", "/dev/full",
                             " is not a regular file but a device, a pipe or a socket; the nicks go to a regular file, "
                             "or to standard output without --output.",
                             " — не обычный файл, а устройство, канал или сокет; ники пишутся в обычный файл или, без "
                             "--output, на стандартный вывод."},
                    FileCase{"UnreadableTakenNames", "--exclude", "locked.txt",
                             ": no permission to read it; check its permissions (ls -l).",
                             ": нет права его читать; проверьте права доступа (ls -l).", true},
                    FileCase{"OutputInAFolderWithoutWriting", "--output", "shut/nicks.txt",
                             ": no permission to write it; check the permissions of the file and its folder (ls -ld).",
                             ": нет права его записать; проверьте права доступа к файлу и его папке (ls -ld).", true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- usage errors -------------------------------------------------------------

struct UsageCase {
    const char* name;
    std::vector<const char*> arguments;
    // Only a part of the error text, looked for anywhere in it, so the rest of the wording may
    // change without touching the table.
    const char* message;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class UsageError : public testing::TestWithParam<UsageCase> {};

// No p.txt is created for the rows that name it, so status 2 there also shows that arguments are
// judged before files are opened.
TEST_P(UsageError, ExitsWithTwoAndAShortUsage)
{
    tooltest::Args arguments;
    for (const char* a : GetParam().arguments)
        arguments << std::string(a);
    const Result r = tooltest::run(arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\nTry 'klichkoplet-cli --help' for the options.\n"), std::string::npos) << r.err;
}

// Characters are counted from 1: in [] the closing bracket is character 2. Several rows sit one
// step past a limit: 33 positions against 32, 17 pieces against 16, the seed 4294967296 against a
// largest value of 4294967295, and the count 9223372036854775808, which is one more than a signed
// 64-bit number can hold.
INSTANTIATE_TEST_SUITE_P(
    Arguments, UsageError,
    testing::Values(
        UsageCase{"NoMode", {"--count", "5"}, "either --field PATTERN or --pieces FILE"},
        UsageCase{"BothModes", {"--field", "c", "--pieces", "p.txt"}, "cannot go together"},
        UsageCase{"UnknownClass", {"--field", "cx"}, "unknown class letter 'x' at character 2"},
        UsageCase{"EmptyGroup", {"--field", "[]"}, "empty group at character 2"},
        UsageCase{"UnbalancedGroup", {"--field", "[cv"}, "never closed"},
        UsageCase{"NoPositions", {"--field", ""}, "has 0 positions"},
        UsageCase{"ThirtyThreePositions", {"--field", "ccccccccccccccccccccccccccccccccc"}, "has 33 positions"},
        UsageCase{"CountZero", {"--field", "c", "--count", "0"}, "--count wants a whole number"},
        UsageCase{"CountNegative", {"--field", "c", "--count", "-5"}, "not '-5'"},
        UsageCase{
            "CountBeyondRange", {"--field", "c", "--count", "9223372036854775808"}, "--count wants a whole number"},
        UsageCase{"CountNoNumber", {"--field", "c", "--count", "lots"}, "not 'lots'"},
        UsageCase{"SeedBeyondRange", {"--field", "c", "--seed", "4294967296"}, "--seed wants"},
        UsageCase{"SeedNegative", {"--field", "c", "--seed", "-1"}, "--seed wants"},
        UsageCase{"PerNickZero", {"--pieces", "p.txt", "--per-nick", "0"}, "1 to 16"},
        UsageCase{"PerNickSeventeen", {"--pieces", "p.txt", "--per-nick", "17"}, "1 to 16"},
        UsageCase{"PerNickInLetterMode", {"--field", "c", "--per-nick", "2"}, "--per-nick goes with --pieces"},
        UsageCase{"TwoCounts", {"--field", "c", "--count", "1", "--count", "2"}, "--count is given more than once"},
        UsageCase{"UnknownOption", {"--field", "c", "--colour"}, "unknown option --colour"},
        UsageCase{"ThreeDashes", {"--field", "c", "---count", "3"}, "unknown option ---count; did you mean --count?"},
        UsageCase{"MissingValue", {"--field"}, "--field needs a value"},
        UsageCase{"StrayArgument", {"--field", "c", "extra"}, "unexpected argument 'extra'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Help, ExplainsTheOptionsWithAnExampleOfEachMode)
{
    const Result r = tooltest::run(args({"--help"}));
    EXPECT_EQ(r.status, 0);
    // Looks for each part anywhere in the help, so the order and layout of the sections stay free;
    // the exact usage lines are pinned by the other help test.
    for (const char* part :
         {"--count", "--field", "--pieces", "--per-nick", "--rules", "--seed", "--raw", "--output", "--verbose",
          "Examples:", "--field 'cv[cd]Vr'", "--pieces pieces.txt", "--rules bad.txt", "Exit status"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

// --- the nick file and write errors ---------------------------------------------

TEST_F(Tool, OutputWritesANickFileInPlaceOfTheOldOne)
{
    // The old text is the longer one on purpose: writing over it without cutting the file would
    // leave its tail behind the new nicks.
    const std::string out = file("nicks.txt", "old contents that are longer than the new ones\r\n");
    const Result r = tooltest::run({"--seed", "11", "--count", "4", "--field", "Vc", "--raw", "--output", out});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read(out), model::nickFile(letterNicks(11, {8, 1}, 4)));
    EXPECT_EQ(dir.entries(), tooltest::Args{"nicks.txt"}) << "no temporary file is left";
}

TEST_F(Tool, ARefusedSettingLeavesTheNickFileAlone)
{
    const std::string out = file("nicks.txt", "keep me\r\n");
    const std::string pieces = file("pieces.txt", "ab\r\ncd\r\n");
    // Giving one file as both pieces and rules is refused before any nick is made, which must also
    // be before the output file is emptied or replaced.
    const Result r = tooltest::run({"--pieces", pieces, "--rules", pieces, "--output", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read(out), "keep me\r\n");
}

TEST_F(Tool, AStoppedRunStillWritesTheNickFile)
{
    const std::string out = file("nicks.txt", "old\r\n");
    // Unlike a refused setting, this run does start and then stops at its limit, so the old
    // contents must go even though there is nothing to put in their place.
    const std::string rules = file("rules.txt", "a\r\ne\r\ni\r\no\r\nu\r\ny\r\n");
    const Result r = tooltest::run({"--seed", "1", "--count", "3", "--field", "v", "--rules", rules, "--output", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read(out), "") << "the run made no nick, and the file says so";
}

TEST_F(Tool, ANickFileIsNeverPutInThePlaceOfAPipe)
{
    const std::string pipe = dir.path(std::string("pipe"));
    // Opening a pipe for writing normally waits until a reader opens it, and there is none here.
    // The tool has to look at the kind of file first, or the test would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const Result r = tooltest::run({"--field", "c", "--output", pipe});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              pipe
                  + " is not a regular file but a device, a pipe or a socket; the "
                    "nicks go to a regular file, or to standard output without --output.\n");
    // Looks again after the run, because a finished file renamed onto this path would have turned
    // the pipe into a regular file.
    struct stat st {};
    ASSERT_EQ(::stat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
}

TEST(WriteError, OnStandardOutputIsReported)
{
    // Writes to /dev/full fail with "No space left on device". Both the raw and the converted
    // output are tried, with enough nicks that the output is far larger than a usual stdio buffer.
    for (const char* mode : {"--raw", "--verbose"}) {
        const Result r =
            tooltest::runToFile(args({"--count", "100000", "--field", "cvcv", mode}), std::string("/dev/full"));
        EXPECT_EQ(r.status, 1) << mode;
        EXPECT_NE(r.err.find("Cannot write to standard output: No space left on device.\n"), std::string::npos)
            << r.err;
    }
}

}  // namespace

namespace {

// Without --seed the seed comes from the system's random source: two runs
// started together differ, and the seed --verbose prints makes the run again.
TEST(Seed, DiffersBetweenRunsStartedTogetherAndReplays)
{
    // No --seed here, and --verbose is needed because the chosen seed is read back from standard
    // error below.
    const tooltest::Args arguments = {"--count", "20", "--field", "cvcvcvcv", "--verbose"};
    const Result a = tooltest::runChild(arguments, {});
    const Result b = tooltest::runChild(arguments, {});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_NE(a.out, b.out);

    const std::size_t at = a.err.find("seed: ");
    ASSERT_NE(at, std::string::npos) << a.err;
    // Takes the text between "seed: ", which is 6 characters long, and the end of that line. If
    // the line "seed: 42" starts at 0, its line feed is at 8 and 8 - 0 - 6 leaves the 2 characters
    // "42".
    const std::string seed = a.err.substr(at + 6, a.err.find('\n', at) - at - 6);
    // Count and pattern must match the first runs, since the seed alone does not fix the output.
    // --verbose can be left out because it affects only standard error.
    const Result again = tooltest::run({"--count", "20", "--field", "cvcvcvcv", "--seed", seed});
    EXPECT_EQ(again.out, a.out);
}

}  // namespace
