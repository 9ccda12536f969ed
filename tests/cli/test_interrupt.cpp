#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <cstring>
#include <functional>
#include <string>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "generation/Random.h"
#include "tests/cli/CliProcess.h"

namespace {

using clitest::Folder;

struct SignalCase {
    const char* name;
    int signal;
    bool namedTemporaryFile;  // O_TMPFILE refused, as on NFS or vfat
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

// The size of a file the process holds open in the folder (its unnamed or
// named temporary nick file), or -1 while it holds none.
qint64 openFileSize(qint64 pid, const QString& folder)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(fds + u'/' + fd).symLinkTarget();
        struct stat st {};
        if (target.startsWith(folder + u'/')
            && ::stat(QFile::encodeName(fds + u'/' + fd).constData(), &st) == 0)
            return st.st_size;
    }
    return -1;
}

bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

class Interrupt : public testing::TestWithParam<SignalCase> {};

TEST_P(Interrupt, LeavesTheFolderAsItWas)
{
    const SignalCase& c = GetParam();
    Folder folder;
    const QString out = folder.file(QStringLiteral("nicks.txt"), "old nicks\r\n");
    const QStringList before = folder.entries();
    const QString canonical = QFileInfo(folder.path()).canonicalFilePath();

    QProcess process;
    if (c.namedTemporaryFile) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KLICHKOPLET_NO_TMPFILE_PATH));
        // A sanitized tool would otherwise refuse a library loaded before its runtime.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + ":verify_asan_link_order=0");
        process.setProcessEnvironment(env);
    }
    clitest::start(process, {"--count", "1000000000000", "--field", "rrrrrrrr", "--output", out});
    const qint64 pid = process.processId();
    if (!waitFor([&] { return openFileSize(pid, canonical) > 0; })) {
        process.kill();
        process.waitForFinished();
        FAIL() << "the tool never wrote its nick file";
    }
    if (c.namedTemporaryFile) {
        EXPECT_GT(folder.entries().size(), before.size()) << "the temporary file has a name";
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), c.signal), 0);
    const clitest::Result r = clitest::finish(process);

    EXPECT_EQ(r.status, 128 + c.signal) << r.err;
    EXPECT_NE(r.err.find("Interrupted by signal " + std::to_string(c.signal)), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(out.toStdString() + " was not written."), std::string::npos) << r.err;
    EXPECT_EQ(folder.entries(), before);
    EXPECT_EQ(Folder::read(out), "old nicks\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, Interrupt,
    testing::Values(SignalCase{"Int", SIGINT, false}, SignalCase{"Term", SIGTERM, false},
                    SignalCase{"IntNamedTemporary", SIGINT, true},
                    SignalCase{"TermNamedTemporary", SIGTERM, true},
                    SignalCase{"HupNamedTemporary", SIGHUP, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes the process has read with read() so far (/proc/PID/io), or -1
// once it is gone.
qint64 bytesRead(qint64 pid)
{
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    return -1;
}

class InterruptStats : public testing::TestWithParam<int> {
protected:
    // 32 MB of short lines: after its first bytes are read, the file still
    // takes a good part of a second to decode, index and count.
    static void SetUpTestSuite()
    {
        folder = new Folder;
        std::string text;
        text.reserve((std::size_t{32} << 20) + 64);
        for (int i = 0; text.size() < (std::size_t{32} << 20); ++i)
            text.append("piece").append(std::to_string(i % 50'000)).append("\r\n");
        pieces = folder->file(QStringLiteral("pieces.txt"), text);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    static Folder* folder;
    static QString pieces;
};

Folder* InterruptStats::folder = nullptr;
QString InterruptStats::pieces;

// A signal that comes while --stats reads its pieces file ends the tool with
// its status and message, and no figures.
TEST_P(InterruptStats, EndsItWithoutFigures)
{
    const int signal = GetParam();
    QProcess process;
    clitest::start(process, {"--stats", "--pieces", pieces, "--per-nick", "16"});
    const qint64 pid = process.processId();
    if (!waitFor([&] { return bytesRead(pid) >= (qint64{4} << 20) || bytesRead(pid) < 0; })) {
        process.kill();
        process.waitForFinished();
        FAIL() << "the tool never read its pieces file";
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), signal), 0);
    const clitest::Result r = clitest::finish(process);
    EXPECT_EQ(r.status, 128 + signal) << r.err;
    EXPECT_EQ(r.err.rfind("Interrupted by signal " + std::to_string(signal) + " (", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptStats, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(::sigabbrev_np(info.param)); });

// The reader of standard output stops reading, as a pager does; the tool,
// blocked in a write, still stops at the signal.
TEST(InterruptStandardOutput, StopsAWriteThatWaitsForTheReader)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        QProcess process;
        clitest::start(process, {"--count", "1000000000000", "--field", "cv"});
        ASSERT_TRUE(process.waitForReadyRead(60000));
        QThread::msleep(200);  // the pipe fills up meanwhile
        ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), signal), 0);
        const clitest::Result r = clitest::finish(process);
        EXPECT_EQ(r.status, 128 + signal) << r.err;
        EXPECT_NE(r.err.find("Interrupted by signal"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("was not written"), std::string::npos) << r.err;
    }
}

// A signal that comes while the model of examples is built, once the file
// is read, stops the tool before its first nick.
TEST(InterruptModelBuild, StopsBeforeTheFirstNick)
{
    Folder folder;
    std::string examples;
    gen::Lcg random(11);
    for (int i = 0; i < 200000; ++i) {
        for (std::uint32_t k = 5 + random.draw(6); k > 0; --k)
            examples.push_back(static_cast<char>(0xE0 + random.draw(32)));
        examples += "\r\n";
    }
    const QString path = folder.file(QStringLiteral("examples.txt"), examples);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        QProcess process;
        clitest::start(process, {"--like", path, "--order", "6", "--count", "1000000000", "--raw"});
        const qint64 pid = process.processId();
        ASSERT_TRUE(waitFor([&] { return bytesRead(pid) >= static_cast<qint64>(examples.size()); }));
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), signal), 0);
        const clitest::Result r = clitest::finish(process);
        EXPECT_EQ(r.status, 128 + signal) << r.err;
        EXPECT_NE(r.err.find("Interrupted by signal " + std::to_string(signal)), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
