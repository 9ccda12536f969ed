/*
 * Starts the command-line tool as a child process, blocks until it ends and turns its exit status
 * and both output streams into one value, while a temporary folder supplies the input files named
 * in the arguments and has to outlive the run that reads them.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

// Runs the built klichkoplet-cli and gives back what it did.
namespace clirun {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

inline Result run(const QStringList& arguments)
{
    QProcess process;
    process.setProgram(QStringLiteral(KLICHKOPLET_CLI_PATH));
    process.setArguments(arguments);
    process.start();
    // After 120 seconds the child is killed and waited for again, so its status and output are
    // final when they are read below; a killed tool gives -1.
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

// A fresh folder for a test's files.
class Folder {
public:
    QString file(const char* name, const std::string& bytes)
    {
        const QString path = dir_.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

private:
    QTemporaryDir dir_;
};

}  // namespace clirun
