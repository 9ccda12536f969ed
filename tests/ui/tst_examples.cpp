// The starter files shipped in examples/ make good nicks in the window: piece
// mode glues their syllables, the rule file keeps offensive roots out.
#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formats/Cp1251.h"
#include "generation/Case.h"
#include "tests/ui/UiTest.h"

namespace {

const QString Examples = QStringLiteral(KLICHKOPLET_EXAMPLES_DIR "/");

// The lines of a starter file, as the Windows-1251 bytes the engine makes of them.
std::vector<std::string> lines(const QString& name)
{
    const QByteArray bytes = readBytes(Examples + name);
    std::vector<std::string> result;
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.isEmpty())
            result.push_back(formats::fromUtf8(line.toStdString()));
    return result;
}

// Whether nick is exactly `parts` lines of pieces glued together.
bool gluedFrom(std::string_view nick, const std::set<std::string, std::less<>>& pieces, int parts)
{
    if (parts == 0)
        return nick.empty();
    for (std::size_t n = 1; n <= nick.size(); ++n)
        if (pieces.count(nick.substr(0, n)) && gluedFrom(nick.substr(n), pieces, parts - 1))
            return true;
    return false;
}

}  // namespace

class TestExamples : public QObject {
    Q_OBJECT

private slots:
    void filesAreUtf8Text_data();
    void filesAreUtf8Text();
    void pieceNicks_data();
    void pieceNicks();
    void sameNicksAsTheirWindowsForm();
};

void TestExamples::filesAreUtf8Text_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minLines");
    QTest::addRow("Russian syllables") << "syllables-ru.txt" << 200;
    QTest::addRow("Latin syllables") << "syllables-latin.txt" << 200;
    QTest::addRow("offensive roots") << "rules-offensive.txt" << 50;
}

// UTF-8 with LF after every line, as every Linux tool reads it; every line a
// short word of small letters that Windows-1251 has (rules compare case and
// all nicks made from pieces are small).
void TestExamples::filesAreUtf8Text()
{
    QFETCH(QString, name);
    QFETCH(int, minLines);
    const QByteArray bytes = readBytes(Examples + name);
    QVERIFY(bytes.endsWith('\n'));
    QVERIFY(!bytes.contains('\r'));
    QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);
    const std::vector<std::string> all = lines(name);
    QCOMPARE(qsizetype(all.size()), bytes.count('\n'));
    QVERIFY(int(all.size()) >= minLines);
    for (const std::string& line : all) {
        QVERIFY2(!line.empty() && line.size() <= 16, line.c_str());
        for (const unsigned char c : line)
            QVERIFY2(c != '?' && gen::lowerCase(c) == c && gen::upperCase(c) != c, line.c_str());
    }
}

void TestExamples::pieceNicks_data()
{
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<int>("perNick");
    QTest::addRow("Russian, 2 syllables") << "syllables-ru.txt" << 2;
    QTest::addRow("Russian, 3 syllables") << "syllables-ru.txt" << 3;
    QTest::addRow("Latin, 3 syllables") << "syllables-latin.txt" << 3;
    QTest::addRow("Latin, 4 syllables") << "syllables-latin.txt" << 4;
}

void TestExamples::pieceNicks()
{
    QFETCH(QString, pieces);
    QFETCH(int, perNick);
    const QString dir = Examples;
    FormFixture f;
    f.form->KusBtn->click();
    f.form->RCheck->click();
    f.hook.answers = {dialogs::mrYes, dialogs::mrYes};
    f.hook.fileNames = {dir + pieces, dir + "rules-offensive.txt"};
    f.form->OpKusBtn->click();
    f.form->AddRBtn->click();
    f.form->CountKusSpin->setValue(perNick);
    f.selectCount("1000");
    f.form->GenBtn->click();
    QCOMPARE(f.hook.shown.size(), 2u);  // the two questions only

    const std::vector<std::string> rules = lines("rules-offensive.txt");
    const std::vector<std::string> pieceLines = lines(pieces);
    const std::set<std::string, std::less<>> pieceSet(pieceLines.begin(), pieceLines.end());
    const std::vector<std::string> nicks = f.items();
    QCOMPARE(nicks.size(), 1000u);
    for (const std::string& nick : nicks) {
        QVERIFY2(gluedFrom(nick, pieceSet, perNick), nick.c_str());
        for (const std::string& rule : rules)
            QVERIFY2(nick.find(rule) == std::string::npos, (nick + " holds " + rule).c_str());
    }
    // Enough syllables that a thousand nicks hardly repeat.
    QVERIFY(std::set<std::string>(nicks.begin(), nicks.end()).size() >= 950);
}

// Read as UTF-8, the starter files make the very nicks of their Windows-1251
// form with CR LF, the form they once had.
void TestExamples::sameNicksAsTheirWindowsForm()
{
    QTemporaryDir windows;
    for (const char* name : {"syllables-ru.txt", "rules-offensive.txt"}) {
        std::string text;
        for (const std::string& line : lines(QString::fromLatin1(name)))
            text += line + "\r\n";
        writeBytes(windows.filePath(QString::fromLatin1(name)), QByteArray::fromStdString(text));
    }
    std::vector<std::vector<std::string>> made;
    for (const QString& dir : {Examples, windows.path() + u'/'}) {
        FormFixture f;
        f.form->KusBtn->click();
        f.form->RCheck->click();
        f.hook.answers = {dialogs::mrYes, dialogs::mrYes};
        f.hook.fileNames = {dir + "syllables-ru.txt", dir + "rules-offensive.txt"};
        f.form->OpKusBtn->click();
        f.form->AddRBtn->click();
        f.form->CountKusSpin->setValue(3);
        f.selectCount("1000");
        f.form->GenBtn->click();
        made.push_back(f.items());
    }
    QCOMPARE(made[0].size(), 1000u);
    QVERIFY(made[0] == made[1]);
}

UI_TEST_MAIN(TestExamples)
#include "tst_examples.moc"
