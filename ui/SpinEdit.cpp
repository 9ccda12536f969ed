/*
 * Keeps the line edit's text as the only store of the value: value() parses and clamps it on each
 * call, and setValue() writes clamped text back. A text change goes to reportValue(), which tells
 * assistive technology only when the value differs from reported_. Typing is checked for
 * characters alone, so the range is applied on reading and when the focus leaves.
 */
#include "ui/SpinEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>

TSpinEdit::TSpinEdit(int minValue, int maxValue, int value, QWidget* parent)
    : QAbstractSpinBox(parent), min_(minValue), max_(maxValue)
{
    setValue(value);
    // Set before textChanged is connected, so the starting value is not announced as a change.
    reported_ = this->value();
    // The line edit refuses what validate() calls invalid, typed or pasted.
    connect(lineEdit(), &QLineEdit::inputRejected, this, &TSpinEdit::beep);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::reportValue);
}

void TSpinEdit::beep()
{
    ++beeps_;
    QApplication::beep();
}

void TSpinEdit::reportValue()
{
    // Different texts can mean one value: going from "5" to "05" sends nothing.
    const int v = value();
    if (v == reported_)
        return;
    reported_ = v;
    QAccessibleValueChangeEvent event(this, v);
    QAccessible::updateAccessibility(&event);
}

bool TSpinEdit::parse(int& out) const
{
    QString text = lineEdit()->text();
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 10);
    // toLongLong skips leading spaces, so a text that starts with one has to be refused here.
    if (!ok || text.isEmpty() || text.at(0).isSpace())
        return false;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

int TSpinEdit::value() const
{
    int v = 0;
    if (!parse(v))
        return min_;
    return std::clamp(v, min_, max_);
}

void TSpinEdit::setValue(int value) { lineEdit()->setText(QString::number(std::clamp(value, min_, max_))); }

void TSpinEdit::stepBy(int steps)
{
    // Steps start from the clamped value: with a maximum of 32, a typed "40" counts as 32 and one
    // step down gives 31.
    setValue(value() + steps);
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled e = StepNone;
    if (value() < max_)
        e |= StepUpEnabled;
    if (value() > min_)
        e |= StepDownEnabled;
    return e;
}

QValidator::State TSpinEdit::validate(QString& input, int&) const
{
    const QChar decimal = locale().decimalPoint().at(0);
    for (const QChar c : input)
        if (!c.isDigit() && c != QLatin1Char('+') && c != QLatin1Char('-') && c != decimal)
            return QValidator::Invalid;
    return QValidator::Acceptable;
}

void TSpinEdit::fixup(QString&) const
{
    // The text stays as typed; only the focus leaving corrects it.
}

void TSpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        beep();
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::bringIntoRange()
{
    int v = 0;
    if (parse(v) && v != std::clamp(v, min_, max_))
        setValue(v);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event)
{
    // This comes first because the base handler emits editingFinished, and its listeners then read
    // the corrected text.
    bringIntoRange();
    QAbstractSpinBox::focusOutEvent(event);
}
