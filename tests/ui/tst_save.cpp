// Saving the nick list: the file's bytes, the dialog's name, and failures
// that leave an existing file as it was.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>

#include "tests/ui/UiTest.h"

// The tests fill the list with appendNick and click SaveBtn, with file names waiting in the hook's
// queue in place of a dialog. The last test alone has no FormFixture, as a living hook would keep
// the real dialog from opening.
class TestSave : public QObject {
    Q_OBJECT

private slots:
    void save_data();
    void save();
    void saveAddsSuffixAndRemembersThePath();
    void saveCancelled();
    void saveToMissingFolder();
    void saveOnFullDiskKeepsTheOldFile();
    void saveOverReadOnlyFile();
    void saveThroughLinkLoop();
    void utf8TypeWritesUtf8AndIsKeptForTheSession();
    void dialogOffersTheNickFileFirst();
};

void TestSave::save_data()
{
    QTest::addColumn<QStringList>("nicks");  // as Windows-1251 bytes in Latin-1 strings
    // An empty value means that no file is there before the save.
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("two nicks") << QStringList{"ab", "cde"} << QByteArray() << QByteArray("ab\r\ncde\r\n");
    QTest::addRow("empty list, new file") << QStringList{} << QByteArray() << QByteArray();
    QTest::addRow("empty list empties a file") << QStringList{} << QByteArray("old") << QByteArray();
    // The new content is 3 bytes against 1000 old ones, so a file written over but not cut short
    // would show a tail of 'o'.
    QTest::addRow("longer old file wholly replaced")
        << QStringList{"x"} << QByteArray(1000, 'o') << QByteArray("x\r\n");
    // U+00FF becomes the byte 0xFF, which is "я" in Windows-1251; in UTF-8 the letter would take
    // two bytes.
    QTest::addRow("russian letter is one byte")
        << QStringList{QString(QChar(0xff))} << QByteArray() << QByteArray("\xff\r\n");
    // An empty nick still gets its own line end and is not skipped.
    QTest::addRow("empty nick") << QStringList{"", "a"} << QByteArray() << QByteArray("\r\na\r\n");
}

void TestSave::save()
{
    QFETCH(QStringList, nicks);
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("nicks.txt");
    if (!old.isEmpty())
        writeBytes(path, old);
    FormFixture f;
    // toLatin1 turns each character up to U+00FF into the byte of the same value, so the
    // Windows-1251 bytes of the row reach the list unchanged.
    for (const QString& n : nicks)
        f.form->appendNick(n.toLatin1().toStdString());
    // Text typed into the box is not an item of the list: it must stay out of the file and still
    // be there after the save.
    f.form->NiksBox->setEditText(QStringLiteral("typed, not saved"));
    f.hook.fileNames = {path};
    f.form->SaveBtn->click();
    QVERIFY(f.hook.shown.empty());
    QCOMPARE(readBytes(path), expected);
    QCOMPARE(f.form->NiksBox->count(), nicks.size());
    QCOMPARE(f.form->NiksBox->currentText(), QStringLiteral("typed, not saved"));
}

void TestSave::saveAddsSuffixAndRemembersThePath()
{
    QTemporaryDir dir;
    FormFixture f;
    f.form->appendNick("a");
    // "nicks" has no dot and gets ".txt"; "own.lst" has one and is kept as it is.
    f.hook.fileNames = {dir.filePath("nicks"), dir.filePath("own.lst")};
    f.form->SaveBtn->click();
    QCOMPARE(readBytes(dir.filePath("nicks.txt")), QByteArray("a\r\n"));
    // The path remembered is the one with the suffix, the file really written.
    QCOMPARE(f.form->saveDialogFileName(), dir.filePath("nicks.txt"));
    f.form->SaveBtn->click();
    QCOMPARE(readBytes(dir.filePath("own.lst")), QByteArray("a\r\n"));
    QCOMPARE(f.form->saveDialogFileName(), dir.filePath("own.lst"));
}

void TestSave::saveCancelled()
{
    QTemporaryDir dir;
    FormFixture f;
    f.form->appendNick("a");
    // The nullopt stands for a cancelled dialog: the second save must write nothing and leave the
    // remembered path alone.
    f.hook.fileNames = {dir.filePath("first.txt"), std::nullopt};
    f.form->SaveBtn->click();
    f.form->SaveBtn->click();
    QCOMPARE(f.hook.fileDialogs, 2);
    QCOMPARE(f.form->saveDialogFileName(), dir.filePath("first.txt"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"first.txt"});
    QVERIFY(f.hook.shown.empty());
}

void TestSave::saveToMissingFolder()
{
    QTemporaryDir dir;
    FormFixture f;
    f.form->appendNick("a");
    // The folder does not exist, and saving must not create it.
    const QString path = dir.filePath("missing/nicks.txt");
    f.hook.fileNames = {path};
    f.form->SaveBtn->click();
    QCOMPARE(f.hook.shown, std::vector<std::string>{"apperror: Cannot create file " + path.toStdString() + "."});
    QVERIFY(!QFile::exists(path));
    QCOMPARE(f.form->NiksBox->count(), 1);
}

