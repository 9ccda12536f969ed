// The main window as assistive technology reads it: names, roles, states and
// values of the accessible tree. (The offscreen platform has no accessibility
// bridge, so the change events themselves cannot be heard here.)
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

#include "tests/ui/UiTest.h"
#include "ui/Gauge.h"

namespace {

// May return null after the warning, so a caller that cannot be sure of the object must check. Qt
// keeps the interface and owns it, so nobody here deletes it.
QAccessibleInterface* access(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qWarning("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

// Every control a user can reach, by walking the tree from the window.
void collect(QAccessibleInterface* iface, std::vector<QAccessibleInterface*>& out)
{
    // Puts a child in the list before its own children and leaves out the starting object itself.
    // Null children are passed over.
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i)) {
            out.push_back(child);
            collect(child, out);
        }
}

}  // namespace

// A test slot makes its own FormFixture, so ticks, values and focus do not carry over from one
// test to the next.
class TestAccess : public QObject {
    Q_OBJECT

private slots:
    void namesAndRoles_data();
    void namesAndRoles();
    void everyControlHasAMeaningfulName();
    void fieldBoxesReportTheirStates();
    void spinBoxesReportValueAndRange();
    void countAndNickListAreLabelled();
    void gaugeIsAProgressBarThatMoves();
};

void TestAccess::namesAndRoles_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    // The column holds int and QTest wants values of exactly that type, so the roles are turned
    // into numbers first.
    const int check = QAccessible::CheckBox;
    const int button = QAccessible::Button;
    // Box names are built as Check, row, underscore, position, both from 1: Check3_17 is row 3 at
    // position 17. The rows pick the first, the last and some middle boxes, so a mix-up of row and
    // position would show.
    QTest::addRow("first box") << "Check1_1"
                               << "Позиция 1: согласные латинские" << check;
    QTest::addRow("middle box") << "Check3_17"
                                << "Позиция 17: согласные русские" << check;
    QTest::addRow("last box") << "Check7_32"
                              << "Позиция 32: случайно" << check;
    QTest::addRow("digits box") << "Check5_9"
                                << "Позиция 9: цифры" << check;
    QTest::addRow("tick row 4") << "CheckChecks4Btn"
                                << "Выделить все: гласные русские" << button;
    QTest::addRow("untick row 6") << "ClearChecks6Btn"
                                  << "Очистить все: знаки препинания" << button;
    QTest::addRow("untick row 2") << "ClearChecks2Btn"
                                  << "Очистить все: гласные латинские" << button;
    QTest::addRow("letter count") << "CountSimSpin"
                                  << "Количество букв в нике" << int(QAccessible::SpinBox);
    QTest::addRow("piece count") << "CountKusSpin"
                                 << "Количество \"кусочков\" в нике" << int(QAccessible::SpinBox);
    QTest::addRow("generate") << "GenBtn"
                              << "Сгенерить" << button;
    QTest::addRow("gauge") << "Gauge"
                           << "Процесс генерации" << int(QAccessible::ProgressBar);
}

void TestAccess::namesAndRoles()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    FormFixture f;
    auto* w = f.form->findChild<QWidget*>(control);
    // findChild gives null for an unknown name, which must be caught before the interface is asked
    // for.
    QVERIFY(w);
    QAccessibleInterface* iface = access(w);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(int(iface->role()), role);
}

void TestAccess::everyControlHasAMeaningfulName()
{
    FormFixture f;
    std::vector<QAccessibleInterface*> all;
    collect(access(f.form.get()), all);
    // Roles outside this set, such as plain labels and group boxes, are passed over and need no
    // name here.
    const QSet<QAccessible::Role> controls{QAccessible::Button,  QAccessible::CheckBox, QAccessible::RadioButton,
                                           QAccessible::SpinBox, QAccessible::ComboBox, QAccessible::ProgressBar};
    QSet<QString> names;
    int count = 0;
    for (QAccessibleInterface* iface : all) {
        if (!controls.contains(iface->role()))
            continue;
        ++count;
        const QString name = iface->text(QAccessible::Name);
        // A control without a name of its own still counts as named if a label is tied to it.
        const bool labelled = !iface->relations(QAccessible::Label).isEmpty();
        QVERIFY2(!name.isEmpty() || labelled, qPrintable(iface->object()->objectName()));
        // A combo box's name is its text here; buttons and boxes must differ.
        if (iface->role() != QAccessible::ComboBox) {
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
        }
    }
    // 224 field boxes, 14 row buttons, and the controls of the two groups.
    QVERIFY2(count >= 224 + 14 + 16, qPrintable(QString::number(count)));
}

