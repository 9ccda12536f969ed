#pragma once

#include <QWidget>

#include <cstdint>

#include "generation/GaugeModel.h"

// A horizontal progress bar: lime fill on white, a single border, and the
// whole percentage done centred on it. It repaints at once, without waiting
// for the event loop, whenever its maximum or the percentage shown changes,
// so that a run that keeps the event loop busy still shows its progress.
// Assistive technology sees a progress bar and hears it move at the same
// steps as it repaints.
class TGauge : public QWidget {
    Q_OBJECT

public:
    explicit TGauge(QWidget* parent = nullptr);

    void setMaxValue(std::int64_t max);
    void setProgress(std::int64_t progress);
    std::int64_t maxValue() const { return model_.max(); }
    std::int64_t progress() const { return model_.progress(); }
    int percent() const { return model_.percent(); }
    QString text() const;
    int repaints() const { return repaints_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();

    gen::GaugeModel model_;
    int repaints_ = 0;
};
