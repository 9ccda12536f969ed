// The context menus: copying nicks from the nick list, and the letter field
// copied as a pattern of the command-line tool and pasted back from one.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

#include "tests/ui/UiTest.h"

namespace {

// Finds a menu command by its exact caption, the first match winning, and gives null when there is
// none. Callers trigger the result at once, so the captions in the tests must match those of the
// menu.
QAction* action(QMenu& menu, const char* text)
{
    for (QAction* a : menu.actions())
        if (a->text() == QString::fromUtf8(text))
            return a;
    return nullptr;
}

QString clipboard() { return QGuiApplication::clipboard()->text(); }
void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

// Rows ticked at each position 1..32 and the width, to see that nothing moved.
QString fieldState(TGenForm& form)
{
    // The text is the width, a colon, 32 positions and, after a slash, the text of the letter
    // count. Width 2 with row 1 ticked at position 1 and rows 4 and 5 at position 2 gives "2: 1
    // 45", then 30 spaces and "/2".
    QString s = QString::number(form.field().placeWidth()) + u':';
    for (int p = 1; p <= gen::FieldPositions; ++p) {
        // The space is added for unticked positions too, so a tick that moves to another position
        // changes the text.
        s += u' ';
        for (int r = 1; r <= gen::FieldRows; ++r)
            if (form.ticked(r, p))
                s += QString::number(r);
    }
    return s + u'/' + form.CountSimSpin->text();
}

}  // namespace

// Most of these tests take the menu as an object from niksMenu or placeMenu and trigger its
// commands without opening it on the screen; only the right click test goes through real mouse
// events. Text goes in and out through the shared clipboard, so each test sets it or copies to it
// before comparing. Refusals are read from the messages that the fixture's hook records.
class TestMenus : public QObject {
    Q_OBJECT

private slots:
    void textLineMenu();
    void dropDownListMenu();
    void rightClickInTheOpenList();
    void patternRoundTrip_data();
    void patternRoundTrip();
    void pastedPatternReplacesTheField();
    void badPatternChangesNothing_data();
    void badPatternChangesNothing();
    void copyRefusesAFieldTheRunWouldRefuse();
    void fieldMenuOnlyInLetterMode();
};

void TestMenus::textLineMenu()
{
    FormFixture f;
    QLineEdit* line = f.form->NiksBox->lineEdit();
    {
        // This menu is built over an empty list and goes away with the block. The test builds a
        // new one once there are nicks to copy.
        const std::unique_ptr<QMenu> menu = f.form->niksMenu(line, {});
        QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("Копировать ник"));
        QCOMPARE(menu->actions().value(1)->text(), QStringLiteral("Копировать все ники"));
        QVERIFY(menu->actions().value(2)->isSeparator());
        QVERIFY(menu->actions().size() > 3);              // the usual editing commands follow
        QVERIFY(!menu->actions().value(0)->isEnabled());  // empty text line
        QVERIFY(!menu->actions().value(1)->isEnabled());  // empty list
    }
    f.form->nicks().append("abc");
    f.form->nicks().append("\xFF\xE0");  // "яа"
    // Chooses the second nick, so the copy below cannot pass by taking the first. It also shows
    // that the stored Windows-1251 bytes reach the clipboard as Unicode.
    f.form->setSelectedIndex(1);
    const std::unique_ptr<QMenu> menu = f.form->niksMenu(line, {});
    action(*menu, "Копировать ник")->trigger();
    QCOMPARE(clipboard(), QStringLiteral("яа"));
    action(*menu, "Копировать все ники")->trigger();
    QCOMPARE(clipboard(), QStringLiteral("abc\nяа\n"));
    QCOMPARE(f.items().size(), std::size_t(2));  // copying changes nothing
    QCOMPARE(f.form->NiksBox->currentIndex(), 1);
}

void TestMenus::dropDownListMenu()
{
    FormFixture f;
    for (const char* nick : {"one", "two", "three"})
        f.form->nicks().append(nick);
    f.form->setSelectedIndex(0);
    f.form->NiksBox->showPopup();
    QAbstractItemView* view = f.form->NiksBox->view();
    // Index 1 is "two", while index 0 is the chosen item. The point is in the viewport's
    // coordinates, which is why the viewport is passed along with it.
    const QPoint onTwo = view->visualRect(f.form->nicks().index(1)).center();
    const std::unique_ptr<QMenu> menu = f.form->niksMenu(view->viewport(), onTwo);
    // The list is closed before the command is triggered, and the copy must still be the nick that
    // was under the pointer.
    f.form->NiksBox->hidePopup();
    // The drop-down list gets only the two copy commands, without the editing commands of the text
    // line.
    QCOMPARE(menu->actions().size(), 2);
    action(*menu, "Копировать ник")->trigger();
    QCOMPARE(clipboard(), QStringLiteral("two"));
    action(*menu, "Копировать все ники")->trigger();
    QCOMPARE(clipboard(), QStringLiteral("one\ntwo\nthree\n"));
}

