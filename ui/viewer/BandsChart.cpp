/*
 * Paints a copied TimeInBands result as bars. Each bar is scaled against the largest share, with
 * its percentage above and its band's edges below. setBands stores the result and schedules a
 * repaint.
 */
#include "ui/viewer/BandsChart.h"

#include "core/base/TextFormat.h"
#include "core/logs/LogMarkers.h"

#include <QPainter>

BandsChart::BandsChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BandsChart"));
    setMinimumSize(320, 180);
}

void BandsChart::setBands(const TimeInBands::Result& result)
{
    m_result = result;
    update();
}

QString BandsChart::bandName(const TimeInBands::Band& band)
{
    // Open-ended bands show only their one edge, for example "< 0" or "> 8000". Closed bands read
    // "2000-4000".
    const auto edge = [](double v) { return QString::fromLatin1(plainNumber(v)); };
    if (band.below())
        return QStringLiteral("< %1").arg(edge(band.to));
    if (band.above())
        return QStringLiteral("> %1").arg(edge(band.from));
    return QStringLiteral("%1-%2").arg(edge(band.from), edge(band.to));
}

void BandsChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const auto& bands = m_result.bands;
    if (bands.empty()) {
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("No readings"));
        return;
    }
    // The margins leave 8 px at each side, 22 px on top for the percentages and 24 px below for
    // the band names.
    const QRectF area(8, 22, width() - 16, height() - 22 - 24);
    double top = 0;
    for (const TimeInBands::Band& b : bands)
        top = std::max(top, b.share);
    // The tallest bar fills the height. If every share is zero, dividing by 1 instead of 0 draws
    // flat bars.
    if (top <= 0)
        top = 1;
    const double slot = area.width() / double(bands.size());
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
    p.setFont(small);
    for (size_t i = 0; i < bands.size(); ++i) {
        const TimeInBands::Band& b = bands[i];
        const double h = b.share / top * area.height();
        // Each bar takes 76% of its slot, centred with 12% on each side. For example, 4 bands over
        // 304 px give 76 px slots and 57.76 px bars.
        const QRectF bar(area.left() + slot * double(i) + slot * 0.12, area.bottom() - h, slot * 0.76, h);
        // Open-ended bands are drawn grey and closed bands blue.
        p.fillRect(bar, b.below() || b.above() ? QColor(0x9a9a9a) : QColor(0x2f6fbf));
        p.setPen(Qt::black);
        p.drawText(QRectF(bar.left() - slot * 0.12, bar.top() - 18, slot, 16), Qt::AlignCenter,
                   QString::fromLatin1(formatNumber(b.share * 100, "0.0")) + QStringLiteral(" %"));
        p.drawText(QRectF(area.left() + slot * double(i), area.bottom() + 4, slot, 18), Qt::AlignCenter, bandName(b));
    }
    p.drawLine(area.bottomLeft(), area.bottomRight());
}
