// The window's own controls on their own: the spin box, the gauge, the nick
// list model, and the text helpers of the dialogs.
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tests/ui/UiTest.h"
#include "ui/Gauge.h"

// Each control is built directly, without the main window, and driven through its setters or by
// key and mouse events. The spin box tests separate the text shown from the value behind it, since
// the two may differ. The gauge counts its own repaints, which lets a test measure how much
// drawing a run of setter calls causes. The remaining tests feed plain values to the list model
// and the dialog helpers and compare what comes back.
class TestControls : public QObject {
    Q_OBJECT

private slots:
    void spinTyping_data();
    void spinTyping();
    void spinRefusesOtherCharacters();
    void spinArrowsStayInRange();
    void gaugeRepaintsOnlyWhenThePictureChanges();
    void gaugeClampsAndShowsPercent();
    void nickModelKeepsBytes();
    void displayTextBreaksLines();
    void defaultSuffix_data();
    void defaultSuffix();
    void programIcon();
};

// What is typed, what the box shows once the focus has left, and the value.
void TestControls::spinTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("value");
    QTest::addRow("in range") << "12"
                              << "12" << 12;
    QTest::addRow("above the maximum") << "40"
                                       << "32" << 32;
    QTest::addRow("zero") << "0"
                          << "1" << 1;
    QTest::addRow("negative") << "-5"
                              << "1" << 1;
    // The text is left as typed as long as its value is in range, so the sign stays.
    QTest::addRow("plus sign") << "+7"
                               << "+7" << 7;
    // The box starts at 6, so a value of 1 is the minimum standing in for text that is no number,
    // not a leftover.
    QTest::addRow("empty stays empty") << ""
                                       << "" << 1;
    QTest::addRow("sign alone") << "-"
                                << "-" << 1;
    // Too large for an int, so it is treated like text that is no number: it stays as typed and
    // the value is the minimum, not the maximum that 40 gives.
    QTest::addRow("huge") << "99999999999"
                          << "99999999999" << 1;
}

void TestControls::spinTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, value);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* spin = new TSpinEdit(1, 32, 6);
    // A second widget that can take the focus; without it the spin box would have nowhere to lose
    // it to.
    auto* other = new QPushButton(QStringLiteral("other"));
    layout->addWidget(spin);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus changes reach the widgets only while their window is active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    spin->setFocus();
    spin->findChild<QLineEdit*>()->selectAll();
    // Empties the box first, because the row with no typed text would otherwise leave the 6 in
    // place.
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, typed);
    // Nothing is corrected during typing: 40 stays 40 until the click below takes the focus away.
    QCOMPARE(spin->text(), typed);
    QTest::mouseClick(other, Qt::LeftButton);
    QCOMPARE(spin->text(), shown);
    QCOMPARE(spin->value(), value);
}

void TestControls::spinRefusesOtherCharacters()
{
    TSpinEdit spin(1, 16, 2);
    spin.show();
    // With the 2 selected, any character let through would replace it and show up in the text.
    spin.findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(&spin, QStringLiteral("a b"));
    QTest::keyClick(&spin, Qt::Key_Return);
    QCOMPARE(spin.text(), QStringLiteral("2"));
}

void TestControls::spinArrowsStayInRange()
{
    TSpinEdit spin(1, 16, 15);
    spin.show();
    spin.stepBy(1);
    // The first step goes from 15 to 16, the second has to stop there.
    spin.stepBy(1);
    QCOMPARE(spin.text(), QStringLiteral("16"));
    // 16 - 20 = -4, which is raised to the minimum of 1.
    spin.stepBy(-20);
    QCOMPARE(spin.value(), 1);
    QCOMPARE(spin.text(), QStringLiteral("1"));
}

