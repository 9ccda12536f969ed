// The main window as it starts, its keyboard navigation, and the letter
// field driven through its buttons.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include "tests/ui/UiTest.h"
#include "ui/Gauge.h"
#include "ui/InputGroupBox.h"

// Checks the window at start, its layout and its Tab chain, then works the letter field with
// clicks and keys and reads the result back from the form. The field is a grid of 7 rows by 32
// positions, of which the width enables the first few; ticks are kept apart from that and may
// stand in disabled boxes. Widget arrays such as Checks and NumLabels count from 0, while ticked,
// boxEnabled and labelEnabled count from 1, so Checks[2][7] is row 3, position 8. Each test starts
// from a new FormFixture, and several lean on the starting state that initialState pins down.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initialState();
    void captionsFit();
    void fieldLinesUp();
    void tabOrder_data();
    void tabOrder();
    void enterAndSpaceClickTheFocusedButton_data();
    void enterAndSpaceClickTheFocusedButton();
    void escapeClicksNothing();
    void createField();
    void narrowerFieldKeepsTicks();
    void typedLetterCount_data();
    void typedLetterCount();
    void rowButtonsTickWholeRows();
    void clearPlaceUnticksEverything();
};

void TestMainWindow::initialState()
{
    FormFixture f;
    TGenForm& w = *f.form;
    QCOMPARE(w.windowTitle(), QString::fromUtf8("Кличкоплёт"));
    QCOMPARE(w.size(), QSize(767, 303));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    // Index, text and count() must agree: entry 4, counted from 0, of the 11 entries reads "50"
    // and yields 50.
    QCOMPARE(w.CountZarvoBox->currentIndex(), 4);
    QCOMPARE(w.CountZarvoBox->currentText(), QStringLiteral("50"));
    QCOMPARE(w.CountZarvoBox->count(), 11);
    QCOMPARE(w.count(), 50);
    QCOMPARE(w.CountSimSpin->value(), 6);
    QCOMPARE(w.CountKusSpin->value(), 2);
    QVERIFY(w.UsuallyBtn->isChecked());
    QVERIFY(!w.KusBtn->isChecked());
    QVERIFY(!w.RCheck->isChecked());
    // These controls serve piece mode and the rules, both off at start, so they must be disabled.
    // The casts give the braced list one element type, which the range-for needs to deduce it.
    for (QWidget* c :
         {static_cast<QWidget*>(w.OpKusBtn), static_cast<QWidget*>(w.CountKusLabel),
          static_cast<QWidget*>(w.CountKusSpin), static_cast<QWidget*>(w.AddRBtn), static_cast<QWidget*>(w.ClearRBtn)})
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    QVERIFY(w.PlaceBox->inputEnabled());
    QCOMPARE(w.NiksBox->count(), 0);
    QCOMPARE(w.Gauge->text(), QStringLiteral("0%"));
    // The letter count already offers 6, but a width of 0 means that no field exists until the
    // button creates one.
    QCOMPARE(w.field().placeWidth(), 0);
    QVERIFY(!w.field().exists());
    for (int p = 1; p <= 32; ++p) {
        QVERIFY(!w.labelEnabled(p));
        QCOMPARE(w.NumLabels[p - 1]->text(), QString::number(p));
        for (int r = 1; r <= 7; ++r)
            QVERIFY(!w.boxEnabled(r, p) && !w.ticked(r, p));
    }
    // The test of Enter and Space presses its key on whatever has the focus at start, so it
    // depends on this button having it.
    QCOMPARE(FormFixture::focusName(), QStringLiteral("CreatePlaceBtn"));
    QCOMPARE(w.GenBtn->toolTip(), QString::fromUtf8("Начать генерирование"));
    QCOMPARE(w.KusBtn->text(), QString::fromUtf8("Генерация по \"кусочкам\""));
}

