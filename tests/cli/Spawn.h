#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace clitest {

// The tool started as a child process without Qt: its standard output goes
// to a descriptor the test chooses, its standard error to a pipe the test
// reads at the end. The signals a run catches start at their defaults.
class Spawned {
public:
    // environment: "NAME=value" entries added to the test's own, or
    // replacing them; program: another copy of the tool.
    Spawned(const std::vector<std::string>& arguments, int stdoutFd, const std::vector<std::string>& environment = {},
            const std::string& program = KLICHKOPLET_CLI_PATH)
    {
        int err[2];
        if (::pipe2(err, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        errRead_ = err[0];
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&files, stdoutFd, 1);
        posix_spawn_file_actions_adddup2(&files, err[1], 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        std::vector<std::string> copies = arguments;
        copies.insert(copies.begin(), program);
        std::vector<char*> argv;
        for (std::string& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables = environment;
        for (char** e = environ; *e; ++e) {
            const std::string_view entry = *e;
            const std::string_view name = entry.substr(0, entry.find('=') + 1);
            bool replaced = false;
            for (const std::string& given : environment)
                replaced = replaced || given.starts_with(name);
            if (!replaced)
                variables.emplace_back(entry);
        }
        std::vector<char*> envp;
        for (std::string& v : variables)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        if (::posix_spawn(&pid_, program.c_str(), &files, &attributes, argv.data(), envp.data()) != 0) {
            ADD_FAILURE() << "the tool did not start";
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
        ::close(err[1]);
    }
    ~Spawned()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (errRead_ >= 0)
            ::close(errRead_);
    }
    Spawned(const Spawned&) = delete;
    Spawned& operator=(const Spawned&) = delete;

    pid_t pid() const { return pid_; }

    // Waits for the end and gives the exit status (-1 for the end by a
    // signal) with standard error. A tool still running after `limit` has
    // hung: it is killed and the test fails.
    int finish(std::string& err, std::chrono::seconds limit = std::chrono::seconds(60))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        for (;;) {
            drain(err);
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_)
                break;
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the tool did not end";
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            pollfd wait{errRead_, POLLIN, 0};
            ::poll(&wait, 1, 5);
        }
        pid_ = -1;
        drain(err);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    void drain(std::string& err)
    {
        char chunk[4096];
        for (;;) {
            pollfd ready{errRead_, POLLIN, 0};
            if (::poll(&ready, 1, 0) <= 0)
                return;
            const ssize_t n = ::read(errRead_, chunk, sizeof chunk);
            if (n <= 0)
                return;
            err.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int errRead_ = -1;
};

}  // namespace clitest