void TestControls::gaugeRepaintsOnlyWhenThePictureChanges()
{
    TGauge gauge;
    gauge.resize(413, 25);
    gauge.show();
    // The first painting must be over before the counter is read, or it would be counted among the
    // repaints below.
    QVERIFY(QTest::qWaitForWindowExposed(&gauge));
    const int before = gauge.repaints();
    gauge.setMaxValue(10000);  // progress 0: the picture is the same, but the maximum changed
    QCOMPARE(gauge.repaints(), before + 1);
    // Setting the same maximum again is no change and must not repaint.
    gauge.setMaxValue(10000);
    QCOMPARE(gauge.repaints(), before + 1);
    // No event loop runs here: each repaint happens inside the setter.
    for (int i = 1; i <= 10000; ++i)
        gauge.setProgress(i);
    // With a maximum of 10000 the percentage changes once in 100 steps, so 10000 calls cause 100
    // repaints. The other 1 is from the new maximum.
    QCOMPARE(gauge.repaints(), before + 1 + 100);
    QCOMPARE(gauge.text(), QStringLiteral("100%"));
}

void TestControls::gaugeClampsAndShowsPercent()
{
    TGauge gauge;
    QCOMPARE(gauge.text(), QStringLiteral("0%"));
    gauge.setMaxValue(1000);
    gauge.setProgress(1000);
    gauge.setMaxValue(50);  // progress lowered to the new maximum
    QCOMPARE(gauge.progress(), 50);
    QCOMPARE(gauge.text(), QStringLiteral("100%"));
    gauge.setMaxValue(100);
    // The progress lowered to 50 is kept and not put back to 1000, so it is now half of 100.
    QCOMPARE(gauge.text(), QStringLiteral("50%"));
    gauge.setMaxValue(3);
    gauge.setProgress(1);
    // 1 of 3 is 33.3 percent, shown without the fraction.
    QCOMPARE(gauge.text(), QStringLiteral("33%"));
    gauge.setProgress(7);
    QCOMPARE(gauge.progress(), 3);
}

void TestControls::nickModelKeepsBytes()
{
    NickListModel model;
    model.append("ab");
    model.append(std::string("\xff\xe0\xb8 \"\\", 6));
    QCOMPARE(model.rowCount(), 2);
    // The first three bytes are Windows-1251 letters. They are decoded for display only, while
    // nicks() returns the bytes unchanged.
    QCOMPARE(model.data(model.index(1), Qt::DisplayRole).toString(), QString::fromUtf8("яаё \"\\"));
    QCOMPARE(model.nicks()[1], std::string("\xff\xe0\xb8 \"\\", 6));
    model.append("");
    // An empty nick is still a row of its own, with empty text.
    QCOMPARE(model.data(model.index(2), Qt::DisplayRole).toString(), QString());
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestControls::displayTextBreaksLines()
{
    QCOMPARE(dialogs::displayText("a\rb\rc"), QStringLiteral("a\nb\nc"));
    // The helper reads its input as UTF-8, unlike the nick model, which decodes Windows-1251.
    QCOMPARE(dialogs::displayText("Кличкоплёт"), QString::fromUtf8("Кличкоплёт"));
}

void TestControls::defaultSuffix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("saved");
    QTest::addRow("no extension") << "/tmp/nicks"
                                  << "/tmp/nicks.txt";
    QTest::addRow("own extension") << "/tmp/nicks.lst"
                                   << "/tmp/nicks.lst";
    QTest::addRow("txt") << "/tmp/nicks.txt"
                         << "/tmp/nicks.txt";
    // Only the last part of the path counts. The dot in a.b is not an extension, so .txt is still
    // added.
    QTest::addRow("dot in a folder only") << "/tmp/a.b/nicks"
                                          << "/tmp/a.b/nicks.txt";
}

void TestControls::defaultSuffix()
{
    QFETCH(QString, path);
    QFETCH(QString, saved);
    QCOMPARE(dialogs::withDefaultSuffix(path, QStringLiteral("txt")), saved);
}

void TestControls::programIcon()
{
    // The leading colon makes this a path into the Qt resources built into the program, so no icon
    // file has to be installed for it.
    const QImage small(QStringLiteral(":/icons/klichkoplet-32.png"));
    QCOMPARE(small.size(), QSize(32, 32));
    QVERIFY(small.colorCount() <= 16);
    QVERIFY(QFile::exists(QStringLiteral(":/icons/klichkoplet.svg")));
    QVERIFY(!QApplication::windowIcon().isNull());
}

UI_TEST_MAIN(TestControls)
#include "tst_controls.moc"
