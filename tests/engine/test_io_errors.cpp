/*
 * Drives the file readers into failures of the operating system and checks the message each one
 * ends in, as well as the state it leaves behind. One table of unreadable paths runs through
 * reading, checking, rule matching and piece loading, so that all of them must report a given path
 * alike. Separate tests cover running out of descriptors, a file too large for 32-bit places, and
 * descriptors left open. The system calls, the /proc and /dev paths and the error numbers tie the
 * tests to Linux.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "generation/AppError.h"
#include "generation/CachedFile.h"
#include "generation/Messages.h"
#include "generation/PiecesFile.h"
#include "generation/RuleFiles.h"
#include "generation/TextFile.h"
#include "tests/engine/ManualClock.h"
#include "tests/engine/TempFiles.h"

namespace {

// Only AppError is turned into text; any other exception passes through and fails the test. An
// action that throws nothing gives "no error", which matches none of the expected messages.
std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const gen::AppError& e) {
        return e.what();
    }
    return "no error";
}

// The directory iterator holds a descriptor of its own while it walks, so the count is one too
// high. That does no harm as long as two results of this function are compared with each other.
std::size_t openDescriptors()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

struct PathCase {
    const char* name;
    // Called once for each test, so every test gets its path built afresh in its own temporary
    // folder.
    std::function<std::string(const TempFiles&)> makePath;
    std::string message;
};

class UnreadablePath : public testing::TestWithParam<PathCase> {
protected:
    TempFiles files;
    // Must stay declared after files: members are initialised in order of declaration, and
    // makePath already writes into that folder.
    std::string path = GetParam().makePath(files);
};

TEST_P(UnreadablePath, ReadingOrCheckingTheFileFails)
{
    EXPECT_EQ(errorOf([&] { gen::CachedFile().reload(path); }), GetParam().message);
    EXPECT_EQ(errorOf([&] { gen::checkReadable(path); }), GetParam().message);
}

TEST_P(UnreadablePath, StopsTheRuleTest)
{
    gen::RuleFiles rules;
    rules.add(path);
    EXPECT_EQ(errorOf([&] { rules.matches("abc"); }), GetParam().message);
    EXPECT_EQ(rules.paths().size(), 1u) << "the path stays listed";
}

TEST_P(UnreadablePath, LeavesNoPiecesFileLoaded)
{
    gen::PiecesFile pieces;
    // A good file goes in first, so the checks below show that a failed load also drops the pieces
    // held before.
    ASSERT_EQ(pieces.load(files.write("good.txt", "ab\r\ncd\r\n")), gen::PiecesFile::LoadResult::Loaded);
    EXPECT_EQ(errorOf([&] { pieces.load(path); }), GetParam().message);
    EXPECT_FALSE(pieces.loaded());
    EXPECT_EQ(pieces.count(), 0u);
}

// Opening a missing file and opening a file in a missing folder both give ENOENT, yet the table
// expects different messages for them.
INSTANTIATE_TEST_SUITE_P(
    Paths, UnreadablePath,
    testing::Values(
        PathCase{"MissingFile", [](const TempFiles& t) { return t.path("missing.txt"); },
                 std::string(gen::msg::FileNotFound)},
        PathCase{"MissingRelativeFile", [](const TempFiles&) { return std::string("no-such-klichkoplet-file"); },
                 std::string(gen::msg::FileNotFound)},
        PathCase{"MissingFolder", [](const TempFiles& t) { return t.path("nowhere/rules.txt"); },
                 std::string(gen::msg::InvalidFilename)},
        PathCase{"FileUsedAsFolder", [](const TempFiles& t) { return t.write("plain.txt", "ab") + "/rules.txt"; },
                 std::string(gen::msg::InvalidFilename)},
        PathCase{"Folder",
                 [](const TempFiles& t) {
                     // On Linux a folder can be opened for reading, so a successful open does not
                     // yet make a path readable.
                     std::filesystem::create_directory(t.path("folder"));
                     return t.path("folder");
                 },
                 std::string(gen::msg::FileAccessDenied)},
        PathCase{"Fifo",
                 [](const TempFiles& t) {
                     const std::string p = t.path("pipe");
                     // A plain open of a pipe for reading waits until a writer comes, and none
                     // ever does here: a reader that opened it that way would hang this test.
                     if (::mkfifo(p.c_str(), 0600) != 0)
                         throw std::runtime_error("mkfifo failed");
                     return p;
                 },
                 std::string(gen::msg::FileAccessDenied)},
        PathCase{"Device", [](const TempFiles&) { return std::string("/dev/zero"); },
                 std::string(gen::msg::FileAccessDenied)},
        PathCase{"NameTooLong", [](const TempFiles& t) { return t.path(std::string(300, 'n')); }, "I/O error 36"},
        PathCase{"SymlinkLoop",
                 [](const TempFiles& t) {
                     // The two links point at each other, so following the path never reaches a
                     // file and ends in ELOOP, number 40 on Linux.
                     std::filesystem::create_symlink(t.path("b"), t.path("a"));
                     std::filesystem::create_symlink(t.path("a"), t.path("b"));
                     return t.path("a");
                 },
                 "I/O error 40"}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// Lowers the limit of open files so that the next open fails, for one scope.
class NoFreeDescriptor {
public:
    NoFreeDescriptor()
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        // dup returns the lowest free number, and the limit is one above the highest number
        // allowed. With 0 to 4 open it returns 5, and a limit of 5 leaves no number for the next
        // open, while the descriptors already open keep working.
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit low = saved_;
        // Only the soft limit is lowered; the hard limit stays as it was, so the destructor may
        // raise the soft one again without privileges.
        low.rlim_cur = static_cast<rlim_t>(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &low);
    }
    ~NoFreeDescriptor() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

TEST(TooManyOpenFiles, StopsReadingWithItsMessage)
{
    TempFiles files;
    const std::string path = files.write("rules.txt", "ab\r\n");
    gen::RuleFiles rules;
    rules.add(path);
    // The error is looked at only once the limit is back: the sanitizers'
    // checks need descriptors of their own, their dynamic type check too the
    // first time it meets a class, so it meets the error's class before.
    const gen::AppError seen("", path, ENOENT);
    EXPECT_EQ(seen.path(), path);
    // Carries the exception out of the block, past the destructor that restores the limit.
    std::exception_ptr error;
    {
        NoFreeDescriptor limit;
        try {
            rules.matches("xx");
        } catch (...) {
            error = std::current_exception();
        }
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(errorOf([&] { std::rethrow_exception(error); }), gen::msg::TooManyOpenFiles);
    EXPECT_TRUE(rules.matches("xabx")) << "works again once a descriptor is free";
}

// Places in a file are kept in 32 bits, so a file of 4 GiB or more is refused
// with an error rather than read with wrong places. The file is sparse: it
// takes no room on the disk and is refused before it is read.
TEST(HugeFile, IsRefusedRatherThanMisread)
{
    TempFiles files;
    const std::string path = files.write("huge.txt", "ab\r\ncd\r\n");
    gen::PiecesFile pieces;
    ASSERT_EQ(pieces.load(path), gen::PiecesFile::LoadResult::Loaded);
    gen::RuleFiles rules;
    ManualClock clock;
    rules.setClock(clock);
    rules.add(path);
    ASSERT_TRUE(rules.matches("xab"));

    // 1 << 32 is 4294967296 bytes, one more than the largest 32-bit number. The cast to off_t
    // comes before the shift, which would overflow a 32-bit int.
    ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 32), 0);
    // The rules run on this manual clock, so time has to be moved on by hand before they look at
    // the file again.
    clock.passInterval();
    const std::string tooLarge = "I/O error " + std::to_string(EFBIG);
    EXPECT_EQ(errorOf([&] { pieces.refresh(); }), tooLarge) << "grown after loading";
    EXPECT_EQ(errorOf([&] { rules.matches("xab"); }), tooLarge);
    EXPECT_EQ(errorOf([&] { pieces.load(path); }), tooLarge);
    EXPECT_FALSE(pieces.loaded());
}

TEST(OpenFiles, NoneStaysOpenAfterReadingOrFailing)
{
    TempFiles files;
    const std::string rulesPath = files.write("rules.txt", "ab\r\ncd\r\n");
    const std::string piecesPath = files.write("pieces.txt", "ab\r\ncd\r\n");
    const std::string fifo = files.path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Counted once the files and the pipe exist, so only the readers below can change the number.
    const std::size_t before = openDescriptors();

    gen::RuleFiles rules;
    rules.add(rulesPath);
    rules.matches("xcdx");
    gen::PiecesFile pieces;
    pieces.load(piecesPath);
    pieces.refresh();
    gen::checkReadable(rulesPath);
    // errorOf serves here just to swallow the exception; the messages themselves are checked by
    // the table above.
    errorOf([&] { gen::checkReadable(fifo); });
    errorOf([&] { gen::CachedFile().reload(fifo); });
    errorOf([&] { gen::CachedFile().reload("/dev/zero"); });
    errorOf([&] { pieces.load(files.path("missing")); });

    EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