// A right click in the open list shows the menu and neither chooses the item
// nor closes the list.
void TestMenus::rightClickInTheOpenList()
{
    FormFixture f;
    for (const char* nick : {"one", "two", "three"})
        f.form->nicks().append(nick);
    f.form->setSelectedIndex(0);
    f.form->NiksBox->showPopup();
    QAbstractItemView* view = f.form->NiksBox->view();
    // Mouse events need a list that is really on the screen, so the test waits for its window.
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QPoint onTwo = view->visualRect(f.form->nicks().index(1)).center();
    QStringList shown;
    // Queued before the press, because an open menu may keep the press from returning. The timer
    // fires as soon as an event loop runs, the menu's own included, notes the captions and closes
    // the menu.
    QTimer::singleShot(0, f.form.get(), [&] {
        // The open list is a popup too, so the cast tells the menu from it. If no menu came up,
        // the list of captions stays empty and the comparison fails.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                shown << a->text();
            menu->close();
        }
    });
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, onTwo);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, onTwo);
    // The outer parentheses keep the macro from taking the commas inside the braces for its own.
    QCOMPARE(shown, (QStringList{QStringLiteral("Копировать ник"), QStringLiteral("Копировать все ники")}));
    QVERIFY(view->isVisible());
    QCOMPARE(f.form->NiksBox->currentIndex(), 0);
    f.form->NiksBox->hidePopup();
}

// A pattern pasted into the field and copied back gives its canonical form:
// one letter where one row is ticked, a group in row order otherwise.
void TestMenus::patternRoundTrip_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<int>("width");
    QTest::addRow("one position") << "d"
                                  << "d" << 1;
    QTest::addRow("letters and a group") << "cv[cd]Vr"
                                         << "cv[cd]Vr" << 5;
    // Rows run c, v, C, V, d, p, r from 1 to 7, so "[dc]" comes back as "[cd]".
    QTest::addRow("group out of order") << "[dc]V"
                                        << "[cd]V" << 2;
    QTest::addRow("every row") << "[rpdVCvc]"
                               << "[cvCVdpr]" << 1;
    // A group of one letter loses its brackets when copied, as a single ticked row is written
    // bare.
    QTest::addRow("a letter in a group") << "[v]p"
                                         << "vp" << 2;
    QTest::addRow("32 positions") << QString(32, u'r') << QString(32, u'r') << 32;
    QTest::addRow("spaces and a line end around") << "  CV\n"
                                                  << "CV" << 2;
}

void TestMenus::patternRoundTrip()
{
    QFETCH(QString, pasted);
    QFETCH(QString, copied);
    QFETCH(int, width);
    FormFixture f;
    const std::unique_ptr<QMenu> menu = f.form->placeMenu();
    QVERIFY(menu);
    setClipboard(pasted);
    action(*menu, "Вставить поле из шаблона")->trigger();
    QVERIFY(f.hook.shown.empty());
    // The pattern sets the width by its number of positions, and the letter count follows it:
    // "cv[cd]Vr" has five.
    QCOMPARE(int(f.form->field().placeWidth()), width);
    QCOMPARE(f.form->CountSimSpin->value(), width);
    // Replaces the pasted text. In rows where both columns are alike, a copy that did nothing
    // would otherwise pass.
    setClipboard(QString());
    action(*menu, "Копировать поле как шаблон")->trigger();
    QCOMPARE(clipboard(), copied);
}

void TestMenus::pastedPatternReplacesTheField()
{
    FormFixture f;
    // Starts from a wider field with every box ticked, so old ticks left at any of the 32
    // positions would show in the comparison.
    f.createField(10);
    for (TButton* b : f.form->CheckChecksBtns)
        b->click();
    setClipboard(QStringLiteral("c[Vd]"));
    f.form->PastePatternClick(nullptr);
    // Position 1 has row 1 for c, position 2 has rows 4 and 5 for V and d, and the 30 spaces are
    // the empty positions 3 to 32.
    QCOMPARE(fieldState(*f.form), QStringLiteral("2: 1 45") + QString(30, u' ') + QStringLiteral("/2"));
    QVERIFY(f.form->Checks[0][0]->isEnabled());
    QVERIFY(f.form->Checks[3][1]->isEnabled());
    QVERIFY(!f.form->Checks[0][2]->isEnabled());
    QVERIFY(f.form->NumLabels[1]->isEnabled());
    QVERIFY(!f.form->NumLabels[2]->isEnabled());

    // A run makes nicks of that field: a Latin consonant, then a Russian vowel or a digit.
    f.selectCount("100");
    f.form->GenBtn->click();
    QCOMPARE(f.items().size(), std::size_t(100));
    for (const std::string& nick : f.items()) {
        // Nicks are kept in a one-byte encoding, so two positions make exactly two bytes, Russian
        // letters included.
        QCOMPARE(nick.size(), std::size_t(2));
        QVERIFY(std::string_view("bcdfghjklmnpqrstvwxz").find(nick[0]) != std::string_view::npos);
        // The literal is split because a hex escape takes in every hex digit after it; joined up,
        // the digits would become part of the last escape.
        QVERIFY(std::string_view("\xE0\xE5\xB8\xE8\xEE\xF3\xFB\xFD\xFE\xFF"
                                 "0123456789")
                    .find(nick[1])
                != std::string_view::npos);
    }
}

