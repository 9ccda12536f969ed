#pragma once

#include <QFont>

class QApplication;
class QWidget;

namespace appearance {

// The windows' font: "MS Sans Serif", 11 pixels high.
QFont formFont();
// "Courier" at the given pixel height, for the nick list and the numbers
// above the letter field.
QFont courierFont(int pixelSize);

// Makes the look independent of the desktop: the classic style with its
// 13-pixel check boxes, its palette, the fonts with metric-compatible
// stand-ins for the ones this system lacks, and the program's icon.
void setup(QApplication& app);

// Centres a window on its screen, never with its top or left edge off it.
void centreOnScreen(QWidget& window);

}  // namespace appearance