// With the fonts the program asks for, every caption fits its control.
void TestMainWindow::captionsFit()
{
    FormFixture f;
    for (QAbstractButton* b : f.form->findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty())
            continue;
        // Leaves 4 pixels for a push button's frame. Radio buttons and check boxes lose 20, as
        // their mark stands beside the text: at a width of 100 the caption may take 96 or 80.
        int room = b->width() - 4;
        if (qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b))
            room = b->width() - 20;
        QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= room, qPrintable(b->objectName()));
    }
    for (QLabel* l : f.form->findChildren<QLabel*>()) {
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->objectName()));
        // A caption can fit its label while the label itself sticks out past the left edge, so the
        // position is checked as well.
        QVERIFY2(l->geometry().left() >= 0, qPrintable(l->objectName()));
    }
}

// Each row label, its check boxes and its row buttons share a line, and the
// numbers stand above their columns, right of the labels.
void TestMainWindow::fieldLinesUp()
{
    FormFixture f;
    TGenForm& w = *f.form;
    // The loop pairs these labels with the rows of Checks by index, so their order must be that of
    // the rows from top to bottom.
    const std::array<QLabel*, 7> rowLabels{w.SLatLabel, w.GLatLabel, w.SRusLabel, w.GRusLabel,
                                           w.NumLabel,  w.PrepLabel, w.RndLabel};
    for (int r = 0; r < 7; ++r) {
        // Centres are compared because the controls of one line may differ in height; 2 pixels of
        // difference are allowed.
        const int y = w.Checks[r][0]->geometry().center().y();
        for (QWidget* other : {static_cast<QWidget*>(rowLabels[r]), static_cast<QWidget*>(w.CheckChecksBtns[r]),
                               static_cast<QWidget*>(w.ClearChecksBtns[r])})
            QVERIFY2(std::abs(other->geometry().center().y() - y) <= 2, qPrintable(other->objectName()));
        QVERIFY(rowLabels[r]->geometry().right() < w.Checks[r][0]->x());
        QVERIFY(w.Checks[r][31]->geometry().right() < w.CheckChecksBtns[r]->x());
    }
    for (int p = 0; p < 32; ++p) {
        QCOMPARE(w.NumLabels[p]->x(), w.Checks[0][p]->x());
        // Columns are 15 pixels apart from x = 120, so the last one, p = 31, starts at 585.
        QCOMPARE(w.Checks[0][p]->x(), 120 + 15 * p);
    }
}

void TestMainWindow::tabOrder_data()
{
    QTest::addColumn<int>("fieldWidth");
    QTest::addColumn<bool>("pieceMode");
    QTest::addColumn<bool>("rules");
    QTest::addColumn<QStringList>("expected");
    // This is not plain row order: after row 3 the chain takes the tick buttons of rows 6 and 4,
    // then their clear buttons, and then does the same with rows 7 and 5.
    const QStringList place{"CreatePlaceBtn",  "ClearPlaceBtn",   "CheckChecks1Btn", "ClearChecks1Btn",
                            "CheckChecks2Btn", "ClearChecks2Btn", "CheckChecks3Btn", "ClearChecks3Btn",
                            "CheckChecks6Btn", "CheckChecks4Btn", "ClearChecks6Btn", "ClearChecks4Btn",
                            "CheckChecks7Btn", "CheckChecks5Btn", "ClearChecks7Btn", "ClearChecks5Btn",
                            "CountSimSpin"};
    QStringList checks;
    // Only positions 1 and 2 are listed, because the rows that use this list make a field two wide
    // and Tab passes over disabled boxes. The walk goes along a row before moving down: Check1_1,
    // Check1_2, Check2_1 and so on.
    for (int r = 1; r <= 7; ++r)
        checks << QStringLiteral("Check%1_1").arg(r) << QStringLiteral("Check%1_2").arg(r);
    // The two mode buttons take one stop between them, the checked one: UsuallyBtn here, KusBtn in
    // the piece mode row.
    const QStringList letters{"NiksBox",    "CountZarvoBox", "ClearBtn", "GenBtn",
                              "UsuallyBtn", "SaveBtn",       "RCheck",   "AboutBtn"};
    QTest::addRow("start") << 0 << false << false << (place + letters);
    QTest::addRow("field of two") << 2 << false << false << (place + checks + letters);
    // A field two wide is created here as well, yet none of its boxes or buttons may turn up in
    // the chain.
    QTest::addRow("piece mode skips the field")
        << 2 << true << false << QStringList{"NiksBox", "CountZarvoBox", "ClearBtn", "GenBtn",       "KusBtn",
                                             "SaveBtn", "OpKusBtn",      "RCheck",   "CountKusSpin", "AboutBtn"};
    // Switching the rules on brings in two more stops, AddRBtn and ClearRBtn, at separate places
    // in the chain.
    QTest::addRow("rules on") << 0 << false << true
                              << (place
                                  + QStringList{"NiksBox", "CountZarvoBox", "ClearBtn", "GenBtn", "UsuallyBtn",
                                                "SaveBtn", "AddRBtn", "RCheck", "AboutBtn", "ClearRBtn"});
}

