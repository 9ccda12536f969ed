// The keyboard: shortcuts that press "Сгенерить" and "Сохранить ники в
// файл" and copy the list, the count box whose text line never sets the
// count, and the spin boxes that beep at every refused character.
#include <QAbstractItemView>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

#include "formats/Cp1251.h"
#include "tests/ui/UiTest.h"

// Drives the form with key events sent to single widgets and checks what came of them in the nick
// list, the clipboard, the saved file and the messages recorded by the fixture's hook. Each test
// builds its own FormFixture, so no form state passes from one to the next; the clipboard is
// shared, so a test that reads it sets it first. Where a test has a _data partner, Qt Test runs it
// once for each row of that table. The generating tests first ready the field with prepareRun,
// because a run without a field ends in a message and no nicks.
class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void generateKeysRunAsTheButtonDoes_data();
    void generateKeysRunAsTheButtonDoes();
    void noShortcutWhileABoxOrTheListIsOpen();
    void shortcutLeavesASpinBoxAsAClickDoes();
    void saveKey();
    void copyAllKey();
    void countBoxTextLineNeverSetsTheCount_data();
    void countBoxTextLineNeverSetsTheCount();
    void spinBoxBeepsAtEveryRefusedCharacter_data();
    void spinBoxBeepsAtEveryRefusedCharacter();
    void spinBoxBeepsAtARefusedPaste();
};

namespace {

// A field of 5 positions with Latin letters and digits, 20 nicks a run.
void prepareRun(FormFixture& f)
{
    // The row buttons are indexed from 0, so 0 and 4 tick rows 1 and 5. They act on the whole row,
    // whatever the width.
    f.createField(5);
    f.form->CheckChecksBtns[0]->click();
    f.form->CheckChecksBtns[4]->click();
    f.selectCount("20");
}

// Turns a name from the data table into the widget that gets the key. NiksBox is an editable combo
// box, so its inner text line stands for it; another name is looked up among the form's children
// and gives null when not found.
QWidget* focusTarget(TGenForm& form, const QString& name)
{
    if (name == QLatin1String("NiksBox"))
        return form.NiksBox->lineEdit();
    return form.findChild<QWidget*>(name);
}

}  // namespace

void TestKeyboard::generateKeysRunAsTheButtonDoes_data()
{
    // Keys and modifiers travel as plain ints and are cast back in the test. The values of each
    // row must follow the order of these columns.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");
    const int ctrl = Qt::ControlModifier;
    const int keypadCtrl = Qt::ControlModifier | Qt::KeypadModifier;
    QTest::addRow("F5 on a field box") << int(Qt::Key_F5) << 0 << "Check1_1";
    QTest::addRow("F5 in the nick list") << int(Qt::Key_F5) << 0 << "NiksBox";
    QTest::addRow("F5 in the count box") << int(Qt::Key_F5) << 0 << "CountZarvoBox";
    QTest::addRow("Ctrl+Enter in the count box") << int(Qt::Key_Return) << ctrl << "CountZarvoBox";
    QTest::addRow("Ctrl+Enter in the letter count") << int(Qt::Key_Return) << ctrl << "CountSimSpin";
    QTest::addRow("Ctrl+Enter on a button") << int(Qt::Key_Return) << ctrl << "ClearBtn";
    // Qt reports the keypad's Enter as Key_Enter with the keypad modifier added, so this row
    // differs from Key_Return in both key and modifiers.
    QTest::addRow("keypad Ctrl+Enter") << int(Qt::Key_Enter) << keypadCtrl << "NiksBox";
}

// The button's own run is the yardstick: its nicks are kept, the list is cleared, and the key must
// bring the same 20 back in the same order. This relies on a second run over the same field
// repeating the first.
void TestKeyboard::generateKeysRunAsTheButtonDoes()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    FormFixture f;
    prepareRun(f);
    f.form->GenBtn->click();
    const std::vector<std::string> byButton = f.items();
    QCOMPARE(byButton.size(), std::size_t(20));
    // Without clearing, the comparison below would pass on the old nicks even if the key did
    // nothing.
    f.form->ClearBtn->click();

    QWidget* target = focusTarget(*f.form, focus);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.items(), byButton);
    QCOMPARE(f.form->NiksBox->currentIndex(), 0);
    QVERIFY(f.hook.shown.empty());
}

