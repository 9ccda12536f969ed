// Real modal windows, opened and answered: the message boxes with their
// captions, icons, buttons and results, and the About window.
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

#include "tests/ui/UiTest.h"

namespace {

// Runs `act` on the next modal window once it is shown.
void whenModal(std::function<void(QWidget*)> act)
{
    // The function has to pass itself to the timer again, so it lives behind a shared pointer that
    // it also captures. Call whenModal before the call that opens the window: that call blocks,
    // and only its inner event loop lets the timer fire.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            QApplication::setActiveWindow(w);
            // Key clicks depend on the focus, so the action waits until the window is active. If
            // that fails, the next poll tries again.
            if (QTest::qWaitForWindowActive(w)) {
                // The stored function holds its own pointer; the copy that
                // runs here keeps it alive to the end.
                *poll = nullptr;
                act(w);
                return;
            }
        }
        // No visible modal window yet, so look again in 10 ms.
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// What a message box looked like while it was open. The tests copy it because the box is gone by
// the time the blocking call returns and the checks run.
struct Seen {
    QString caption;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString text;
};

Seen look(QWidget* w)
{
    auto* box = qobject_cast<QMessageBox*>(w);
    Seen s;
    // For a window that is not a message box the defaults are returned, and the caller's
    // comparisons then fail on the empty caption.
    if (!box)
        return s;
    s.caption = box->windowTitle();
    s.icon = box->icon();
    s.text = box->text();
    // QMessageBox has its text in an inner label that is found by Qt's object name. If the label
    // is not found, format stays AutoText.
    if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        s.format = label->textFormat();
    for (QAbstractButton* b : box->buttons())
        s.buttons << b->text();
    // The order of the buttons depends on the platform style, so they are sorted to compare alike
    // everywhere.
    s.buttons.sort();
    return s;
}

enum class Close { Enter, Escape, TitleBar };

void closeBy(QWidget* w, Close how)
{
    switch (how) {
    case Close::Enter: QTest::keyClick(w, Qt::Key_Return); break;
    case Close::Escape: QTest::keyClick(w, Qt::Key_Escape); break;
    // Closing the widget sends the same close event as the title bar button, which the boxes may
    // answer differently from Esc.
    case Close::TitleBar: w->close(); break;
    }
}

}  // namespace

// The lambdas given to whenModal only record and close, and the checks follow after the blocking
// call. A failed QCOMPARE inside a lambda would return from the lambda alone and the test would
// run on.
class TestBoxes : public QObject {
    Q_OBJECT

private slots:
    void question_data();
    void question();
    void errorKind();
    void plainMessage_data();
    void plainMessage();
    void appErrorBox();
    void aboutWindow();
    void aboutWindowResizes();
    void aboutButtonOpensItModally();
    void fileDialogsTakeNewNames();
};

void TestBoxes::question_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("result");
    QTest::addRow("Enter answers Yes") << int(Close::Enter) << dialogs::mrYes;
    QTest::addRow("Esc answers No") << int(Close::Escape) << dialogs::mrNo;
    // The box has no Cancel button, yet closing it by the title bar gives mrCancel, so callers can
    // tell it from the No that Esc gives.
    QTest::addRow("title bar gives cancel") << int(Close::TitleBar) << dialogs::mrCancel;
}

void TestBoxes::question()
{
    QFETCH(int, how);
    QFETCH(int, result);
    Seen seen;
    // Capturing locals by reference works because messageDlg does not return until the box has
    // been closed, while this frame still exists.
    whenModal([&](QWidget* w) {
        seen = look(w);
        closeBy(w, Close(how));
    });
    const int answer = dialogs::messageDlg("a\rb", dialogs::Kind::Information, dialogs::mbYes | dialogs::mbNo);
    QCOMPARE(answer, result);
    QCOMPARE(seen.caption, QStringLiteral("Information"));
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.buttons, (QStringList{"&No", "&Yes"}));
    // The carriage return in the message has become the line feed that Qt breaks lines at.
    QCOMPARE(seen.text, QStringLiteral("a\nb"));
}

