#pragma once

#include <QKeyEvent>
#include <QPushButton>

// A push button that clicks on Enter as well as on Space while it has the
// focus, in any window, and is never a window's default button.
class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent = nullptr) : QPushButton(parent) { setAutoDefault(false); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};
