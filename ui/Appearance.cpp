#include "ui/Appearance.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>

#include <QStyle>
#include <QStyleFactory>
#include <algorithm>

// The icons are compiled into this static library; its resources are
// registered by hand, since nothing else would pull them into the program.
static void initResources() { Q_INIT_RESOURCE(klichkoplet); }

namespace appearance {

QFont formFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    return f;
}

QFont courierFont(int pixelSize)
{
    QFont f(QStringLiteral("Courier"));
    f.setPixelSize(pixelSize);
    return f;
}

void setup(QApplication& app)
{
    // Without these the fonts fall back to wider ones and captions get clipped.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier"), QStringLiteral("Liberation Mono"));

    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(style);
        QApplication::setPalette(style->standardPalette());
    }
    QApplication::setFont(formFont());

    initResources();
    QIcon icon(QStringLiteral(":/icons/klichkoplet-32.png"));
    icon.addFile(QStringLiteral(":/icons/klichkoplet.svg"));
    app.setWindowIcon(icon);
}

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = window.frameGeometry().size().expandedTo(window.size());
    window.move(std::max(area.left(), area.center().x() - outer.width() / 2),
                std::max(area.top(), area.center().y() - outer.height() / 2));
}

}  // namespace appearance
