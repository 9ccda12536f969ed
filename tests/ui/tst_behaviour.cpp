// The window's reactions outside a run: the mode buttons, the rule switch,
// the count box, clearing the list, the rule and pieces buttons.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QRadioButton>

#include "tests/ui/UiTest.h"
#include "ui/Gauge.h"
#include "ui/InputGroupBox.h"

// Each test builds its own FormFixture, which holds a fresh TGenForm, so nothing carries over from
// one test to the next. The tests click widgets or send events, then read the result back from the
// form. Where a click leads to a dialog, f.hook stands in for it: the answers and file names must
// be queued before the click, they are used up in order, and the texts land in f.hook.shown. A
// function ending in _data supplies the rows that its namesake fetches with QFETCH, running once
// for each row.
class TestBehaviour : public QObject {
    Q_OBJECT

private slots:
    void modes();
    void checkedModeButtonRunsNothing();
    void pieceModeBlocksTheFieldWithoutGreying();
    void ruleSwitchKeepsRuleFiles();
    void countBoxSwallowsCharacters_data();
    void countBoxSwallowsCharacters();
    void countBoxSwallowsComposedCharacters();
    void countBoxArrowKeysChoose();
    void countBoxOpenListTakesNoTyping();
    void clearList();
    void addRuleFiles();
    void loadPiecesFile_data();
    void loadPiecesFile();
    void pieceRunWithRulesSavedToFile();
};

void TestBehaviour::modes()
{
    FormFixture f;
    TGenForm& w = *f.form;
    w.KusBtn->click();
    QVERIFY(w.KusBtn->isChecked() && !w.UsuallyBtn->isChecked());
    QVERIFY(w.OpKusBtn->isEnabled() && w.CountKusLabel->isEnabled() && w.CountKusSpin->isEnabled());
    QVERIFY(!w.PlaceBox->inputEnabled());
    QVERIFY(!w.AddRBtn->isEnabled());  // the rule buttons do not follow the mode
    w.UsuallyBtn->click();
    QVERIFY(!w.OpKusBtn->isEnabled() && !w.CountKusLabel->isEnabled() && !w.CountKusSpin->isEnabled());
    QVERIFY(w.PlaceBox->inputEnabled());
    // The keyboard switches modes too.
    w.UsuallyBtn->setFocus();
    // In a group of exclusive radio buttons an arrow key moves both the focus and the check to the
    // neighbour, so no click is sent here.
    QTest::keyClick(w.UsuallyBtn, Qt::Key_Down);
    QVERIFY(w.KusBtn->isChecked());
    QVERIFY(w.OpKusBtn->isEnabled());
}

void TestBehaviour::checkedModeButtonRunsNothing()
{
    FormFixture f;
    TGenForm& w = *f.form;
    w.OpKusBtn->setEnabled(true);  // a state the handler would undo
    QTest::mouseClick(w.UsuallyBtn, Qt::LeftButton);
    // In letter mode this button is normally disabled. Had the click on the already checked button
    // run the mode handler, the button would be disabled again here.
    QVERIFY(w.OpKusBtn->isEnabled());
    QVERIFY(w.UsuallyBtn->isChecked());
    // A handler run for a button that is not checked changes nothing.
    w.KusBtnClick(w.KusBtn);
    // The argument is the piece mode button while letter mode is on. Acting on it would have
    // blocked the field.
    QVERIFY(w.PlaceBox->inputEnabled());
}

