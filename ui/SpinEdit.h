#pragma once

#include <QAbstractSpinBox>

// An integer box with up and down arrows whose text is free while it is
// being typed: typing takes digits, signs and the decimal separator, so
// "40" can be typed into a box limited to 32. The text is brought into the
// range when the focus leaves; a text that is no whole number reads as the
// minimum and stays as typed. Every refused character beeps, Enter too.
// Assistive technology reads the value and the range from the properties.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int minimum READ minValue)
    Q_PROPERTY(int maximum READ maxValue)
    Q_PROPERTY(int stepSize READ stepSize)

public:
    TSpinEdit(int minValue, int maxValue, int value, QWidget* parent = nullptr);

    int minValue() const { return min_; }
    int maxValue() const { return max_; }
    int stepSize() const { return 1; }
    // The text read as a whole number and kept within the range; the minimum
    // when the text is no whole number.
    int value() const;
    void setValue(int value);
    // What the focus leaving does: a whole number outside the range becomes
    // the nearest end of it; any other text stays.
    void bringIntoRange();
    int beeps() const { return beeps_; }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool parse(int& out) const;
    void beep();
    void reportValue();

    int min_;
    int max_;
    int beeps_ = 0;
    int reported_;
};
