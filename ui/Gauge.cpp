#include "Gauge.h"

#include <QPainter>

TGauge::TGauge(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGauge::setMaxValue(std::int64_t max)
{
    if (model_.setMax(max))
        repaint();
}

void TGauge::setProgress(std::int64_t progress)
{
    if (model_.setProgress(progress))
        repaint();
}

QString TGauge::text() const
{
    return QStringLiteral("%1%").arg(model_.percent());
}

void TGauge::paintEvent(QPaintEvent*)
{
    ++repaints_;
    QPainter p(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    p.fillRect(inner, Qt::white);
    if (model_.max() > 0 && model_.progress() > 0) {
        const auto fill = static_cast<int>(model_.progress() * inner.width() / model_.max());
        p.fillRect(QRect(inner.left(), inner.top(), fill, inner.height()), QColor(0, 255, 0));
    }
    p.setPen(Qt::black);
    p.drawRect(frame);
    p.drawText(inner, Qt::AlignCenter, text());
}
