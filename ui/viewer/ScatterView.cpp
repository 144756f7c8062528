/*
 * Draws a scatter plot of paired x and y samples, either in one colour, by lap, or on a
 * blue-to-red ramp, and reports the point under the mouse and the point clicked. setPoints derives
 * both axes and the colour range and marks the cached image stale. paintEvent re-renders only when
 * stale or resized and draws the hover ring on top. pointPosition maps a sample to widget
 * coordinates for rendering, picking and the ring alike, returning (-1, -1) for a sample lacking x
 * or y.
 */
#include "ui/viewer/ScatterView.h"

#include "core/base/TextFormat.h"
#include "core/logs/LogMarkers.h"
#include "core/logs/TimeInBands.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

constexpr double Margin = 8;
constexpr double LeftAxis = 64, BottomAxis = 44;
constexpr double PickRadius = 6;

bool hasValue(double v) { return std::isfinite(v); }

// Round ticks covering the values: the same round widths as the automatic bands.
template <typename Axis> Axis axisFor(const std::vector<double>& values)
{
    Axis a;
    const std::vector<double> edges =
        TimeInBands::automaticEdges(values, TimeInBands::wholeLog(qsizetype(values.size())), 6);
    // When fewer than two edges come back, the axis keeps its default range and has no ticks.
    if (edges.size() >= 2) {
        a.low = edges.front();
        a.high = edges.back();
        a.ticks = edges;
    }
    return a;
}

// Values within 1e-12 of zero print as 0, so a tick such as -1e-17 from rounding reads 0.
ByteText tickText(double v) { return plainNumber(std::abs(v) < 1e-12 ? 0 : v); }

} // namespace

ScatterView::ScatterView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScatterView"));
    setMouseTracking(true);
    setMinimumSize(320, 240);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor ScatterView::lapColour(double lap)
{
    static const QRgb palette[] = {0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd, 0x8c564b, 0xe377c2, 0x17becf};
    if (!hasValue(lap))
        return QColor(0xa0a0a0);
    // The lap is rounded, made positive and wrapped over the eight colours: lap 9 gives index 1,
    // lap 3.4 index 3.
    const auto index = qint64(std::llround(std::fabs(lap))) % qint64(std::size(palette));
    return QColor(palette[index]);
}

QColor ScatterView::rampColour(double share)
{
    if (!hasValue(share))
        return QColor(0xa0a0a0);
    // Blue (low) through green to red (high).
    return QColor::fromHsvF(float((1 - std::clamp(share, 0.0, 1.0)) * 240.0 / 360.0), 0.9f, 0.85f);
}

void ScatterView::setPoints(Points points)
{
    m_points = std::move(points);
    m_x = axisFor<Axis>(m_points.x);
    m_y = axisFor<Axis>(m_points.y);
    m_colourLow = 0;
    m_colourHigh = 1;
    // The colour range covers finite values only and stays 0..1 when there are none.
    bool first = true;
    for (double c : m_points.colour) {
        if (!hasValue(c))
            continue;
        m_colourLow = first ? c : std::min(m_colourLow, c);
        m_colourHigh = first ? c : std::max(m_colourHigh, c);
        first = false;
    }
    // The hover is dropped since its index refers to the old points.
    m_hovered = -1;
    m_stale = true;
    update();
}

QRectF ScatterView::plotArea() const
{
    // Leaves 64 px for the left axis, 44 px for the bottom axis and 8 px margins, never less than
    // 1 px each way.
    return QRectF(LeftAxis, Margin, std::max(1.0, width() - LeftAxis - Margin),
                  std::max(1.0, height() - Margin - BottomAxis));
}

QPointF ScatterView::pointPosition(qsizetype point) const
{
    if (point < 0 || size_t(point) >= m_points.x.size())
        return {-1, -1};
    const QRectF area = plotArea();
    const double x = m_points.x[size_t(point)], y = m_points.y[size_t(point)];
    if (!hasValue(x) || !hasValue(y))
        return {-1, -1};
    // A degenerate axis places every point at its middle.
    const double fx = m_x.high > m_x.low ? (x - m_x.low) / (m_x.high - m_x.low) : 0.5;
    const double fy = m_y.high > m_y.low ? (y - m_y.low) / (m_y.high - m_y.low) : 0.5;
    return {area.left() + fx * area.width(), area.bottom() - fy * area.height()};
}

qsizetype ScatterView::pointAt(QPointF position) const
{
    qsizetype best = -1;
    // Only points within the 6 px pick radius count, compared as squared distances.
    double bestDistance = PickRadius * PickRadius;
    for (size_t i = 0; i < m_points.x.size(); ++i) {
        const QPointF p = pointPosition(qsizetype(i));
        if (p.x() < 0)
            continue;
        const double dx = p.x() - position.x(), dy = p.y() - position.y();
        const double d = dx * dx + dy * dy;
        // The later sample wins a tie, as it is drawn on top.
        if (d <= bestDistance) {
            bestDistance = d;
            best = qsizetype(i);
        }
    }
    return best;
}

