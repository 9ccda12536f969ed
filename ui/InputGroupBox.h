#pragma once

#include <QGroupBox>
#include <QHash>
#include <QPointer>

// A group box that can refuse all input without greying its controls: while
// input is off, nothing inside reacts to the mouse or the keyboard or takes
// the focus, yet every control keeps its own enabled state, check marks and
// look. Switching input on again restores everything as it was.
class TInputGroupBox : public QGroupBox {
public:
    explicit TInputGroupBox(QWidget* parent = nullptr) : QGroupBox(parent) {}

    bool inputEnabled() const { return inputEnabled_; }
    void setInputEnabled(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inputEnabled_ = true;
    QHash<QWidget*, Qt::FocusPolicy> savedPolicies_;
};