void TestAccess::fieldBoxesReportTheirStates()
{
    FormFixture f;
    f.createField(3);
    // Index 1 is row 2. The click ticks the row at positions beyond the width of 3 as well, which
    // the checks of position 4 rely on.
    f.form->CheckChecksBtns[1]->click();
    // Takes row and position from 1, as in the names of the boxes, and asks for the state afresh
    // at each call.
    const auto state = [&](int row, int pos) { return access(f.form->Checks[row - 1][pos - 1])->state(); };
    QVERIFY(state(2, 3).checked);
    QVERIFY(!state(2, 3).disabled);
    // Row 1 was not clicked, so it shows that the button ticks its own row and leaves others
    // alone.
    QVERIFY(!state(1, 3).checked);
    QVERIFY(state(2, 4).checked);  // ticked beyond the field: greyed but ticked
    QVERIFY(state(2, 4).disabled);
    QVERIFY(state(1, 4).disabled);
}

void TestAccess::spinBoxesReportValueAndRange()
{
    FormFixture f;
    struct Case {
        TSpinEdit* spin;
        int value, min, max;
    };
    // The numbers are the value in a new window and the two limits: 6 letters out of 1 to 32, and
    // 2 pieces out of 1 to 16.
    for (const Case& c : {Case{f.form->CountSimSpin, 6, 1, 32}, Case{f.form->CountKusSpin, 2, 1, 16}}) {
        QAccessibleValueInterface* value = access(c.spin)->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), c.value);
        QCOMPARE(value->minimumValue().toInt(), c.min);
        QCOMPARE(value->maximumValue().toInt(), c.max);
    }

    // Typing changes the value it reports: the text read within the range.
    f.form->CountSimSpin->setFocus();
    // Selected first, so that the typed digits replace the old number and are not added to it.
    f.form->CountSimSpin->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(f.form->CountSimSpin, QStringLiteral("40"));
    // The typed 40 is above the limit, so the value is reported as 32, while the text stays as
    // typed until the entry is finished.
    QCOMPARE(access(f.form->CountSimSpin)->valueInterface()->currentValue().toInt(), 32);
    QCOMPARE(access(f.form->CountSimSpin)->text(QAccessible::Value), QStringLiteral("40"));
}

void TestAccess::countAndNickListAreLabelled()
{
    FormFixture f;
    const std::pair<QWidget*, QLabel*> pairs[] = {{f.form->CountZarvoBox, f.form->CountGenLabel},
                                                  {f.form->NiksBox, f.form->NewNikLabel},
                                                  {f.form->CountSimSpin, f.form->CountSimLabel},
                                                  {f.form->CountKusSpin, f.form->CountKusLabel}};
    for (const auto& [control, label] : pairs) {
        // Its group box labels it too, as the group labels every control in it.
        QList<QObject*> labels;
        // A relation comes as a pair of the related interface and its kind. Only the object behind
        // the interface is needed, to compare it with the label.
        for (const auto& [iface, relation] : access(control)->relations(QAccessible::Label))
            labels.push_back(iface->object());
        // Looks for the label among the others and does not ask for it to be the sole one, because
        // the group box is in the list too.
        QVERIFY2(labels.contains(label), qPrintable(label->objectName()));
    }
    QCOMPARE(int(access(f.form->NiksBox)->role()), int(QAccessible::ComboBox));
    QCOMPARE(access(f.form->CountZarvoBox)->text(QAccessible::Value), QStringLiteral("50"));
}

void TestAccess::gaugeIsAProgressBarThatMoves()
{
    FormFixture f;
    // The interface is fetched once and kept for the whole test. The values are asked for again
    // after the run, so they have to come from the gauge as it is then.
    QAccessibleInterface* gauge = access(f.form->Gauge);
    QVERIFY(gauge->valueInterface());
    QCOMPARE(gauge->valueInterface()->currentValue().toLongLong(), 0);
    QCOMPARE(gauge->text(QAccessible::Value), QStringLiteral("0%"));

    f.createField(4);
    // A run needs letters to draw from: this ticks row 1 at the four positions of the field.
    f.form->CheckChecksBtns[0]->click();
    f.selectCount("200");
    f.form->GenBtn->click();

    // Read straight after the click without waiting, so the run must be over when click() returns.
    QCOMPARE(gauge->valueInterface()->minimumValue().toLongLong(), 0);
    // The range follows the number of nicks asked for and is not a fixed 100: 200 of 200 reads as
    // "100%".
    QCOMPARE(gauge->valueInterface()->maximumValue().toLongLong(), 200);
    QCOMPARE(gauge->valueInterface()->currentValue().toLongLong(), 200);
    QCOMPARE(gauge->text(QAccessible::Value), QStringLiteral("100%"));
}

// The class is declared in a .cpp file, so the code that Qt's moc makes for it has to be included
// below, after the declaration.
UI_TEST_MAIN(TestAccess)
#include "tst_access.moc"
