/*
 * Gives the window tests a main window that is ready for use, helpers to read and write files, and
 * a main function. FormFixture hands the form its clock and About window, then shows it and waits
 * until it is active, because keyboard focus depends on that. Tests then work its controls as a
 * user would and read the results. UI_TEST_MAIN makes the application before the test object,
 * since Qt allows no widget without one.
 */
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include "generation/Random.h"
#include "ui/AboutUnit.h"
#include "ui/Appearance.h"
#include "ui/Dialogs.h"
#include "ui/NickListModel.h"
#include "ui/PushButton.h"
#include "ui/SpinEdit.h"
#include "ui/Unit1.h"

// A shown and active main window with a fixed seed, its About window, and
// every box and file dialog answered through the test hook.
struct FormFixture {
    // First of the members, so it is in place before the form is made and goes away after it.
    dialogs::TestHook hook;
    gen::FixedClock clock{4242};
    std::unique_ptr<TGenForm> form = std::make_unique<TGenForm>();
    // Made after the form and so destroyed before it, while the window it was given still exists.
    std::unique_ptr<TAboutBox> about = std::make_unique<TAboutBox>(form.get());

    FormFixture()
    {
        form->setClock(clock);
        form->setAboutBox(about.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("main window not active");
    }

    // The name of the control that has the focus (a spin box's, not its
    // text line's).
    static QString focusName()
    {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            return QStringLiteral("<none>");
        if (w->objectName().isEmpty() && w->parentWidget())
            return w->parentWidget()->objectName();
        return w->objectName();
    }

    void createField(int width)
    {
        // The width goes in first, as the click makes a field of the width that is set at that
        // moment.
        form->CountSimSpin->setValue(width);
        form->CreatePlaceBtn->click();
    }

    void selectCount(const char* text)
    {
        // The text must match an entry exactly. One that is not in the list gives -1, which leaves
        // the box with nothing selected.
        form->CountZarvoBox->setCurrentIndex(form->CountZarvoBox->findText(QString::fromLatin1(text)));
    }

    std::vector<std::string> items() { return form->nicks().nicks(); }
};

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // On failure the macro returns from this helper alone. The failure is recorded, but the
    // calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read>");
    return f.readAll();
}

inline std::string utf8(const char* text) { return std::string(text); }

// Sets up the look the program uses, before any window is made.
#define UI_TEST_MAIN(TestClass)                                                                                        \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        appearance::setup(app);                                                                                        \
        TestClass tc;                                                                                                  \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
