#include <QApplication>
#include <QScreen>

#include "AboutUnit.h"
#include "Appearance.h"
#include "Unit1.h"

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

    // Centred on the screen, never with an edge off its top or left.
    if (const QScreen* screen = GenForm.screen()) {
        const QRect area = screen->availableGeometry();
        GenForm.move(std::max(area.left(), area.center().x() - GenForm.width() / 2),
                     std::max(area.top(), area.center().y() - GenForm.height() / 2));
    }
    GenForm.show();
    return QApplication::exec();
}
