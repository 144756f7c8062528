#pragma once
// Time in bands as bars: one bar per band, its height the band's share of the time, labelled
// with the band's edges below and its seconds above.
#include "core/logs/TimeInBands.h"
#include <QWidget>

class BandsChart : public QWidget {
    Q_OBJECT
public:
    explicit BandsChart(QWidget* parent = nullptr);
    void setBands(const TimeInBands::Result& result);
    const TimeInBands::Result& bands() const { return m_result; }
    // The text under a band's bar ("2000-4000", "< 0", ">= 8000").
    static QString bandName(const TimeInBands::Band& band);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimeInBands::Result m_result;
};