void TestMenus::badPatternChangesNothing_data()
{
    // Symbol numbers in the reasons count from 1: in "cxv" the x is symbol 2, and in "c[]" the
    // group is found empty at its closing bracket, symbol 3. An empty reason matches any ending,
    // so those rows check only the start of the message.
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason");  // the parser's, in Russian, at the end of the message
    const QString bad = QStringLiteral("message: Это не шаблон поля.");
    QTest::addRow("empty") << "" << bad << "(позиций в шаблоне: 0, а нужно от 1 до 32)";
    QTest::addRow("unknown letter")
        << "cxv" << bad
        << "(неизвестная буква класса «x» (символ 2 шаблона) (допустимы c v C V d p r, [группа] или {текст}))";
    QTest::addRow("unclosed group") << "c[cv" << bad << "(скобка «[» (символ 2 шаблона) не закрыта)";
    QTest::addRow("empty group") << "c[]" << bad << "(пустая группа (символ 3 шаблона))";
    QTest::addRow("33 positions") << QString(33, u'c') << bad << "(позиций в шаблоне: 33, а нужно от 1 до 32)";
    QTest::addRow("a nick, not a pattern") << "Вася" << bad << "";
    QTest::addRow("unclosed text") << "c{ab" << bad << "(скобка «{» (символ 2 шаблона) не закрыта)";
    QTest::addRow("text without a Windows-1251 form")
        << "c{☺}" << bad << "(у символа «☺» (U+263A) нет формы в Windows-1251 в тексте с символа 2 шаблона)";
    // This pattern is well formed but holds literal text, which the field has no place for, hence
    // a message of its own.
    QTest::addRow("fixed letters") << "cv{_}d"
                                   << "message: Поле не хранит постоянных букв."
                                   << "";
}

void TestMenus::badPatternChangesNothing()
{
    QFETCH(QString, pasted);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    FormFixture f;
    f.form->CountSimSpin->setValue(4);
    f.form->CreatePlaceBtn->click();
    f.form->CheckChecksBtns[2]->click();
    // Set after the field was created, so the width is 4 while the box shows 9. A refused paste
    // must leave both numbers as they are, along with the ticks of row 3.
    f.form->CountSimSpin->setValue(9);
    const QString before = fieldState(*f.form);
    setClipboard(pasted);
    // The temporary menu lives until the end of the whole statement, so the command is still there
    // while it runs.
    action(*f.form->placeMenu(), "Вставить поле из шаблона")->trigger();
    QCOMPARE(fieldState(*f.form), before);
    // One refused paste must give exactly one message, not one for each thing found wrong.
    QCOMPARE(f.hook.shown.size(), std::size_t(1));
    const QString shown = QString::fromStdString(f.hook.shown[0]);
    QVERIFY2(shown.startsWith(message), f.hook.shown[0].c_str());
    QVERIFY2(shown.endsWith(reason), f.hook.shown[0].c_str());
}

void TestMenus::copyRefusesAFieldTheRunWouldRefuse()
{
    FormFixture f;
    setClipboard(QStringLiteral("kept"));
    // The first refusal: no field has been created yet.
    f.form->CopyPatternClick(nullptr);
    f.createField(3);
    f.form->CheckChecksBtns[0]->click();
    // The second refusal: row 1 is ticked everywhere, then index 1, which is position 2, is
    // unticked. It lies inside the width of 3, so the message names №2.
    f.form->Checks[0][1]->setChecked(false);
    f.form->CopyPatternClick(nullptr);
    QCOMPARE(
        f.hook.shown,
        (std::vector<std::string>{utf8("message: Не создано поле"), utf8("message: Ничего не отмечено в символе №2")}));
    // Neither refusal may touch the clipboard, so the text set at the start is still there.
    QCOMPARE(clipboard(), QStringLiteral("kept"));
}

void TestMenus::fieldMenuOnlyInLetterMode()
{
    FormFixture f;
    f.form->KusBtn->click();
    // In piece mode placeMenu gives no menu at all, not one with disabled commands. Going back to
    // letter mode brings it back.
    QVERIFY(!f.form->placeMenu());
    f.form->UsuallyBtn->click();
    const std::unique_ptr<QMenu> menu = f.form->placeMenu();
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 2);
    QVERIFY(action(*menu, "Копировать поле как шаблон"));
    QVERIFY(action(*menu, "Вставить поле из шаблона"));
}

UI_TEST_MAIN(TestMenus)
#include "tst_menus.moc"
