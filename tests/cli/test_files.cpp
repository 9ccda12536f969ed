#include <QFile>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/CliProcess.h"

namespace {

using clitest::Folder;

struct ClashCase {
    const char* name;
    const char* option;  // the input's option
    const char* input;   // as given on the command line, run in the folder
    const char* output;  // "@" stands for the folder's absolute path
};

void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }

QString spelled(const char* text, const Folder& folder)
{
    return QString::fromUtf8(text).replace(u'@', folder.path());
}

class OutputOverInput : public testing::TestWithParam<ClashCase> {};

TEST_P(OutputOverInput, IsAUsageErrorThatTouchesNothing)
{
    const ClashCase& c = GetParam();
    Folder folder;
    const std::string text = "ab\r\ncd\r\nef\r\n";
    const QString original = folder.file(QStringLiteral("parts.txt"), text);
    ASSERT_EQ(::symlink("parts.txt", QFile::encodeName(folder.path() + "/link.txt").constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(original).constData(),
                     QFile::encodeName(folder.path() + "/hard.txt").constData()),
              0);
    const QStringList before = folder.entries();

    const QString input = spelled(c.input, folder);
    const QString output = spelled(c.output, folder);
    QStringList arguments = {QString::fromUtf8(c.option), input, QStringLiteral("--output"), output};
    if (arguments.first() == "--rules")
        arguments << "--field" << "cv";
    const clitest::Result r = clitest::run(arguments, folder.path());

    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--output " + output.toStdString() + " is the same file as "
                         + c.option + " " + input.toStdString()),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Try 'klichkoplet-cli --help'"), std::string::npos) << r.err;
    EXPECT_EQ(Folder::read(original), text);
    EXPECT_EQ(folder.entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, OutputOverInput,
    testing::Values(
        ClashCase{"PiecesSameName", "--pieces", "parts.txt", "parts.txt"},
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

TEST(OutputBesideInputs, IsWrittenAsUsual)
{
    Folder folder;
    const QString parts = folder.file(QStringLiteral("parts.txt"), "ab\r\ncd\r\n");
    const QString rules = folder.file(QStringLiteral("rules.txt"), "x\r\n");
    const QString copy = folder.file(QStringLiteral("copy.txt"), "ab\r\ncd\r\n");
    const clitest::Result r = clitest::run({"--pieces", parts, "--rules", rules, "--rules", rules,
                                            "--count", "3", "--raw", "--output", copy});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Folder::read(copy).size(), 3u * 6u) << "a copy of an input is no input";
    EXPECT_EQ(Folder::read(parts), "ab\r\ncd\r\n");
}

// The pre-run check only opens a rule file; /proc/self/mem opens but cannot
// be read from its start, so the error comes at its first use in the run.
TEST(ErrorsDuringTheRun, NameTheRuleFileAsGiven)
{
    Folder folder;
    const QString good = folder.file(QStringLiteral("good.txt"), "zz\r\n");
    ASSERT_EQ(::symlink("/proc/self/mem", QFile::encodeName(folder.path() + "/mem").constData()), 0);
    const clitest::Result r =
        clitest::run({"--field", "cv", "--rules", good, "--rules", "./mem", "--raw"}, folder.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "./mem: cannot be read: Input/output error.\n");
    EXPECT_EQ(r.err.back(), '\n');
}

TEST(ErrorsDuringTheRun, NameTheNickFile)
{
    Folder folder;
    const QString out = folder.file(QStringLiteral("nicks.txt"), "old\r\n");
    const clitest::Result r =
        clitest::run({"--field", "cvcvcv", "--count", "100000", "--output", out}, {}, [] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &small);
        });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, out.toStdString() + ": cannot be written: File too large.\n");
    EXPECT_EQ(Folder::read(out), "old\r\n");
    EXPECT_EQ(folder.entries(), QStringList{"nicks.txt"});
}

TEST(OutputThroughALinkLoop, CannotBeCreated)
{
    Folder folder;
    const QString loop = folder.path() + QStringLiteral("/loop.txt");
    ASSERT_EQ(::symlink("loop.txt", QFile::encodeName(loop).constData()), 0);
    const clitest::Result r = clitest::run({"--field", "c", "--output", loop});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, loop.toStdString() + ": its symbolic links lead round in a loop; point the link at a file.\n");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(loop).constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is still a link";
    EXPECT_EQ(folder.entries(), QStringList{"loop.txt"});
}

}  // namespace

namespace {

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
    const QString name = QString(251, u'n') + QStringLiteral(".txt");
    const QString out = c.replaces ? folder.file(name, "old\r\n") : folder.path(name);
    QProcess process;
    if (c.namedTemporaryFile) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KLICHKOPLET_NO_TMPFILE_PATH));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + ":verify_asan_link_order=0");
        process.setProcessEnvironment(env);
    }
    clitest::start(process, {"--count", "3", "--field", "cv", "--seed", "1", "--raw", "--output", out});
    const clitest::Result r = clitest::finish(process);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Folder::read(out).size(), 12u);
    EXPECT_EQ(folder.entries(), QStringList{name});
}

INSTANTIATE_TEST_SUITE_P(Names, LongOutputName,
                         testing::Values(LongNameCase{"Unnamed", false, false},
                                         LongNameCase{"UnnamedReplacing", false, true},
                                         LongNameCase{"Named", true, false},
                                         LongNameCase{"NamedReplacing", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
