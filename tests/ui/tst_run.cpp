// Runs started with the generate button: the stops and their messages, the
// nicks in the list, the gauge and the selection, and failures reaching the
// error box.
#include <QCheckBox>
#include <QRadioButton>

#include "formats/Cp1251.h"
#include "tests/ui/UiTest.h"
#include "ui/Gauge.h"

// Each slot builds its own FormFixture, so nicks, gauge and settings do not pass from one test to
// the next. Settings are clicked in first and GenBtn last; the checks then read what the hook
// recorded and what the form's list, box and gauge hold.
class TestRun : public QObject {
    Q_OBJECT

private slots:
    void stops_data();
    void stops();
    void digitsOnly();
    void runsAddUp();
    void narrowedFieldGivesShortNicks();
    void noCountSelected();
    void attemptLimit();
    void missingRuleFileStopsTheRun();
    void pieceRun();
};

// Settings applied in order: "field N", "untick R P", "rules", "pieces".
void TestRun::stops_data()
{
    // gaugeMax sets the rule rows, which expect 100, apart from the other rows, which expect 50.
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("gaugeMax");
    QTest::addRow("rules without files") << QStringList{"field 3", "rules"}
                                         << "message: Не загружено ни одного фала с правилами" << 100;
    // No field and no pieces file exist here either, yet the rule message is the one expected: the
    // rules are looked at ahead of both.
    QTest::addRow("rules without files, pieces")
        << QStringList{"rules", "pieces"} << "message: Не загружено ни одного фала с правилами" << 100;
    QTest::addRow("no field") << QStringList{} << "message: Не создано поле" << 50;
    QTest::addRow("position 3 empty") << QStringList{"field 5", "untick 3"}
                                      << "message: Ничего не отмечено в символе №3" << 50;
    // Position 3 is cleared first and position 2 second, but the message must name 2: the place in
    // the field counts, not the order of clearing.
    QTest::addRow("first empty position named")
        << QStringList{"field 5", "untick 3", "untick 2"} << "message: Ничего не отмечено в символе №2" << 50;
    // The pieces file is missing as well; the empty position has to be reported before it.
    QTest::addRow("position empty, pieces")
        << QStringList{"field 5", "untick 3", "pieces"} << "message: Ничего не отмечено в символе №3" << 50;
    // There is no field here, as in the "no field" row, but with pieces on the missing file is
    // reported instead.
    QTest::addRow("no pieces file") << QStringList{"pieces"} << "message: Не загружен файл с \"кусочками\" ников" << 50;
}

void TestRun::stops()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, shown);
    QFETCH(int, gaugeMax);
    FormFixture f;
    for (const QString& s : settings) {
        const QStringList words = s.split(QLatin1Char(' '));
        if (words[0] == "field") {
            f.createField(words[1].toInt());
            f.form->CheckChecksBtns[4]->click();
        } else if (words[0] == "untick") {
            // Clears all seven rows at one position, so nothing is left to choose from there.
            // Positions count from 1, as in the messages.
            for (int r = 1; r <= 7; ++r)
                f.form->setTicked(r, words[1].toInt(), false);
        } else if (words[0] == "rules") {
            f.form->RCheck->click();
        } else if (words[0] == "pieces") {
            f.form->KusBtn->click();
        }
    }
    f.form->GenBtn->click();
    // The whole vector is compared, so a second message fails the row, and so does the right text
    // under another kind than "message".
    QCOMPARE(f.hook.shown, std::vector<std::string>{shown.toStdString()});
    QCOMPARE(f.form->Gauge->maxValue(), gaugeMax);
    QCOMPARE(f.form->nicks().rowCount(), 0);
}

void TestRun::digitsOnly()
{
    FormFixture f;
    f.createField(4);
    f.form->CheckChecksBtns[4]->click();
    f.selectCount("20");
    // Sends a real press and release to the button, where the other tests call click().
    QTest::mouseClick(f.form->GenBtn, Qt::LeftButton);
    QVERIFY(f.hook.shown.empty());
    const auto items = f.items();
    QCOMPARE(items.size(), 20u);
    for (const std::string& nick : items) {
        QCOMPARE(nick.size(), 4u);
        QVERIFY(nick.find_first_not_of("0123456789") == std::string::npos);
    }
    QCOMPARE(f.form->Gauge->text(), QStringLiteral("100%"));
    // The first nick of the run is selected, not the last one added.
    QCOMPARE(f.form->NiksBox->currentIndex(), 0);
    QCOMPARE(f.form->NiksBox->currentText(), QString::fromStdString(items[0]));
}