void TestBehaviour::pieceModeBlocksTheFieldWithoutGreying()
{
    FormFixture f;
    TGenForm& w = *f.form;
    // The field is four places wide, so in each row the cells at indices 0 to 3 are usable and the
    // cell at index 4 is disabled.
    f.createField(4);
    QTest::mouseClick(w.Checks[0][1], Qt::LeftButton);
    // Checks counts from 0 and ticked() from 1, row first: Checks[0][1] is ticked(1, 2).
    QVERIFY(w.ticked(1, 2));
    w.KusBtn->click();
    // Nothing inside is greyed, and nothing reacts.
    QVERIFY(w.Checks[0][0]->isEnabled() && !w.Checks[0][4]->isEnabled());
    // Blocking must not go through setEnabled(false) on the box, because Qt would then disable and
    // grey all its children too.
    QVERIFY(w.CreatePlaceBtn->isEnabled() && w.CountSimSpin->isEnabled() && w.NumLabels[0]->isEnabled());
    // One click aims at an empty cell and the next at a ticked one, so a click that got through
    // would show as a tick gained or a tick lost.
    QTest::mouseClick(w.Checks[0][0], Qt::LeftButton);
    QTest::mouseClick(w.Checks[0][1], Qt::LeftButton);
    QVERIFY(!w.ticked(1, 1) && w.ticked(1, 2));
    QTest::mouseClick(w.CheckChecksBtns[2], Qt::LeftButton);
    // The button at index 2 would tick row 3, so its first cell is enough to tell whether it
    // reacted.
    QVERIFY(!w.ticked(3, 1));
    QTest::mouseClick(w.ClearPlaceBtn, Qt::LeftButton);
    QVERIFY(w.ticked(1, 2));
    // With the text selected, a 9 that got through would replace the 4, and the create button
    // would then build a field nine places wide. Both the text and the width are checked below.
    w.CountSimSpin->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(w.CountSimSpin, QStringLiteral("9"));
    QTest::mouseClick(w.CreatePlaceBtn, Qt::LeftButton);
    QCOMPARE(w.field().placeWidth(), 4);
    QCOMPARE(w.CountSimSpin->text(), QStringLiteral("4"));
    // Blocking the mouse is not enough: a child still reachable by Tab could be worked from the
    // keyboard.
    for (QWidget* c : w.PlaceBox->findChildren<QWidget*>())
        QVERIFY2(!(c->focusPolicy() & Qt::TabFocus), qPrintable(c->objectName()));
    // Back in letter mode everything works as before, ticks kept.
    w.UsuallyBtn->click();
    QTest::mouseClick(w.Checks[0][0], Qt::LeftButton);
    QVERIFY(w.ticked(1, 1) && w.ticked(1, 2));
    QVERIFY(w.Checks[0][0]->focusPolicy() & Qt::TabFocus);
    // Leaving piece mode must give each child its own former focus policy. Handing Tab focus to
    // all of them would make the number labels tab stops, which they were not before.
    QVERIFY(!(w.NumLabels[0]->focusPolicy() & Qt::TabFocus));
}

void TestBehaviour::ruleSwitchKeepsRuleFiles()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath("rules.txt");
    // Each line forbids a nick that contains it. With 0 to 8 forbidden, 9 is the only digit left.
    writeBytes(rules, "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
    FormFixture f;
    TGenForm& w = *f.form;
    w.RCheck->click();
    QVERIFY(w.AddRBtn->isEnabled() && w.ClearRBtn->isEnabled());
    // One click on the add button uses one answer for the question and then one name for the file
    // dialog.
    f.hook.answers = {dialogs::mrYes};
    f.hook.fileNames = {rules};
    w.AddRBtn->click();
    w.RCheck->click();
    QVERIFY(!w.AddRBtn->isEnabled() && !w.ClearRBtn->isEnabled());
    // Unticking the switch only disables the buttons. The list keeps its one file, which the next
    // tick puts back in force without asking again.
    QCOMPARE(w.ruleFiles().paths().size(), 1u);
    // Ticked again, the file is in force: only nines pass.
    w.RCheck->click();
    f.createField(2);
    // Ticks the whole fifth row, the digits. With two places and only 9 allowed, each nick must be
    // 99.
    w.CheckChecksBtns[4]->click();
    f.selectCount("10");
    w.GenBtn->click();
    for (const std::string& nick : f.items())
        QCOMPARE(nick, std::string("99"));
    w.ClearRBtn->click();
    QVERIFY(w.ruleFiles().empty());
    w.GenBtn->click();
    // The switch is still ticked but the list is now empty, so the run is refused with a message.
    // The last entry is read because the question from adding the file was recorded earlier.
    QCOMPARE(f.hook.shown.back(), std::string("message: Не загружено ни одного фала с правилами"));
}