// A file size limit makes writes fail as a full disk does.
void TestSave::saveOnFullDiskKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nicks.txt");
    writeBytes(path, "old content\r\n");
    FormFixture f;
    // 20000 nicks of 26 letters plus CR LF make 560000 bytes, far over the limit of 4096 set
    // below.
    for (int i = 0; i < 20000; ++i)
        f.form->appendNick("abcdefghijklmnopqrstuvwxyz");
    f.hook.fileNames = {path};
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process. Once it is ignored, the write returns an error that the
    // program can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; with the hard limit untouched, an ordinary user may raise it
    // again.
    small.rlim_cur = 4096;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    f.form->SaveBtn->click();
    // The limit and the handler are put back before the checks, because a failing QCOMPARE returns
    // at once and would leave them in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(f.hook.shown, std::vector<std::string>{"apperror: Stream write error."});
    QCOMPARE(readBytes(path), QByteArray("old content\r\n"));
    // No partly written or temporary file may stay beside the old one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"nicks.txt"});
}

void TestSave::saveOverReadOnlyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nicks.txt");
    writeBytes(path, "kept\r\n");
    QFile::setPermissions(path, QFile::ReadOwner);
    // An account such as root can write in spite of the permissions, and then the expected failure
    // cannot happen.
    if (QFileInfo(path).isWritable())
        QSKIP("this user may write to read-only files");
    FormFixture f;
    f.form->appendNick("a");
    f.hook.fileNames = {path};
    f.form->SaveBtn->click();
    QCOMPARE(f.hook.shown, std::vector<std::string>{"apperror: Cannot create file " + path.toStdString() + "."});
    QCOMPARE(readBytes(path), QByteArray("kept\r\n"));
}

// A link is written through; one that only leads round in a loop (a.txt to
// b.txt and back) cannot be, and stays a link.
void TestSave::saveThroughLinkLoop()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    // The first argument is the target, a name relative to the link's own folder. b.txt does not
    // exist yet, which a symbolic link allows.
    QVERIFY(QFile::link("b.txt", path));
    QVERIFY(QFile::link("a.txt", dir.filePath("b.txt")));
    FormFixture f;
    f.form->appendNick("a");
    f.hook.fileNames = {path};
    f.form->SaveBtn->click();
    QCOMPARE(f.hook.shown, std::vector<std::string>{"apperror: Cannot create file " + path.toStdString() + "."});
    QVERIFY(QFileInfo(path).isSymLink());
    // QDir::System is needed because Qt leaves links that lead nowhere out of a listing without
    // it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"a.txt", "b.txt"}));
}

// The second file type writes the same nicks in UTF-8 with LF; the type
// chosen stays chosen for the next save, as the path does.
void TestSave::utf8TypeWritesUtf8AndIsKeptForTheSession()
{
    QTemporaryDir dir;
    FormFixture f;
    f.form->appendNick("\xCA\xEB\xE8\xF7\xEA\xE0");  // Кличка
    f.form->appendNick("nick_1");
    QCOMPARE(f.form->saveDialogType(), dialogs::SaveType::NickFile);
    f.hook.fileNames = {dir.filePath("utf8.txt"), dir.filePath("again.txt"), dir.filePath("old.txt")};
    // One type is queued for the first two saves. The second finds the queue empty and gets back
    // the type the form passes in, so it shows that the form remembered UTF-8.
    f.hook.saveTypes = {dialogs::SaveType::Utf8};
    f.form->SaveBtn->click();
    QCOMPARE(readBytes(dir.filePath("utf8.txt")), QByteArray("Кличка\nnick_1\n"));
    QCOMPARE(f.form->saveDialogType(), dialogs::SaveType::Utf8);
    f.form->SaveBtn->click();
    QCOMPARE(readBytes(dir.filePath("again.txt")), QByteArray("Кличка\nnick_1\n"));
    f.hook.saveTypes = {dialogs::SaveType::NickFile};
    f.form->SaveBtn->click();
    QCOMPARE(readBytes(dir.filePath("old.txt")), QByteArray("\xCA\xEB\xE8\xF7\xEA\xE0\r\nnick_1\r\n"));
    QVERIFY(f.hook.shown.empty());
}

// The real dialog: the nick file's type first and chosen unless the user
// chose the other one before.
void TestSave::dialogOffersTheNickFileFirst()
{
    for (const dialogs::SaveType last : {dialogs::SaveType::NickFile, dialogs::SaveType::Utf8}) {
        QStringList filters;
        QString selected;
        // saveFileName blocks in the dialog's own event loop, so the timer is set beforehand and
        // fires inside that loop, when the dialog is the active modal window. reject() then ends
        // the loop, and the call returns nullopt.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            selected = dialog->selectedNameFilter();
            dialog->reject();
        });
        QCOMPARE(dialogs::saveFileName(nullptr, QString(), last), std::nullopt);
        QCOMPARE(filters, (QStringList{"Текстовый файл (*.txt)", "Текстовый файл UTF-8 (*.txt)"}));
        // The type's value is used as the index of its filter, so the enum and the filter list
        // must keep the same order.
        QCOMPARE(selected, filters[static_cast<int>(last)]);
    }
}

UI_TEST_MAIN(TestSave)
#include "tst_save.moc"
