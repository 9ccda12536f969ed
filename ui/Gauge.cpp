/*
 * Draws a percentage bar and reports it to assistive technology. Both setters hand their value to
 * model_, whose answer decides whether changed() runs; changed() repaints first and then sends the
 * accessibility event. The adapter made by gaugeFactory keeps no copy of the numbers but reads
 * them from the gauge when asked.
 */
#include "ui/Gauge.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

class GaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit GaugeAccessible(TGauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // With two base classes the value interface sits at its own address inside the object, so
        // the cast must come before the pointer turns into void*.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return gauge()->text();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return qlonglong(gauge()->progress()); }
    void setCurrentValue(const QVariant&) override {}  // only a run moves it
    QVariant maximumValue() const override { return qlonglong(gauge()->maxValue()); }
    QVariant minimumValue() const override { return qlonglong(0); }
    QVariant minimumStepSize() const override { return qlonglong(1); }

private:
    const TGauge* gauge() const { return static_cast<const TGauge*>(widget()); }
};

QAccessibleInterface* gaugeFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TGauge") && object && object->isWidgetType())
        return new GaugeAccessible(static_cast<TGauge*>(object));
    return nullptr;
}

}  // namespace

TGauge::TGauge(QWidget* parent) : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(gaugeFactory);
        return true;
    }();
    (void)installed;
    // Qt no longer clears the background, so paintEvent must cover every pixel itself: white
    // inside, the border around it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGauge::setMaxValue(std::int64_t max)
{
    if (model_.setMax(max))
        changed();
}

void TGauge::setProgress(std::int64_t progress)
{
    if (model_.setProgress(progress))
        changed();
}

void TGauge::changed()
{
    repaint();
    QAccessibleValueChangeEvent event(this, qlonglong(model_.progress()));
    QAccessible::updateAccessibility(&event);
}

QString TGauge::text() const { return QStringLiteral("%1%").arg(model_.percent()); }

void TGauge::paintEvent(QPaintEvent*)
{
    ++repaints_;
    QPainter p(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    p.fillRect(inner, Qt::white);
    if (model_.max() > 0 && model_.progress() > 0) {
        // Multiplying before dividing keeps the fraction: 3 of 8 over 200 pixels gives 600 / 8 =
        // 75, where 3 / 8 first would give 0. The test above keeps a zero maximum out of the
        // division.
        const auto fill = static_cast<int>(model_.progress() * inner.width() / model_.max());
        p.fillRect(QRect(inner.left(), inner.top(), fill, inner.height()), QColor(0, 255, 0));
    }
    p.setPen(Qt::black);
    p.drawRect(frame);
    p.drawText(inner, Qt::AlignCenter, text());
}