void TestBehaviour::countBoxSwallowsCharacters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addRow("letter") << int(Qt::Key_A) << "a";
    QTest::addRow("digit") << int(Qt::Key_5) << "5";
    // No key code exists for this letter here, only its text, so a filter that looked at key codes
    // alone would not recognise it.
    QTest::addRow("Russian letter") << int(Qt::Key_unknown) << QString::fromUtf8("я");
    QTest::addRow("space") << int(Qt::Key_Space) << " ";
    QTest::addRow("backspace") << int(Qt::Key_Backspace) << "\b";
    QTest::addRow("enter") << int(Qt::Key_Return) << "\r";
    QTest::addRow("escape") << int(Qt::Key_Escape) << "\x1b";
    QTest::addRow("ctrl+v") << int(Qt::Key_V) << "\x16";
}

void TestBehaviour::countBoxSwallowsCharacters()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    FormFixture f;
    QComboBox* box = f.form->CountZarvoBox;
    box->setFocus();
    // Puts the cursor behind the 50, where a leak would show: a letter would give 50a and a
    // backspace would leave 5.
    box->lineEdit()->setCursorPosition(2);
    // Sent where the keyboard sends it: to the widget with the focus, which
    // the window keeps even while another window is active.
    QWidget* target = f.form->focusWidget();
    QVERIFY(target);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    QCOMPARE(box->currentText(), QStringLiteral("50"));
    QCOMPARE(box->currentIndex(), 4);
    // An editable QComboBox may add the typed text as a new entry on Enter, so the number of
    // entries is checked besides the text and the index.
    QCOMPARE(box->count(), 11);
}

// A dead key or an input method delivers its character as committed text.
void TestBehaviour::countBoxSwallowsComposedCharacters()
{
    FormFixture f;
    QComboBox* box = f.form->CountZarvoBox;
    box->setFocus();
    QWidget* target = f.form->focusWidget();
    QVERIFY(target);
    // A two-byte letter, a plain digit, and a character that takes two UTF-16 units in a QString.
    // They arrive as input method events and never pass the key press handler, so this path needs
    // its own test.
    for (const char* text : {"\xc3\xa9", "5", "\xf0\x9f\x98\x80"}) {
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(text));
        QApplication::sendEvent(target, &commit);
    }
    QCOMPARE(box->currentText(), QStringLiteral("50"));
    QCOMPARE(box->currentIndex(), 4);
}

void TestBehaviour::countBoxArrowKeysChoose()
{
    FormFixture f;
    QComboBox* box = f.form->CountZarvoBox;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentText(), QStringLiteral("100"));
    QTest::keyClick(box, Qt::Key_Up);
    // Two steps up from 100: first back to the starting 50, then to 20.
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->currentText(), QStringLiteral("20"));
    // The form's count must follow the choice made by keyboard, not just the text in the box.
    QCOMPARE(f.form->count(), 20);
}

// F4 opens the list; a typed digit does not jump to a count, the arrows and
// Enter choose one.
void TestBehaviour::countBoxOpenListTakesNoTyping()
{
    FormFixture f;
    QComboBox* box = f.form->CountZarvoBox;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F4);
    // The list opens and closes through the event loop, so its state is polled instead of checked
    // once.
    QTRY_VERIFY(box->view()->isVisible());
    // An item view normally searches for typed text. The 1 would move the highlight to an entry
    // such as 100, and Enter would then choose it.
    QTest::keyClicks(box->view(), QStringLiteral("1"));
    QTest::keyClick(box->view(), Qt::Key_Return);
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(box->currentText(), QStringLiteral("50"));
    // Alt+Down is the other key that opens the list. One step down from 50 then gives 100.
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(box->currentText(), QStringLiteral("100"));
}

