// Writes pictures of the windows: the main window fresh, after a run, in
// piece mode, and the About window. Usage: ui_screenshots <folder>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QRadioButton>

#include <cstdio>

#include "generation/Random.h"
#include "ui/AboutUnit.h"
#include "ui/Appearance.h"
#include "ui/PushButton.h"
#include "ui/SpinEdit.h"
#include "ui/Unit1.h"

namespace {

bool save(QWidget& w, const QDir& dir, const char* name)
{
    // Lets pending layout and paint events run first, so the picture shows the window as it stands
    // after the last click.
    QApplication::processEvents();
    const QString path = dir.filePath(QString::fromLatin1(name));
    // The ending of the file name chooses the picture format.
    if (!w.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    appearance::setup(app);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    // Makes missing parent folders too, and is content with a folder that is already there.
    QDir().mkpath(dir.path());

    TGenForm form;
    TAboutBox about(&form);
    form.setAboutBox(&about);
    // A fixed seed, so the pictured run does not change with the time of day.
    gen::FixedClock clock(12345678);
    form.setClock(clock);
    form.show();
    bool ok = save(form, dir, "main-fresh.png");

    form.CountSimSpin->setValue(8);
    form.CreatePlaceBtn->click();
    // The indexes start at 0: these are rows 1, 2 and 5, the Latin consonants, Latin vowels and
    // digits.
    form.CheckChecksBtns[0]->click();
    form.CheckChecksBtns[1]->click();
    form.CheckChecksBtns[4]->click();
    form.CountZarvoBox->setCurrentIndex(3);
    form.GenBtn->click();
    // save stands before ok, so an earlier failure does not keep the later pictures from being
    // written.
    ok = save(form, dir, "main-run.png") && ok;

    form.KusBtn->click();
    ok = save(form, dir, "main-pieces.png") && ok;

    about.show();
    ok = save(about, dir, "about.png") && ok;
    return ok ? 0 : 1;
}