void TestKeyboard::noShortcutWhileABoxOrTheListIsOpen()
{
    FormFixture f;
    prepareRun(f);
    f.form->CountZarvoBox->setFocus();
    f.form->CountZarvoBox->showPopup();
    // The field is ready for a run, so F5 would fill the list if it got through; an empty list
    // therefore proves it was held back.
    QTest::keyClick(f.form->CountZarvoBox->view(), Qt::Key_F5);
    f.form->CountZarvoBox->hidePopup();
    QVERIFY(f.items().empty());

    QDialog box(f.form.get());
    box.setModal(true);
    // show() returns at once, where exec() would block the test in the dialog's own event loop.
    box.show();
    // The keys go straight to the form's text line while the modal box is up, so the shortcuts
    // themselves have to hold back.
    QTest::keyClick(f.form->NiksBox->lineEdit(), Qt::Key_F5);
    QTest::keyClick(f.form->NiksBox->lineEdit(), Qt::Key_S, Qt::ControlModifier);
    box.hide();
    QVERIFY(f.items().empty());
    QCOMPARE(f.hook.fileDialogs, 0);
}

// No field is created, so the run ends in a message; what counts is that the typed number is
// settled first. 40 is over the limit, and the box must show 32 after F5.
void TestKeyboard::shortcutLeavesASpinBoxAsAClickDoes()
{
    FormFixture f;
    f.form->CountSimSpin->setFocus();
    // Selecting the old text makes the typed digits replace it instead of joining it.
    f.form->CountSimSpin->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(f.form->CountSimSpin, QStringLiteral("40"));
    QTest::keyClick(f.form->CountSimSpin, Qt::Key_F5);
    QCOMPARE(f.form->CountSimSpin->text(), QStringLiteral("32"));
    QCOMPARE(f.hook.shown, std::vector<std::string>{utf8("message: Не создано поле")});
}

void TestKeyboard::saveKey()
{
    FormFixture f;
    prepareRun(f);
    f.form->GenBtn->click();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nicks.txt"));
    // The answer for the file dialog has to be queued before the key opens it.
    f.hook.fileNames.push_back(path);
    QTest::keyClick(f.form->CountZarvoBox, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.hook.fileDialogs, 1);
    QByteArray expected;
    // The file holds the nicks' own bytes, unconverted, with CR LF after each one, the last
    // included.
    for (const std::string& nick : f.items())
        expected += QByteArray::fromStdString(nick) + "\r\n";
    QCOMPARE(readBytes(path), expected);
}

void TestKeyboard::copyAllKey()
{
    FormFixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(f.form->GenBtn, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));  // nothing to copy

    prepareRun(f);
    f.form->GenBtn->click();
    // Two Windows-1251 bytes for "яа". The prepared field yields only Latin letters and digits, so
    // without this nick the conversion to Unicode would go untested.
    f.form->nicks().append("\xFF\xE0");
    QTest::keyClick(f.form->GenBtn, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QString expected;
    for (const std::string& nick : f.items())
        expected += QString::fromStdString(formats::toUtf8(nick)) + u'\n';
    // Checks the expected text itself against a literal, since it was built with the toUtf8
    // conversion. Lines end in a bare LF here, unlike in the saved file.
    QVERIFY(expected.endsWith(QStringLiteral("\nяа\n")));
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

// Edits of the text line that the key filter lets through; none may choose
// another count, before or after the focus leaves.
void TestKeyboard::countBoxTextLineNeverSetsTheCount_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addRow("Left, Delete") << "delete";
    QTest::addRow("paste a count from the menu") << "paste";
    QTest::addRow("cut all from the menu") << "cut";
}

