#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "generation/Random.h"
#include "tests/cli/Harness.h"
#include "tests/cli/Spawn.h"

namespace {

using tooltest::Folder;

struct SignalCase {
    const char* name;
    int signal;
    bool namedTemporaryFile;  // O_TMPFILE refused, as on NFS or vfat
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

// The size of a file the process holds open in the folder (its unnamed or
// named temporary nick file), or -1 while it holds none.
std::int64_t openFileSize(pid_t pid, const std::string& folder)
{
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        struct stat st {};
        if (target.starts_with(folder + '/') && ::stat(fd.path().c_str(), &st) == 0)
            return st.st_size;
    }
    return -1;
}

bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Standard output of a tool that must write nothing there: a file in the
// folder, read at the end.
class Discarded {
public:
    explicit Discarded(const Folder& folder) : path_(folder.path("stdout"))
    {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    ~Discarded() { ::close(fd_); }
    int fd() const { return fd_; }
    std::string text() const { return Folder::read(path_); }

private:
    std::string path_;
    int fd_ = -1;
};

class Interrupt : public testing::TestWithParam<SignalCase> {};

TEST_P(Interrupt, LeavesTheFolderAsItWas)
{
    const SignalCase& c = GetParam();
    Folder folder;
    Folder elsewhere;
    Discarded stdoutFile(elsewhere);
    const std::string out = folder.file("nicks.txt", "old nicks\r\n");
    const tooltest::Args before = folder.entries();
    const std::string canonical = std::filesystem::canonical(folder.path()).string();

    std::vector<std::string> environment;
    if (c.namedTemporaryFile) {
        // A sanitized tool would otherwise refuse a library loaded before its runtime.
        const char* asan = std::getenv("ASAN_OPTIONS");
        environment = {std::string("LD_PRELOAD=") + KLICHKOPLET_NO_TMPFILE_PATH,
                       std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
    }
    clitest::Spawned tool({"--count", "1000000000000", "--field", "rrrrrrrr", "--output", out}, stdoutFile.fd(),
                          environment);
    ASSERT_TRUE(waitFor([&] { return openFileSize(tool.pid(), canonical) > 0; }))
        << "the tool never wrote its nick file";
    if (c.namedTemporaryFile) {
        EXPECT_GT(folder.entries().size(), before.size()) << "the temporary file has a name";
    }
    ASSERT_EQ(::kill(tool.pid(), c.signal), 0);
    std::string err;
    const int status = tool.finish(err);

    EXPECT_EQ(status, 128 + c.signal) << err;
    EXPECT_NE(err.find("Interrupted by signal " + std::to_string(c.signal)), std::string::npos) << err;
    EXPECT_NE(err.find(out + " was not written."), std::string::npos) << err;
    EXPECT_EQ(folder.entries(), before);
    EXPECT_EQ(Folder::read(out), "old nicks\r\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupt,
                         testing::Values(SignalCase{"Int", SIGINT, false}, SignalCase{"Term", SIGTERM, false},
                                         SignalCase{"IntNamedTemporary", SIGINT, true},
                                         SignalCase{"TermNamedTemporary", SIGTERM, true},
                                         SignalCase{"HupNamedTemporary", SIGHUP, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bytes the process has read with read() so far (/proc/PID/io), or -1
// once it is gone.
std::int64_t bytesRead(pid_t pid)
{
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string line; std::getline(io, line);)
        if (line.starts_with("rchar: "))
            return std::stoll(line.substr(7));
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
        pieces = folder->file("pieces.txt", text);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    static Folder* folder;
    static std::string pieces;
};

Folder* InterruptStats::folder = nullptr;
std::string InterruptStats::pieces;

// A signal that comes while --stats reads its pieces file ends the tool with
// its status and message, and no figures.
TEST_P(InterruptStats, EndsItWithoutFigures)
{
    const int signal = GetParam();
    Folder elsewhere;
    Discarded out(elsewhere);
    clitest::Spawned tool({"--stats", "--pieces", pieces, "--per-nick", "16"}, out.fd());
    const pid_t pid = tool.pid();
    ASSERT_TRUE(waitFor([&] { return bytesRead(pid) >= (std::int64_t{4} << 20) || bytesRead(pid) < 0; }))
        << "the tool never read its pieces file";
    ASSERT_EQ(::kill(pid, signal), 0);
    std::string err;
    EXPECT_EQ(tool.finish(err), 128 + signal) << err;
    EXPECT_EQ(err.rfind("Interrupted by signal " + std::to_string(signal) + " (", 0), 0u) << err;
    EXPECT_EQ(out.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptStats, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(::sigabbrev_np(info.param)); });

// The bytes the process has written with write() so far, or -1 once it is gone.
std::int64_t bytesWritten(pid_t pid)
{
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string line; std::getline(io, line);)
        if (line.starts_with("wchar: "))
            return std::stoll(line.substr(7));
    return -1;
}

enum class Reader { None, ByteByByte };

struct BlockedCase {
    const char* name;
    int signal;
    bool fifo;  // standard output is a named pipe, else an unnamed one
    Reader reader;
};

void PrintTo(const BlockedCase& c, std::ostream* os) { *os << c.name; }

class InterruptBlockedOutput : public testing::TestWithParam<BlockedCase> {};

// The reader of standard output stops reading, as a pager does, or reads a
// byte now and then; the tool, waiting for room in the pipe, still stops at
// the signal with its status and message.
TEST_P(InterruptBlockedOutput, StopsAWriteThatWaitsForTheReader)
{
    const BlockedCase& c = GetParam();
    int fds[2] = {-1, -1};
    char folder[] = "/tmp/klichkoplet-fifo-XXXXXX";
    std::string fifo;
    if (c.fifo) {
        ASSERT_NE(::mkdtemp(folder), nullptr);
        fifo = std::string(folder) + "/nicks";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        fds[0] = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        fds[1] = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        ::fcntl(fds[0], F_SETFL, 0);
    } else {
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    }
    ASSERT_GE(fds[0], 0);
    ASSERT_GE(fds[1], 0);
    clitest::Spawned tool({"--count", "1000000000000", "--field", "cccc"}, fds[1]);
    ::close(fds[1]);

    std::atomic<bool> done{false};
    std::thread reader;
    if (c.reader == Reader::ByteByByte)
        reader = std::thread([&] {
            char byte;
            while (!done && ::read(fds[0], &byte, 1) == 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    // The pipe holds 64 KiB: once the tool has written as much, it waits.
    for (int i = 0; i < 1000 && bytesWritten(tool.pid()) < (std::int64_t{1} << 16); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(::kill(tool.pid(), c.signal), 0);
    std::string err;
    const int status = tool.finish(err, std::chrono::seconds(20));
    done = true;
    if (reader.joinable())
        reader.join();
    ::close(fds[0]);
    if (c.fifo) {
        ::unlink(fifo.c_str());
        ::rmdir(folder);
    }

    EXPECT_EQ(status, 128 + c.signal) << err;
    EXPECT_EQ(err.rfind("Interrupted by signal " + std::to_string(c.signal) + " (", 0), 0u) << err;
    EXPECT_EQ(err.find("was not written"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptBlockedOutput,
                         testing::Values(BlockedCase{"IntPipeUnread", SIGINT, false, Reader::None},
                                         BlockedCase{"TermPipeUnread", SIGTERM, false, Reader::None},
                                         BlockedCase{"HupPipeUnread", SIGHUP, false, Reader::None},
                                         BlockedCase{"IntPipeReadByteByByte", SIGINT, false, Reader::ByteByByte},
                                         BlockedCase{"TermPipeReadByteByByte", SIGTERM, false, Reader::ByteByByte},
                                         BlockedCase{"IntFifoUnread", SIGINT, true, Reader::None},
                                         BlockedCase{"HupFifoReadByteByByte", SIGHUP, true, Reader::ByteByByte}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    const std::string path = folder.file("examples.txt", examples);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        Folder elsewhere;
        Discarded out(elsewhere);
        clitest::Spawned tool({"--like", path, "--order", "6", "--count", "1000000000", "--raw"}, out.fd());
        const pid_t pid = tool.pid();
        ASSERT_TRUE(waitFor([&] { return bytesRead(pid) >= static_cast<std::int64_t>(examples.size()); }));
        ASSERT_EQ(::kill(pid, signal), 0);
        std::string err;
        EXPECT_EQ(tool.finish(err), 128 + signal) << err;
        EXPECT_NE(err.find("Interrupted by signal " + std::to_string(signal)), std::string::npos) << err;
        EXPECT_EQ(out.text(), "");
    }
}

}  // namespace
