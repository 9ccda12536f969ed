#include <QApplication>

#include "ui/AboutUnit.h"
#include "ui/Appearance.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[])
{
    // The program takes no command line; Qt's own options (-reverse,
    // -stylesheet, ...) would change the window, so Qt sees none either.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("klichkoplet"));
    appearance::setup(app);

    TGenForm GenForm;
    TAboutBox AboutBox(&GenForm);
    GenForm.setAboutBox(&AboutBox);

    appearance::centreOnScreen(GenForm);
    GenForm.show();
    return QApplication::exec();
}