void TestMainWindow::tabOrder()
{
    QFETCH(int, fieldWidth);
    QFETCH(bool, pieceMode);
    QFETCH(bool, rules);
    QFETCH(QStringList, expected);
    FormFixture f;
    if (fieldWidth > 0)
        f.createField(fieldWidth);
    if (pieceMode)
        f.form->KusBtn->click();
    if (rules)
        f.form->RCheck->click();
    // Starts the walk at a known widget, wherever the setup left the focus.
    f.form->findChild<QWidget*>(expected.first())->setFocus();
    QStringList seen{FormFixture::focusName()};
    // One Tab for each expected name, so the last one must wrap round to the first. The "start"
    // row has 17 + 8 = 25 names, and 26 are seen.
    for (int i = 1; i <= expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << FormFixture::focusName();
    }
    QCOMPARE(seen, expected + QStringList{expected.first()});
    // Shift+Tab walks back the same way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // The focus is on the first widget after the full round, so one step back must land on the
    // last.
    QCOMPARE(FormFixture::focusName(), expected.last());
}

void TestMainWindow::enterAndSpaceClickTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addRow("Enter") << int(Qt::Key_Return);
    QTest::addRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::addRow("Space") << int(Qt::Key_Space);
}

void TestMainWindow::enterAndSpaceClickTheFocusedButton()
{
    QFETCH(int, key);
    FormFixture f;
    QCOMPARE(FormFixture::focusName(), QStringLiteral("CreatePlaceBtn"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    // The letter count was not touched, so the field takes its starting value, 6: position 6 is
    // enabled and position 7 is not.
    QCOMPARE(f.form->field().placeWidth(), 6);
    QVERIFY(f.form->boxEnabled(7, 6) && !f.form->boxEnabled(1, 7));
}

void TestMainWindow::escapeClicksNothing()
{
    FormFixture f;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(f.form->field().placeWidth(), 0);
    // There is no field, so a click on this button would show a message; an empty record proves
    // that Escape did not click it.
    f.form->GenBtn->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(f.hook.shown.empty());
}

void TestMainWindow::createField()
{
    FormFixture f;
    f.createField(10);
    QCOMPARE(f.form->field().placeWidth(), 10);
    QVERIFY(f.form->field().exists());
    for (int p = 1; p <= 32; ++p) {
        // The form's own answer and the real widgets are both checked, so the two cannot drift
        // apart unnoticed.
        QCOMPARE(f.form->labelEnabled(p), p <= 10);
        QCOMPARE(f.form->NumLabels[p - 1]->isEnabled(), p <= 10);
        for (int r = 1; r <= 7; ++r)
            QCOMPARE(f.form->Checks[r - 1][p - 1]->isEnabled(), p <= 10);
    }
}

void TestMainWindow::narrowerFieldKeepsTicks()
{
    FormFixture f;
    f.createField(10);
    // Ticks row 3 at positions 7 to 10, which the narrower field of 6 then disables.
    for (int p = 7; p <= 10; ++p)
        QTest::mouseClick(f.form->Checks[2][p - 1], Qt::LeftButton);
    QVERIFY(f.form->ticked(3, 7));
    f.createField(6);
    QVERIFY(!f.form->boxEnabled(3, 7));
    // Narrowing only disables the boxes. The ticks stay and come back into use when the field is
    // widened again.
    QVERIFY(f.form->ticked(3, 7) && f.form->ticked(3, 10));
    QTest::mouseClick(f.form->Checks[2][7], Qt::LeftButton);  // disabled: no effect
    QVERIFY(f.form->ticked(3, 8));
    f.createField(10);
    QVERIFY(f.form->boxEnabled(3, 10) && f.form->ticked(3, 10));
    // Position 6 was enabled all along but never ticked, so it shows that widening ticks nothing
    // of its own.
    QVERIFY(!f.form->ticked(3, 6));
}

// Typed into the letter count box, then "Создать поле" pressed with the mouse.
void TestMainWindow::typedLetterCount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("width");
    // The shown text and the width are separate columns because they can differ: 40 is cut to 32
    // and 0 raised to 1 in both, but an emptied box stays empty and still gives a width of 1.
    QTest::addRow("40") << "40"
                        << "32" << 32;
    QTest::addRow("0") << "0"
                       << "1" << 1;
    QTest::addRow("empty") << ""
                           << "" << 1;
    QTest::addRow("12") << "12"
                        << "12" << 12;
}

void TestMainWindow::typedLetterCount()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, width);
    FormFixture f;
    TSpinEdit* spin = f.form->CountSimSpin;
    spin->setFocus();
    spin->findChild<QLineEdit*>()->selectAll();
    // The "empty" row types nothing, so the old number must be deleted by a key and not left for
    // typing to replace.
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, typed);
    // Sends real press and release events. A bare click() would never move the focus out of the
    // number box.
    QTest::mouseClick(f.form->CreatePlaceBtn, Qt::LeftButton);
    QCOMPARE(spin->text(), shown);
    QCOMPARE(f.form->field().placeWidth(), width);
}