void TestBoxes::errorKind()
{
    Seen seen;
    whenModal([&](QWidget* w) {
        seen = look(w);
        closeBy(w, Close::Enter);
    });
    QCOMPARE(dialogs::messageDlg("x", dialogs::Kind::Error, dialogs::mbOK), dialogs::mrOk);
    QCOMPARE(seen.caption, QStringLiteral("Error"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QStringList{"OK"});
}

void TestBoxes::plainMessage_data()
{
    QTest::addColumn<int>("how");
    // With a single OK button all three ways must close the box. Were one ignored, showMessage
    // would not return.
    QTest::addRow("Enter") << int(Close::Enter);
    QTest::addRow("Esc") << int(Close::Escape);
    QTest::addRow("title bar") << int(Close::TitleBar);
}

void TestBoxes::plainMessage()
{
    QFETCH(int, how);
    Seen seen;
    whenModal([&](QWidget* w) {
        seen = look(w);
        closeBy(w, Close(how));
    });
    dialogs::showMessage("Не создано поле");
    // Plain messages carry the program's name as caption, unlike messageDlg, whose caption names
    // the kind of message.
    QCOMPARE(seen.caption, QString::fromUtf8("Кличкоплёт"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QStringList{"OK"});
    QCOMPARE(seen.text, QString::fromUtf8("Не создано поле"));
}

void TestBoxes::appErrorBox()
{
    Seen seen;
    whenModal([&](QWidget* w) {
        seen = look(w);
        closeBy(w, Close::Enter);
    });
    dialogs::showAppError("File not found");
    QCOMPARE(seen.caption, QString::fromUtf8("Кличкоплёт"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QStringList{"OK"});
    // The full stop is added by showAppError; the text passed in has none.
    QCOMPARE(seen.text, QStringLiteral("File not found."));

    // A path that looks like markup is shown as it is.
    whenModal([&](QWidget* w) {
        seen = look(w);
        closeBy(w, Close::Enter);
    });
    // whenModal serves one window only, so it was armed again for this second box.
    dialogs::showAppError("Cannot create file /tmp/<b>bold</b>/nicks.txt");
    QCOMPARE(seen.text, QStringLiteral("Cannot create file /tmp/<b>bold</b>/nicks.txt."));
    // With AutoText Qt could take the b tags for rich text and hide them, and the user would read
    // a wrong path.
    QCOMPARE(seen.format, Qt::PlainText);
}

void TestBoxes::aboutWindow()
{
    TAboutBox about;
    QCOMPARE(about.windowTitle(), QString::fromUtf8("О программе"));
    QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(about.Memo->toPlainText().startsWith(QString::fromUtf8("Программа генерирует ники.\n")));
    // Five line breaks, so six lines of text.
    QCOMPARE(about.Memo->toPlainText().count(QLatin1Char('\n')), 5);
    QVERIFY(about.Memo->isReadOnly());

    // First showing: focus on the memo; Tab goes to OK and back; Esc and
    // Enter leave the window open; a click on OK closes it.
    QString firstFocus;
    QStringList tabbed;
    bool openAfterKeys = false;
    whenModal([&](QWidget* w) {
        firstFocus = w->focusWidget() ? w->focusWidget()->objectName() : QString();
        for (int i = 0; i < 2; ++i) {
            // The focus moves with each Tab, so the receiver is looked up anew each time. Two
            // steps go round the whole chain, from the memo to OK and back.
            QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
            tabbed << (w->focusWidget() ? w->focusWidget()->objectName() : QString());
        }
        QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
        // The second Tab brought the focus back to the memo, so Esc and Enter both go there and
        // not to the button.
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        openAfterKeys = w->isVisible();
        QTest::mouseClick(about.OKBtn, Qt::LeftButton);
    });
    // The result is 2 for the click here, and also for Enter on OK and for the title bar below.
    QCOMPARE(about.ShowModal(), 2);
    QCOMPARE(firstFocus, QStringLiteral("Memo"));
    QCOMPARE(tabbed, (QStringList{"OKBtn", "Memo"}));
    QVERIFY(openAfterKeys);
    QVERIFY(!about.isVisible());

    // Next showing: focus stays on OK, so Enter closes at once.
    QString secondFocus;
    // This is the same object shown again, so it still has the focus where the click on OK left
    // it.
    whenModal([&](QWidget* w) {
        secondFocus = w->focusWidget() ? w->focusWidget()->objectName() : QString();
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(about.ShowModal(), 2);
    QCOMPARE(secondFocus, QStringLiteral("OKBtn"));

    // The title bar's close button closes it the same way.
    whenModal([&](QWidget* w) { w->close(); });
    QCOMPARE(about.ShowModal(), 2);
    QVERIFY(!about.isVisible());
}

void TestBoxes::aboutWindowResizes()
{
    TAboutBox about;
    about.show();
    const QPoint okPlace = about.OKBtn->pos();
    about.resize(300, 200);
    // Lets the pending resize and layout events run before the sizes are read.
    QApplication::processEvents();
    QCOMPARE(about.Memo->width(), 300);
    QCOMPARE(about.Memo->height(), 89);
    // The memo takes the full width of 300, but the button stays where it was.
    QCOMPARE(about.OKBtn->pos(), okPlace);
    about.resize(90, 60);  // smaller than its controls: it scrolls
    QApplication::processEvents();
    // The button's parent must stay large enough to hold it although the window is only 90 by 60.
    // Otherwise the button would be cut off with no way to scroll to it.
    QVERIFY(about.OKBtn->parentWidget()->width() >= about.OKBtn->geometry().right());
    QVERIFY(about.OKBtn->parentWidget()->height() >= about.OKBtn->geometry().bottom());
}

void TestBoxes::aboutButtonOpensItModally()
{
    TGenForm form;
    TAboutBox about(&form);
    form.setAboutBox(&about);
    form.show();
    bool modal = false;
    whenModal([&](QWidget* w) {
        // Checks that the active modal window is this very object, the one handed to setAboutBox,
        // and not a second About window.
        modal = w == &about && about.isModal();
        about.OKBtnClick(about.OKBtn);
    });
    form.AboutBtn->click();
    QVERIFY(modal);
    QVERIFY(form.isVisible());
}

// The real dialogs: a typed name of a file that does not exist is taken, the
// save dialog offers the last name and appends its extension.
void TestBoxes::fileDialogsTakeNewNames()
{
    QTemporaryDir dir;
    // Arms the answer for the next file dialog. The name is copied because the lambda runs later,
    // and shown must point to a variable that is still alive then.
    auto type = [](QString name, QString* shown) {
        whenModal([name, shown](QWidget* w) {
            // This is the object name of the line edit in Qt's own file dialog. A dialog without
            // it is closed, so that the call waiting for it can return.
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!edit) {
                w->close();
                return;
            }
            *shown = edit->text();
            edit->setText(name);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    };
    QString shown;
    type(dir.filePath("new rules"), &shown);
    QCOMPARE(dialogs::openFileName(nullptr, QString()), std::optional<QString>(dir.filePath("new rules")));
    type(dir.filePath("nicks"), &shown);
    const std::optional<dialogs::SaveChoice> saved =
        dialogs::saveFileName(nullptr, dir.filePath("last.txt"), dialogs::SaveType::NickFile);
    QVERIFY(saved);
    QCOMPARE(saved->path, dir.filePath("nicks.txt"));
    QCOMPARE(saved->type, dialogs::SaveType::NickFile);
    // The save dialog starts with the name alone, without its folder. It is read before the new
    // name replaces it.
    QCOMPARE(shown, QStringLiteral("last.txt"));
    // The dialog only returns a choice: the chosen file is not created.
    QVERIFY(!QFile::exists(dir.filePath("nicks.txt")));
}

UI_TEST_MAIN(TestBoxes)
#include "tst_boxes.moc"