void ScatterView::render()
{
    const qreal ratio = devicePixelRatioF();
    // The image is held at device pixels so the dots can be written pixel by pixel; RGB32 lets a
    // QRgb be stored straight into each scan line.
    m_image = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(Qt::white);
    QPainter p(&m_image);
    const QRectF area = plotArea();

    // Grid, ticks and the axis names.
    p.setPen(QColor(0xe0e0e0));
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
    p.setFont(small);
    const auto fx = [&](double v) {
        return area.left() + (m_x.high > m_x.low ? (v - m_x.low) / (m_x.high - m_x.low) : 0.5) * area.width();
    };
    const auto fy = [&](double v) {
        return area.bottom() - (m_y.high > m_y.low ? (v - m_y.low) / (m_y.high - m_y.low) : 0.5) * area.height();
    };
    for (double t : m_x.ticks) {
        p.setPen(QColor(0xe4e4e4));
        p.drawLine(QPointF(fx(t), area.top()), QPointF(fx(t), area.bottom()));
        p.setPen(Qt::black);
        p.drawText(QRectF(fx(t) - 40, area.bottom() + 2, 80, 16), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromLatin1(tickText(t)));
    }
    for (double t : m_y.ticks) {
        p.setPen(QColor(0xe4e4e4));
        p.drawLine(QPointF(area.left(), fy(t)), QPointF(area.right(), fy(t)));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, fy(t) - 8, LeftAxis - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromLatin1(tickText(t)));
    }
    p.setPen(Qt::black);
    p.drawRect(area);
    p.drawText(QRectF(area.left(), height() - 20, area.width(), 18), Qt::AlignCenter, m_points.xName);
    p.save();
    p.translate(12, area.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-area.height() / 2, -10, area.height(), 18), Qt::AlignCenter, m_points.yName);
    p.restore();
    // The painter ends before scanLine writes begin, so the two never draw on the image at once.
    p.end();

    // The dots: 3 x 3 device pixels each, written straight into the image.
    const int w = m_image.width(), h = m_image.height();
    // span falls back to 1 when all colour values are equal, putting every point at ramp index 0.
    const double span = m_colourHigh > m_colourLow ? m_colourHigh - m_colourLow : 1;
    const QRgb plain = qRgb(0x1f, 0x5f, 0xbf);
    const int rampSteps = 64;
    std::vector<QRgb> ramp(rampSteps + 1);
    for (int i = 0; i <= rampSteps; ++i)
        ramp[size_t(i)] = rampColour(double(i) / rampSteps).rgb();
    const QRgb grey = qRgb(0xa0, 0xa0, 0xa0);
    for (size_t i = 0; i < m_points.x.size(); ++i) {
        // Logical positions are scaled by the pixel ratio to address device pixels.
        const QPointF at = pointPosition(qsizetype(i)) * ratio;
        if (at.x() < 0)
            continue;
        QRgb colour = plain;
        if (m_points.colouring != Colouring::None && i < m_points.colour.size()) {
            const double c = m_points.colour[i];
            if (!hasValue(c))
                colour = grey;
            else if (m_points.colouring == Colouring::Lap)
                colour = lapColour(c).rgb();
            else
                colour = ramp[size_t(std::lround((c - m_colourLow) / span * rampSteps))];
        }
        const int cx = int(at.x()), cy = int(at.y());
        // Each dot covers 3 by 3 pixels, clipped at the image edges.
        for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, h - 1); ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
            for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, w - 1); ++x)
                line[x] = colour;
        }
    }
    m_stale = false;
}

void ScatterView::paintEvent(QPaintEvent*)
{
    // Re-renders on new points or when the size or pixel ratio no longer matches the image.
    if (m_stale || m_image.size() != (QSizeF(size()) * devicePixelRatioF()).toSize())
        render();
    QPainter p(this);
    p.drawImage(0, 0, m_image);
    if (m_hovered >= 0) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::NoBrush);
        // The ring has a 5 px radius around the hovered point, drawn over the cached image.
        p.drawEllipse(pointPosition(m_hovered), 5, 5);
    }
}

void ScatterView::resizeEvent(QResizeEvent* event)
{
    m_stale = true;
    QWidget::resizeEvent(event);
}

void ScatterView::setHovered(qsizetype point)
{
    // hovered is emitted only when the hovered point changes, not on every mouse move.
    if (point == m_hovered)
        return;
    m_hovered = point;
    update();
    emit hovered(point);
}

void ScatterView::mouseMoveEvent(QMouseEvent* event) { setHovered(pointAt(event->position())); }

void ScatterView::mousePressEvent(QMouseEvent* event)
{
    const qsizetype point = pointAt(event->position());
    // Only a left click that lands on a point emits clicked.
    if (event->button() == Qt::LeftButton && point >= 0)
        emit clicked(point);
}

// Leaving the widget clears the hover and emits hovered(-1).
void ScatterView::leaveEvent(QEvent*) { setHovered(-1); }