void TestMainWindow::rowButtonsTickWholeRows()
{
    FormFixture f;
    f.createField(5);
    // Index 5 is row 6. All 32 positions must be ticked although the field is only 5 wide, and the
    // rows on either side must stay clear.
    f.form->CheckChecksBtns[5]->click();
    for (int p = 1; p <= 32; ++p) {
        QVERIFY(f.form->ticked(6, p));
        QVERIFY(!f.form->ticked(5, p) && !f.form->ticked(7, p));
    }
    QCOMPARE(f.form->field().placeWidth(), 5);
    QVERIFY(!f.form->boxEnabled(6, 6));
    // Each row is ticked and cleared in turn, and its end positions stand for the whole row.
    for (int r = 0; r < 7; ++r) {
        f.form->CheckChecksBtns[r]->click();
        QVERIFY(f.form->ticked(r + 1, 32));
        f.form->ClearChecksBtns[r]->click();
        QVERIFY(!f.form->ticked(r + 1, 1) && !f.form->ticked(r + 1, 32));
    }
}

void TestMainWindow::clearPlaceUnticksEverything()
{
    FormFixture f;
    f.createField(3);
    // Ticks all 7 × 32 boxes, those outside the width of 3 included, so the clearing has to reach
    // the disabled ones too.
    for (TButton* b : f.form->CheckChecksBtns)
        b->click();
    f.form->ClearPlaceBtn->click();
    for (int r = 1; r <= 7; ++r)
        for (int p = 1; p <= 32; ++p)
            QVERIFY(!f.form->ticked(r, p));
    // Clearing removes the ticks but not the field: the width stays 3, so position 3 is enabled
    // and position 4 is not.
    QVERIFY(f.form->boxEnabled(1, 3) && !f.form->boxEnabled(1, 4));
    QCOMPARE(f.form->field().placeWidth(), 3);
}

UI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
