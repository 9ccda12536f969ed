/*
 * Blocks input by filtering the events of the descendant widgets present at the switch-off and
 * setting their focus policy to NoFocus, with the former policies kept in savedPolicies_ until
 * input returns. Paint events still pass, so the controls go on drawing themselves.
 */
#include "ui/InputGroupBox.h"

#include <QApplication>
#include <QEvent>

void TInputGroupBox::setInputEnabled(bool on)
{
    // A second switch-off would save NoFocus as the former policy and lose the real one.
    if (on == inputEnabled_)
        return;
    inputEnabled_ = on;
    const QList<QWidget*> children = findChildren<QWidget*>();
    if (!on) {
        const bool hadFocus = isAncestorOf(QApplication::focusWidget());
        for (QWidget* w : children) {
            savedPolicies_.insert(w, w->focusPolicy());
            w->setFocusPolicy(Qt::NoFocus);
            w->installEventFilter(this);
        }
        if (hadFocus)
            QApplication::focusWidget()->clearFocus();
    } else {
        for (QWidget* w : children) {
            w->removeEventFilter(this);
            // A child added while input was off has no entry and keeps the policy it came with.
            const auto it = savedPolicies_.constFind(w);
            if (it != savedPolicies_.constEnd())
                w->setFocusPolicy(it.value());
        }
        savedPolicies_.clear();
    }
}

bool TInputGroupBox::eventFilter(QObject* watched, QEvent* event)
{
    if (inputEnabled_)
        return QGroupBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove: return true;
    default: return QGroupBox::eventFilter(watched, event);
    }
}