void TestKeyboard::countBoxTextLineNeverSetsTheCount()
{
    QFETCH(QString, edit);
    FormFixture f;
    f.selectCount("5000");
    QComboBox* box = f.form->CountZarvoBox;
    box->setFocus();
    QLineEdit* line = box->lineEdit();
    if (edit == QLatin1String("delete")) {
        // With the cursor at the end of "5000", Left puts it before the last zero and Delete
        // removes that zero, leaving "500".
        line->end(false);
        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(line->text(), QStringLiteral("500"));
    } else if (edit == QLatin1String("paste")) {
        // As the text line's own menu does; Ctrl+V is a typed control character.
        QGuiApplication::clipboard()->setText(QStringLiteral("20"));
        line->selectAll();
        line->paste();
        QCOMPARE(line->text(), QStringLiteral("20"));
    } else {
        line->selectAll();
        line->cut();
        QCOMPARE(line->text(), QString());
    }
    // Leaving the box is the moment when an editable combo box may match its text to an entry, so
    // the choice is checked after it: still index 9, which is 5000.
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(!box->hasFocus());
    QCOMPARE(box->currentIndex(), 9);
    QCOMPARE(f.form->count(), 5000);
}

void TestKeyboard::spinBoxBeepsAtEveryRefusedCharacter_data()
{
    // "text" is what stays in the box and "beeps" counts the refusals: of "1ab2" the two letters
    // are refused, leaving "12" and 2 beeps. Characters are judged singly, so "+1-2" passes though
    // it is no number.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    QTest::addRow("digits and signs") << "+1-2"
                                      << "+1-2" << 0;
    QTest::addRow("a letter") << "a"
                              << "" << 1;
    QTest::addRow("letters between digits") << "1ab2"
                                            << "12" << 2;
    QTest::addRow("space") << " "
                           << "" << 1;
    QTest::addRow("Russian letter") << "я"
                                    << "" << 1;
}

void TestKeyboard::spinBoxBeepsAtEveryRefusedCharacter()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    FormFixture f;
    TSpinEdit* spin = f.form->CountSimSpin;
    spin->setFocus();
    spin->findChild<QLineEdit*>()->selectAll();
    // Empties the box, so that its text afterwards consists of the accepted characters alone.
    QTest::keyClick(spin, Qt::Key_Delete);
    // Qt's key codes for ASCII letters equal the capital letters' codes, hence toUpper: "a" is
    // sent as Key_A with the text "a". Other characters go as Key_unknown and are carried by the
    // text only.
    for (const QChar c : typed)  // QTest types ASCII only
        QTest::sendKeyEvent(QTest::Click, spin, c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
    QCOMPARE(spin->text(), text);
    QCOMPARE(spin->beeps(), beeps);
    QTest::keyClick(spin, Qt::Key_Return);  // Enter is refused too
    QCOMPARE(spin->beeps(), beeps + 1);
    QTest::keyClick(spin, Qt::Key_Backspace);  // a control key is no refusal
    QCOMPARE(spin->beeps(), beeps + 1);
}

void TestKeyboard::spinBoxBeepsAtARefusedPaste()
{
    FormFixture f;
    // CountKusSpin is disabled until piece mode is switched on.
    f.form->KusBtn->click();
    TSpinEdit* spin = f.form->CountKusSpin;
    spin->setFocus();
    spin->findChild<QLineEdit*>()->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("1x"));
    QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
    // A paste is taken or refused whole: "1x" leaves the old 2 in place, not even the 1 gets in,
    // and it beeps once.
    QCOMPARE(spin->text(), QStringLiteral("2"));
    QCOMPARE(spin->beeps(), 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
    // The refused paste left the selection alone, so "12" replaces the 2, and the beep count stays
    // at 1.
    QCOMPARE(spin->text(), QStringLiteral("12"));
    QCOMPARE(spin->beeps(), 1);
}

UI_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