void TestBehaviour::clearList()
{
    FormFixture f;
    // Clearing a list that is already empty must work too, so the button is clicked once before
    // there is a nick.
    f.form->ClearBtn->click();
    QCOMPARE(f.form->NiksBox->count(), 0);
    QCOMPARE(f.form->NiksBox->currentText(), QString());
    f.form->appendNick("ab");
    // Selecting the nick puts its text in the box. Clearing has to remove that text as well as the
    // row.
    f.form->setSelectedIndex(0);
    f.form->Gauge->setProgress(30);
    f.form->ClearBtn->click();
    QCOMPARE(f.form->NiksBox->count(), 0);
    QCOMPARE(f.form->NiksBox->currentText(), QString());
    // Clearing concerns the list only; the gauge keeps the progress of 30 set above.
    QCOMPARE(f.form->Gauge->progress(), 30);
}

void TestBehaviour::addRuleFiles()
{
    QTemporaryDir dir;
    // Differs from the second name only in the case of one letter, which makes it another file on
    // Linux. Neither file is written, so adding a name does not need the file to exist.
    const QString a = dir.filePath("Rules.txt");
    FormFixture f;
    TGenForm& w = *f.form;
    w.RCheck->click();
    const std::string question = "information: Во время генерации ников,\rфайл будет временно недоступен "
                                 "другим приложениям.\rПродолжить?";
    // No stops before the dialog; a box closed by its title bar goes on as Yes.
    f.hook.answers = {dialogs::mrNo, dialogs::mrYes, dialogs::mrCancel, dialogs::mrYes, dialogs::mrYes};
    // Five clicks use five answers but only four names. No opens no dialog, Yes adds the first
    // file, Cancel offers it again and it is not added twice, Yes adds the second, and the last
    // Yes meets a dialog left without a choice.
    f.hook.fileNames = {a, a, dir.filePath("rules.txt"), std::nullopt};
    for (int i = 0; i < 5; ++i)
        w.AddRBtn->click();
    QCOMPARE(f.hook.shown, std::vector<std::string>(5, question));
    QCOMPARE(f.hook.fileDialogs, 4);
    const std::vector<std::string> expected{QFile::encodeName(a).toStdString(),
                                            QFile::encodeName(dir.filePath("rules.txt")).toStdString()};
    QCOMPARE(w.ruleFiles().paths(), expected);
    // The dialog that was left without a choice does not wipe the remembered name.
    QCOMPARE(w.openDialogFileName(), dir.filePath("rules.txt"));
}

void TestBehaviour::loadPiecesFile_data()
{
    QTest::addColumn<QByteArray>("content");  // "missing" for no file
    QTest::addColumn<QString>("shown");       // after the question
    QTest::addColumn<int>("count");           // 0: nothing loaded
    QTest::addRow("two lines") << QByteArray("ab\r\ncd\r\n") << QString() << 2;
    // An empty line counts as a piece, so this file reaches the minimum of two.
    QTest::addRow("one empty of two") << QByteArray("ab\r\n\r\n") << QString() << 2;
    // Text after the last line break is a piece of its own, while a break at the very end adds
    // none: the first row has two breaks and two pieces.
    QTest::addRow("last line without break") << QByteArray("a\r\nb\r\nc") << QString() << 3;
    QTest::addRow("one line") << QByteArray("ab\r\n")
                              << "message: В файле слишком мало \"кусочков\"\rВыберите другой файл" << 0;
    QTest::addRow("empty") << QByteArray() << "message: В файле слишком мало \"кусочков\"\rВыберите другой файл" << 0;
    QTest::addRow("LF only") << QByteArray("ab\ncd\nef\n") << QString() << 3;
    QTest::addRow("UTF-8, LF") << QByteArray("кот\nпёс\nwolf\n") << QString() << 3;
    QTest::addRow("one line, LF") << QByteArray("ab\n")
                                  << "message: В файле слишком мало \"кусочков\"\rВыберите другой файл" << 0;
    QTest::addRow("missing") << QByteArray("missing") << "apperror: File not found." << 0;
}

