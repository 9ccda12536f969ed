#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/Tool.h"

// The tool's tests without Qt: the command line run in the test's own
// process, and folders of files made with the standard library. Signals,
// languages and anything the tool must meet from its start get a child
// process (tests/cli/Spawn.h).
namespace tooltest {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Arguments of the command line, added to with <<.
struct Args : std::vector<std::string> {
    using std::vector<std::string>::vector;
    Args& operator<<(std::string argument)
    {
        push_back(std::move(argument));
        return *this;
    }
};

inline Args operator+(Args a, const Args& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The tool run here, as main runs it after its start, against streams in
// memory, or standard output to the file at stdoutFile; in `folder` when one
// is given.
inline Result run(const Args& arguments, const std::string& folder = {}, const std::string& stdoutFile = {})
{
    const std::vector<std::string> argv = Args{"klichkoplet-cli"} + arguments;
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0;
    std::size_t errSize = 0;
    std::FILE* out = stdoutFile.empty() ? ::open_memstream(&outText, &outSize) : std::fopen(stdoutFile.c_str(), "w");
    std::FILE* err = ::open_memstream(&errText, &errSize);
    const std::filesystem::path before = std::filesystem::current_path();
    if (!folder.empty())
        std::filesystem::current_path(folder);
    Result r;
    r.status = cli::runCommandLine(argv, out, err);
    std::filesystem::current_path(before);
    std::fclose(out);
    std::fclose(err);
    if (stdoutFile.empty())
        r.out.assign(outText, outSize);
    r.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return r;
}

inline Result runToFile(const Args& arguments, const std::string& stdoutFile) { return run(arguments, {}, stdoutFile); }

// The tool in a child process of its own, for what must reach it from its
// start: inChild runs there before the tool does, `environment` holds
// "NAME=value" entries set over the test's own, or a bare NAME to unset.
inline Result runChild(const Args& arguments, const std::function<void()>& inChild,
                       const std::vector<std::string>& environment = {})
{
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            std::signal(signal, SIG_DFL);
        for (const std::string& variable : environment) {
            const std::size_t equals = variable.find('=');
            if (equals == std::string::npos)
                ::unsetenv(variable.c_str());
            else
                ::setenv(variable.substr(0, equals).c_str(), variable.c_str() + equals + 1, 1);
        }
        if (inChild)
            inChild();
        std::vector<std::string> copies = Args{KLICHKOPLET_CLI_PATH} + arguments;
        std::vector<char*> argv;
        for (std::string& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(KLICHKOPLET_CLI_PATH, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Result r;
    pollfd ends[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&r.out, &r.err};
    for (int open = 2; open > 0;) {
        if (::poll(ends, 2, -1) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0)
                continue;
            char chunk[65536];
            const ssize_t n = ::read(ends[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                texts[i]->append(chunk, static_cast<std::size_t>(n));
            } else {
                ::close(ends[i].fd);
                ends[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The tool in a child process with the language variables given, and no
// others.
inline Result runWithLanguage(const Args& arguments, const std::map<std::string, std::string>& language = {})
{
    std::vector<std::string> environment = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    for (const auto& [name, value] : language)
        environment.push_back(name + '=' + value);
    return runChild(arguments, {}, environment);
}

// The lines of a text, each ended by `end` (a last piece without one is left out).
inline std::vector<std::string> linesOf(const std::string& text, const std::string& end = "\n")
{
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; (next = text.find(end, at)) != std::string::npos; at = next + end.size())
        lines.push_back(text.substr(at, next - at));
    return lines;
}

// A folder of the test's own, removed with what it holds.
class Folder {
public:
    Folder()
    {
        char name[] = "/tmp/klichkoplet-test-XXXXXX";
        path_ = ::mkdtemp(name);
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::string& path() const { return path_; }
    // The path of the entry called name in the folder; it need not exist.
    std::string path(const std::string& name) const { return path_ + '/' + name; }
    std::string file(const std::string& name, const std::string& bytes) const
    {
        const std::string at = path(name);
        std::ofstream(at, std::ios::binary) << bytes;
        return at;
    }
    // Every entry but . and .., hidden ones and links included, by name.
    Args entries() const
    {
        Args names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        EXPECT_TRUE(in.good()) << path;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string path_;
};

}  // namespace tooltest
