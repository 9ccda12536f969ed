#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "cli/Tool.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace clitest {

struct Result {
    int status = -1;  // -1: ended by a signal
    std::string out;
    std::string err;
};

inline Result finish(QProcess& process)
{
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "klichkoplet-cli did not finish";
    }
    Result r;
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = process.readAllStandardOutput().toStdString();
    r.err = process.readAllStandardError().toStdString();
    return r;
}

// inChild runs in the tool's process before it starts.
inline void start(QProcess& process, const QStringList& arguments, const QString& folder = {},
                  const std::function<void()>& inChild = {})
{
    process.setProgram(QStringLiteral(KLICHKOPLET_CLI_PATH));
    process.setArguments(arguments);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    // Signals the test runner ignores (run in the background, say) would
    // stay ignored in the tool.
    process.setChildProcessModifier([inChild] {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal, SIG_DFL);
        if (inChild)
            inChild();
    });
    process.start();
    EXPECT_TRUE(process.waitForStarted());
}

// The tool run in this process, as main runs it after its start, against
// streams in memory or the file at stdoutFile; in `folder` when one is given.
inline Result runHere(const QStringList& arguments, const QString& folder, const QString& stdoutFile)
{
    std::vector<std::string> argv = {"klichkoplet-cli"};
    for (const QString& a : arguments)
        argv.push_back(a.toStdString());
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0;
    std::size_t errSize = 0;
    std::FILE* out = stdoutFile.isEmpty() ? ::open_memstream(&outText, &outSize)
                                          : std::fopen(QFile::encodeName(stdoutFile).constData(), "w");
    std::FILE* err = ::open_memstream(&errText, &errSize);
    const std::filesystem::path before = std::filesystem::current_path();
    if (!folder.isEmpty())
        std::filesystem::current_path(QFile::encodeName(folder).constData());
    Result r;
    r.status = cli::runCommandLine(argv, out, err);
    std::filesystem::current_path(before);
    std::fclose(out);
    std::fclose(err);
    if (stdoutFile.isEmpty())
        r.out.assign(outText, outSize);
    r.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return r;
}

// In this process, unless something must run in the tool's own process
// before it starts.
inline Result run(const QStringList& arguments, const QString& folder = {},
                  const std::function<void()>& inChild = {})
{
    if (!inChild)
        return runHere(arguments, folder, {});
    QProcess process;
    start(process, arguments, folder, inChild);
    return finish(process);
}

// Standard output goes to the file at stdoutFile instead of into Result::out;
// an empty stdoutFile keeps it.
inline Result runToFile(const QStringList& arguments, const QString& stdoutFile)
{
    return runHere(arguments, {}, stdoutFile);
}

// Runs the tool with the language variables given, and no others.
inline Result runWithLanguage(const QStringList& arguments,
                              const std::map<QString, QString>& language = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : language)
        env.insert(name, value);
    QProcess process;
    process.setProcessEnvironment(env);
    start(process, arguments);
    return finish(process);
}

// The lines of a text, each ended by `end` (a last piece without one is left out).
inline std::vector<std::string> linesOf(const std::string& text, const std::string& end = "\n")
{
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; (next = text.find(end, at)) != std::string::npos; at = next + end.size())
        lines.push_back(text.substr(at, next - at));
    return lines;
}

// A folder of the test's own with helpers to fill it and to look at it.
class Folder {
public:
    QString path() const { return dir_.path(); }
    // The path of the entry called name in the folder; it need not exist.
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString file(const QString& name, const std::string& bytes) const
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    static std::string read(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll().toStdString();
    }
    // Every entry but . and .., hidden ones and links included.
    QStringList entries() const
    {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                           | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QTemporaryDir dir_;
};

}  // namespace clitest
