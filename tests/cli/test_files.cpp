
/*
 * Checks how the tool treats files on disk: which output paths it refuses, what its messages call
 * a file, and what is left in the folder afterwards. Each test prepares a fresh folder with files
 * or links, runs the tool, and then looks at the exit status, the messages and mostly the folder
 * itself. Comparing the folder's entries shows that no temporary file stays behind, and reading
 * the old files shows that a failed run has not changed them. Several cases rely on Linux features
 * such as /proc and preloaded libraries.
 */
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/Harness.h"

namespace {

using tooltest::Folder;

// Two spellings of what is one file on disk, one given as input and the other as --output.
struct ClashCase {
    const char* name;
    const char* option;  // the input's option
    const char* input;   // as given on the command line, run in the folder
    const char* output;  // "@" stands for the folder's absolute path
};

void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }

// Puts the folder's path in place of the first "@". The table needs this mark because the folder
// is made only when the test runs; text without it comes back unchanged.
std::string spelled(const char* text, const Folder& folder)
{
    std::string spelling = text;
    if (const std::size_t at = spelling.find('@'); at != std::string::npos)
        spelling.replace(at, 1, folder.path());
    return spelling;
}

class OutputOverInput : public testing::TestWithParam<ClashCase> {};

TEST_P(OutputOverInput, IsAUsageErrorThatTouchesNothing)
{
    const ClashCase& c = GetParam();
    Folder folder;
    const std::string text = "ab\r\ncd\r\nef\r\n";
    const std::string original = folder.file(std::string("parts.txt"), text);
    // The target is a bare name, which the system looks up from the link's own folder, so the link
    // works wherever the folder lies.
    ASSERT_EQ(::symlink("parts.txt", (folder.path() + "/link.txt").c_str()), 0);
    // A hard link is a second name with no path leading to the first, so comparing resolved paths
    // cannot find this clash; the identity of the file has to be compared.
    ASSERT_EQ(::link(original.c_str(), (folder.path() + "/hard.txt").c_str()), 0);
    // Taken after the links are made and before the run, so that a difference later can come only
    // from the tool.
    const tooltest::Args before = folder.entries();

    const std::string input = spelled(c.input, folder);
    const std::string output = spelled(c.output, folder);
    tooltest::Args arguments = {std::string(c.option), input, std::string("--output"), output};
    // Rules only turn nicks down, so a run with --rules still needs a pattern to make them from;
    // --pieces and --like bring their own source.
    if (arguments.front() == "--rules")
        arguments << "--field"
                  << "cv";
    // Runs inside the folder, so that the relative names in the table mean the files made above.
    const tooltest::Result r = tooltest::run(arguments, folder.path());

    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The message must repeat both names as they were typed, not in their resolved form.
    EXPECT_NE(r.err.find("--output " + output + " is the same file as " + c.option + " " + input), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Try 'klichkoplet-cli --help'"), std::string::npos) << r.err;
    EXPECT_EQ(Folder::read(original), text);
    // Neither the output nor a temporary file may have been created before the clash was found.
    EXPECT_EQ(folder.entries(), before);
}

// Covers the same name, a detour through "./", the absolute path, a symbolic link on either side
// and a hard link, spread over the three options that read a file.
INSTANTIATE_TEST_SUITE_P(Spellings, OutputOverInput,
                         testing::Values(ClashCase{"PiecesSameName", "--pieces", "parts.txt", "parts.txt"},
                                         ClashCase{"PiecesDotSlash", "--pieces", "parts.txt", "./parts.txt"},
                                         ClashCase{"PiecesAbsolute", "--pieces", "parts.txt", "@/parts.txt"},
                                         ClashCase{"PiecesThroughLink", "--pieces", "parts.txt", "link.txt"},
                                         ClashCase{"PiecesGivenAsLink", "--pieces", "link.txt", "@/./parts.txt"},
                                         ClashCase{"PiecesHardLink", "--pieces", "parts.txt", "hard.txt"},
                                         ClashCase{"RulesDotSlash", "--rules", "parts.txt", "./parts.txt"},
                                         ClashCase{"RulesAbsolute", "--rules", "./parts.txt", "@/parts.txt"},
                                         ClashCase{"RulesThroughLink", "--rules", "@/parts.txt", "link.txt"},
                                         ClashCase{"LikeHardLink", "--like", "parts.txt", "hard.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the clashes above: a file with the same content as an input is still another
// file and may be overwritten.
TEST(OutputBesideInputs, IsWrittenAsUsual)
{
    Folder folder;
    const std::string parts = folder.file(std::string("parts.txt"), "ab\r\ncd\r\n");
    const std::string rules = folder.file(std::string("rules.txt"), "x\r\n");
    const std::string copy = folder.file(std::string("copy.txt"), "ab\r\ncd\r\n");
    // The rule file is given twice on purpose, since two inputs may be the same file; only the
    // output must differ from them.
    const tooltest::Result r = tooltest::run(
        {"--pieces", parts, "--rules", rules, "--rules", rules, "--count", "3", "--raw", "--output", copy});
    EXPECT_EQ(r.status, 0) << r.err;
    // Three nicks of two two-letter pieces, each with a carriage return and a line feed: 4 + 2 = 6
    // bytes a line.
    EXPECT_EQ(Folder::read(copy).size(), 3u * 6u) << "a copy of an input is no input";
    EXPECT_EQ(Folder::read(parts), "ab\r\ncd\r\n");
}

// The pre-run check only opens a rule file; /proc/self/mem opens but cannot
// be read from its start, so the error comes at its first use in the run.
TEST(ErrorsDuringTheRun, NameTheRuleFileAsGiven)
{
    Folder folder;
    // A readable rule file comes first, so the message is right only if it names the file that
    // failed and not just the first one.
    const std::string good = folder.file(std::string("good.txt"), "zz\r\n");
    ASSERT_EQ(::symlink("/proc/self/mem", (folder.path() + "/mem").c_str()), 0);
    // "./mem" is given relative to the folder, and the message must show it in that form, without
    // the full path.
    const tooltest::Result r =
        tooltest::run({"--field", "cv", "--rules", good, "--rules", "./mem", "--raw"}, folder.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "./mem: cannot be read: Input/output error.\n");
    EXPECT_EQ(r.err.back(), '\n');
}

TEST(ErrorsDuringTheRun, NameTheNickFile)
{
    Folder folder;
    const std::string out = folder.file(std::string("nicks.txt"), "old\r\n");
    // 100000 nicks of six letters need far more than the 4096 bytes allowed below, so the write
    // must fail partway through.
    const tooltest::Result r = tooltest::runChild({"--field", "cvcvcv", "--count", "100000", "--output", out}, [] {
        // Going past the size limit raises SIGXFSZ, which ends a process by default. Once it is
        // ignored, the write fails with "File too large" instead, and the tool can report it.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, out + ": cannot be written: File too large.\n");
    // The old content must survive, so the new nicks may not go straight into the named file
    // before they are complete.
    EXPECT_EQ(Folder::read(out), "old\r\n");
    EXPECT_EQ(folder.entries(), tooltest::Args{"nicks.txt"});
}

// The link points at itself, so following it never reaches a file and there is no place to create
// the output.
TEST(OutputThroughALinkLoop, CannotBeCreated)
{
    Folder folder;
    const std::string loop = folder.path() + std::string("/loop.txt");
    ASSERT_EQ(::symlink("loop.txt", loop.c_str()), 0);
    const tooltest::Result r = tooltest::run({"--field", "c", "--output", loop});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, loop + ": its symbolic links lead round in a loop; point the link at a file.\n");
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and fail on the loop.
    ASSERT_EQ(::lstat(loop.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is still a link";
    EXPECT_EQ(folder.entries(), tooltest::Args{"loop.txt"});
}

}  // namespace

namespace {

// Both ways of making the temporary file, each with and without an older file to replace.
struct LongNameCase {
    const char* name;
    bool namedTemporaryFile;  // O_TMPFILE refused, as on NFS or vfat
    bool replaces;            // a file of that name is there already
};

void PrintTo(const LongNameCase& c, std::ostream* os) { *os << c.name; }

class LongOutputName : public testing::TestWithParam<LongNameCase> {};

// The longest name a folder takes is written, whatever the temporary file
// beside it is called.
TEST_P(LongOutputName, IsWritten)
{
    const LongNameCase& c = GetParam();
    Folder folder;
    // 251 letters and the four characters of ".txt" make 255, the usual limit for one name on
    // Linux. A temporary name made by adding to this one would be too long.
    const std::string name = std::string(251, 'n') + std::string(".txt");
    // Only `file` writes something to disk; `path` gives the name and leaves the place empty.
    const std::string out = c.replaces ? folder.file(name, "old\r\n") : folder.path(name);
    std::vector<std::string> environment;
    // The preloaded library makes the tool do without O_TMPFILE. AddressSanitizer insists on being
    // loaded before other libraries, so that check is switched off. Options already set are kept
    // in front, and the variable may be unset, hence the test for null.
    if (c.namedTemporaryFile) {
        const char* asan = std::getenv("ASAN_OPTIONS");
        environment = {std::string("LD_PRELOAD=") + KLICHKOPLET_NO_TMPFILE_PATH,
                       std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
    }
    const tooltest::Result r =
        tooltest::runChild({"--count", "3", "--field", "cv", "--seed", "1", "--raw", "--output", out}, {}, environment);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Three nicks of two letters, each with two bytes of line end: 3 * 4 = 12. The old content is
    // five bytes, so it cannot pass for the new.
    EXPECT_EQ(Folder::read(out).size(), 12u);
    // The long name must be the only entry, which also shows that a named temporary file was
    // renamed or removed.
    EXPECT_EQ(folder.entries(), tooltest::Args{name});
}

INSTANTIATE_TEST_SUITE_P(Names, LongOutputName,
                         testing::Values(LongNameCase{"Unnamed", false, false},
                                         LongNameCase{"UnnamedReplacing", false, true},
                                         LongNameCase{"Named", true, false},
                                         LongNameCase{"NamedReplacing", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