void TestRun::runsAddUp()
{
    FormFixture f;
    f.createField(3);
    f.form->CheckChecksBtns[2]->click();
    f.form->CheckChecksBtns[3]->click();
    f.selectCount("5");
    f.form->GenBtn->click();
    f.form->GenBtn->click();
    QCOMPARE(f.form->nicks().rowCount(), 10);
    // The second run adds to the list instead of replacing it: five old nicks hold indexes 0 to 4,
    // so its first nick is at 5.
    QCOMPARE(f.form->NiksBox->currentIndex(), 5);
    // Russian letters reach the list as their bytes and show as text.
    const std::string nick = f.items()[5];
    QCOMPARE(f.form->NiksBox->currentText(), QString::fromStdString(formats::toUtf8(nick)));
    // The byte must be unsigned: where char is signed, 0xE0 would be negative and fail. ASCII ends
    // at 0x7F, so a digit or Latin letter is caught.
    for (unsigned char c : nick)
        QVERIFY(c >= 0xB8);
    // After 10 nicks a run of 100 starts at 10% of the old progress, and the
    // gauge ends full.
    f.selectCount("100");
    f.form->GenBtn->click();
    QCOMPARE(f.form->Gauge->text(), QStringLiteral("100%"));
    QCOMPARE(f.form->NiksBox->currentIndex(), 10);
}

void TestRun::narrowedFieldGivesShortNicks()
{
    FormFixture f;
    f.createField(10);
    // The button is clicked while the field is ten wide and not again after the narrowing to five,
    // so anything still ticked for positions 6 to 10 must not lengthen the nicks.
    f.form->CheckChecksBtns[0]->click();
    f.createField(5);
    f.selectCount("10");
    f.form->GenBtn->click();
    for (const std::string& nick : f.items())
        QCOMPARE(nick.size(), 5u);
}

void TestRun::noCountSelected()
{
    FormFixture f;
    f.createField(2);
    f.form->CheckChecksBtns[0]->click();
    // Index -1 leaves no count chosen; the empty quotes in the expected message are that missing
    // text.
    f.form->CountZarvoBox->setCurrentIndex(-1);
    f.form->GenBtn->click();
    QCOMPARE(f.hook.shown, std::vector<std::string>{"apperror: '' is not a valid integer value."});
    QCOMPARE(f.form->Gauge->maxValue(), 100);
    QCOMPARE(f.form->nicks().rowCount(), 0);
}

// Every digit is forbidden: no candidate passes, the run gives up on its
// first nick and selects nothing.
void TestRun::attemptLimit()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath("digits.txt");
    // One rule to a line. The field is one position wide, so these ten lines cover every nick that
    // digits can give.
    writeBytes(rules, "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n");
    FormFixture f;
    f.createField(1);
    f.form->CheckChecksBtns[4]->click();
    f.form->RCheck->click();
    // The answer and the file name are queued before the click, because the dialogs run inside it.
    // With no answer queued the question would return mrCancel.
    f.hook.answers = {dialogs::mrYes};
    f.hook.fileNames = {rules};
    f.form->AddRBtn->click();
    f.selectCount("5");
    f.form->GenBtn->click();
    // Only the last entry is compared, as the question asked by AddRBtn was recorded before it.
    QCOMPARE(f.hook.shown.back(),
             std::string("error: Не могу сгенерить ник.\rВыберите другие настройки.\r"
                         "Например уменьшите количество правил"));
    QCOMPARE(f.form->nicks().rowCount(), 0);
    QCOMPARE(f.form->NiksBox->currentIndex(), -1);
    // The attempts all went into the first of the five nicks asked for; the other four were not
    // begun.
    QCOMPARE(f.form->lastRun().candidates, 65534u);
}

void TestRun::missingRuleFileStopsTheRun()
{
    QTemporaryDir dir;
    FormFixture f;
    f.createField(2);
    f.form->CheckChecksBtns[0]->click();
    f.form->RCheck->click();
    f.hook.answers = {dialogs::mrYes};
    f.hook.fileNames = {dir.filePath("missing.txt")};
    f.form->AddRBtn->click();
    // The path is accepted although no such file exists; reading it, and so failing, is left to
    // the run.
    QCOMPARE(f.form->ruleFiles().paths().size(), 1u);
    f.form->GenBtn->click();
    QCOMPARE(f.hook.shown.back(), std::string("apperror: File not found."));
    QCOMPARE(f.form->nicks().rowCount(), 0);
    // The window goes on working: with the rules off the same run succeeds.
    f.form->RCheck->click();
    f.form->GenBtn->click();
    // No count was selected in this test, so 50 is what the form uses by itself.
    QCOMPARE(f.form->nicks().rowCount(), 50);
}

void TestRun::pieceRun()
{
    QTemporaryDir dir;
    const QString pieces = dir.filePath("pieces.txt");
    writeBytes(pieces, "ab\r\ncd\r\n");
    FormFixture f;
    // No field is created: a run from pieces does without one.
    f.form->KusBtn->click();
    f.hook.answers = {dialogs::mrYes};
    f.hook.fileNames = {pieces};
    f.form->OpKusBtn->click();
    QVERIFY(f.hook.shown.size() == 1);  // the question only
    // Two pieces joined in pairs give 2 x 2 = 4 different nicks, so a run of 100 can only be
    // filled if repeats are kept.
    f.selectCount("100");
    f.form->GenBtn->click();
    QCOMPARE(f.form->nicks().rowCount(), 100);
    for (const std::string& nick : f.items())
        QVERIFY2(nick == "abab" || nick == "abcd" || nick == "cdab" || nick == "cdcd", nick.c_str());
    QCOMPARE(f.form->NiksBox->currentIndex(), 0);
}

UI_TEST_MAIN(TestRun)
#include "tst_run.moc"