void TestBehaviour::loadPiecesFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, shown);
    QFETCH(int, count);
    QTemporaryDir dir;
    const QString good = dir.filePath("good.txt");
    // A valid file is loaded first in each row, so that a failing second file can be seen to
    // unload it.
    writeBytes(good, "x\r\ny\r\n");
    const QString path = dir.filePath("pieces.txt");
    // For the row named missing nothing is written, and the path points at no file.
    if (content != "missing")
        writeBytes(path, content);
    FormFixture f;
    TGenForm& w = *f.form;
    w.KusBtn->click();
    f.hook.answers = {dialogs::mrYes, dialogs::mrYes};
    f.hook.fileNames = {good, path};
    w.OpKusBtn->click();
    QVERIFY(w.piecesFile().loaded());
    w.OpKusBtn->click();
    // Both clicks ask the question. Any complaint about the second file comes after the two.
    std::vector<std::string> expected(2,
                                      "information: Во время генерации ников,\rфайл будет временно "
                                      "недоступен другим приложениям.\rПродолжить?");
    if (!shown.isEmpty())
        expected.insert(expected.end(), shown.toStdString());
    QCOMPARE(f.hook.shown, expected);
    // A refused file leaves nothing loaded: with a count of 0 the earlier good file must be gone
    // as well.
    QCOMPARE(w.piecesFile().loaded(), count > 0);
    if (count > 0) {
        QCOMPARE(int(w.piecesFile().count()), count);
        QCOMPARE(w.piecesFile().path(), QFile::encodeName(path).toStdString());
    }
}

// As a user would: piece mode with a rule file, 1000 nicks, saved, and the
// file compared with the list.
void TestBehaviour::pieceRunWithRulesSavedToFile()
{
    QTemporaryDir dir;
    const QString pieces = dir.filePath("pieces.txt");
    const QString rules = dir.filePath("rules.txt");
    const QString saved = dir.filePath("out");
    // The first piece is two Cyrillic letters in Windows-1251, one byte each, so all three pieces
    // are two bytes long.
    writeBytes(pieces, "\xe0\xe1\r\ncd\r\nef\r\n");
    writeBytes(rules, "cd\r\n");
    FormFixture f;
    TGenForm& w = *f.form;
    QTest::mouseClick(w.KusBtn, Qt::LeftButton);
    QTest::mouseClick(w.RCheck, Qt::LeftButton);
    f.hook.answers = {dialogs::mrYes, dialogs::mrYes};
    // The names are taken in the order of the clicks: pieces, rules, then the save. Saving asks no
    // question, so two answers are enough for three dialogs.
    f.hook.fileNames = {pieces, rules, saved};
    QTest::mouseClick(w.OpKusBtn, Qt::LeftButton);
    QTest::mouseClick(w.AddRBtn, Qt::LeftButton);
    f.selectCount("1000");
    w.CountKusSpin->setValue(2);
    QTest::mouseClick(w.GenBtn, Qt::LeftButton);
    QCOMPARE(w.NiksBox->count(), 1000);
    QCOMPARE(w.NiksBox->currentIndex(), 0);
    QByteArray expected;
    for (const std::string& nick : f.items()) {
        QVERIFY(nick.find("cd") == std::string::npos);
        // Two pieces of two bytes each make four bytes.
        QCOMPARE(nick.size(), 4u);
        expected += QByteArray::fromStdString(nick) + "\r\n";
    }
    QTest::mouseClick(w.SaveBtn, Qt::LeftButton);
    QCOMPARE(readBytes(saved + ".txt"), expected);
    // The rule removes one piece of three, which leaves 2 x 2 = 4 possible nicks, so this one is
    // expected among 1000. Finding its bytes shows that the letters reached the file in
    // Windows-1251.
    QVERIFY(expected.contains("\xe0\xe1\xe0\xe1\r\n"));
    QCOMPARE(f.hook.shown.size(), 2u);
}

UI_TEST_MAIN(TestBehaviour)
#include "tst_behaviour.moc"
