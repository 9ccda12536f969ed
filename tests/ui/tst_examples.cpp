// The starter files shipped in examples/ make good nicks in the window: piece
// mode glues their syllables, the rule file keeps offensive roots out.
#include <QCheckBox>
#include <QRadioButton>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generation/Case.h"
#include "tests/ui/UiTest.h"

namespace {

std::vector<std::string> lines(const QString& name)
{
    const QByteArray bytes = readBytes(QStringLiteral(KLICHKOPLET_EXAMPLES_DIR "/") + name);
    std::vector<std::string> result;
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.isEmpty())
            result.push_back(line.endsWith('\r') ? line.chopped(1).toStdString() : line.toStdString());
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
    void filesAreWindowsText_data();
    void filesAreWindowsText();
    void pieceNicks_data();
    void pieceNicks();
};

void TestExamples::filesAreWindowsText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minLines");
    QTest::addRow("Russian syllables") << "syllables-ru.txt" << 200;
    QTest::addRow("Latin syllables") << "syllables-latin.txt" << 200;
    QTest::addRow("offensive roots") << "rules-offensive.txt" << 50;
}

// CR LF after every line; every line a short word of small Windows-1251
// letters (rules compare case and all nicks made from pieces are small).
void TestExamples::filesAreWindowsText()
{
    QFETCH(QString, name);
    QFETCH(int, minLines);
    const QByteArray bytes = readBytes(QStringLiteral(KLICHKOPLET_EXAMPLES_DIR "/") + name);
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    const std::vector<std::string> all = lines(name);
    QCOMPARE(qsizetype(all.size()), bytes.count("\r\n"));
    QVERIFY(int(all.size()) >= minLines);
    for (const std::string& line : all) {
        QVERIFY2(!line.empty() && line.size() <= 16, line.c_str());
        for (const unsigned char c : line)
            QVERIFY2(gen::lowerCase(c) == c && gen::upperCase(c) != c, line.c_str());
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
    const QString dir = QStringLiteral(KLICHKOPLET_EXAMPLES_DIR "/");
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

UI_TEST_MAIN(TestExamples)
#include "tst_examples.moc"
