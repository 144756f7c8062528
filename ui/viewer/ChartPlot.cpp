/*
 * Replaces QCustomPlot's mouse handling with the strip chart's own. A press saves the position and
 * both axis ranges and picks the drag type from the button and place: cursor, pan or grip. Each
 * move then works against the saved ranges until release. Key and value axes are held apart from x
 * and y, and pixels are read along each axis's orientation, so the same code serves a rotated
 * chart. gripRect gives both the grips' drawing and their hit area; the wheel zoom is the only
 * part left to QCustomPlot.
 */
#include "ui/viewer/ChartPlot.h"

#include <algorithm>

namespace {

// The coordinate at a pixel of an axis as it was with the given range (a drag measures against
// the ranges at its start, not the moving ones).
double coordAt(const QCPAxis* axis, const QCPRange& range, double pixel)
{
    // Part is the pixel's fraction along the axis rect, measured from the bottom on a vertical
    // axis because pixel y grows downwards. For example, rect left 100, width 400, pixel 300 gives
    // 0.5, which is 10 in a 0..20 range. The max of 1 avoids dividing by zero before layout.
    const QRect rect = axis->axisRect()->rect();
    double part = axis->orientation() == Qt::Horizontal ? (pixel - rect.left()) / double(std::max(rect.width(), 1))
                                                        : (rect.bottom() - pixel) / double(std::max(rect.height(), 1));
    if (axis->rangeReversed())
        part = 1 - part;
    return range.lower + part * range.size();
}

constexpr double GripLength = 12;
constexpr double GripDepth = 8;

// Draws the four span grips over the axes.
class SpanGrips : public QCPLayerable {
public:
    SpanGrips(ChartPlot* plot, const QString& layer) : QCPLayerable(plot, layer), m_plot(plot) { }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override
    {
        // The grips are drawn without antialiasing.
        applyAntialiasingHint(painter, false, QCP::aeItems);
    }
    void draw(QCPPainter* painter) override
    {
        painter->setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
        painter->setBrush(QColor(0x90, 0x90, 0xA8));
        // Each draw reads the grips' present rects, so they follow every range change.
        for (auto grip :
             {ChartPlot::Grip::KeyLow, ChartPlot::Grip::KeyHigh, ChartPlot::Grip::ValueLow, ChartPlot::Grip::ValueHigh})
            painter->drawRect(m_plot->gripRect(grip).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    ChartPlot* m_plot;
};

} // namespace

ChartPlot::ChartPlot(QWidget* parent) : QCustomPlot(parent)
{
    // Only wheel zoom is enabled; dragging comes from the mouse events below.
    setInteractions(QCP::iRangeZoom);
    m_keyAxis = xAxis;
    m_valueAxis = yAxis;
    new SpanGrips(this, QStringLiteral("overlay"));
}

void ChartPlot::setKeyValueAxes(QCPAxis* keyAxis, QCPAxis* valueAxis)
{
    m_keyAxis = keyAxis;
    m_valueAxis = valueAxis;
    QCPAxisRect* rect = keyAxis->axisRect();
    // The wheel zooms only the key axis, along its orientation.
    rect->setRangeZoom(keyAxis->orientation());
    rect->setRangeZoomAxes(keyAxis, nullptr);
}

QRectF ChartPlot::gripRect(Grip grip) const
{
    if (grip == Grip::None || !m_keyAxis)
        return {};
    const bool keyGrip = grip == Grip::KeyLow || grip == Grip::KeyHigh;
    const QCPAxis* axis = keyGrip ? m_keyAxis : m_valueAxis;
    const bool low = grip == Grip::KeyLow || grip == Grip::ValueLow;
    // A grip sits at the pixel of its axis's lower or upper range end.
    const double at = axis->coordToPixel(low ? axis->range().lower : axis->range().upper);
    const QRect rect = axis->axisRect()->rect();
    // Across the axis line, clear of the tick labels.
    switch (axis->axisType()) {
    // The grip is centred across the axis line: with the rect's bottom at 400 it spans y from 397
    // to 405.
    case QCPAxis::atBottom: return {at - GripLength / 2, rect.bottom() + 1 - GripDepth / 2, GripLength, GripDepth};
    case QCPAxis::atTop: return {at - GripLength / 2, rect.top() - GripDepth / 2, GripLength, GripDepth};
    case QCPAxis::atLeft: return {rect.left() - GripDepth / 2, at - GripLength / 2, GripDepth, GripLength};
    case QCPAxis::atRight: return {rect.right() + 1 - GripDepth / 2, at - GripLength / 2, GripDepth, GripLength};
    }
    return {};
}

ChartPlot::Grip ChartPlot::gripAt(const QPointF& pos) const
{
    for (auto grip : {Grip::KeyLow, Grip::KeyHigh, Grip::ValueLow, Grip::ValueHigh})
        if (gripRect(grip).adjusted(-2, -2, 2, 2).contains(pos))
            return grip;
    return Grip::None;
}

double ChartPlot::keyPixel(const QPointF& pos) const
{
    return m_keyAxis->orientation() == Qt::Horizontal ? pos.x() : pos.y();
}

double ChartPlot::valuePixel(const QPointF& pos) const
{
    return m_valueAxis->orientation() == Qt::Horizontal ? pos.x() : pos.y();
}

void ChartPlot::placeCursor(const QPointF& pos)
{
    const QRect rect = m_keyAxis->axisRect()->rect();
    // The position is clamped into the axis rect, so dragging past the plot keeps the cursor at
    // its edge.
    const QPointF inside(std::clamp(pos.x(), double(rect.left()), double(rect.right())),
                         std::clamp(pos.y(), double(rect.top()), double(rect.bottom())));
    emit cursorPlaced(m_keyAxis->pixelToCoord(keyPixel(inside)), m_valueAxis->pixelToCoord(valuePixel(inside)));
}

void ChartPlot::mousePressEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    // pressed is emitted for every press, before the drag type is decided.
    emit pressed(int(event->button()), int(event->modifiers()), pos.x(), pos.y());
    m_start = pos;
    m_keyStart = m_keyAxis->range();
    m_valueStart = m_valueAxis->range();
    m_drag = Drag::None;
    if (event->button() == Qt::RightButton) {
        m_drag = Drag::Move;
    } else if (event->button() == Qt::LeftButton) {
        m_grip = gripAt(pos);
        if (m_grip != Grip::None) {
            m_drag = Drag::Grip;
        } else if (m_keyAxis->axisRect()->rect().contains(pos.toPoint())) {
            m_drag = Drag::Cursor;
            placeCursor(pos);
        }
    }
    event->accept();
}

void ChartPlot::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    switch (m_drag) {
    case Drag::None:
        setCursor(gripAt(pos) != Grip::None ? Qt::SizeAllCursor : Qt::ArrowCursor);
        emit hovered(pos);
        break;
    case Drag::Cursor: placeCursor(pos); break;
    case Drag::Move: {
        // The point under the mouse stays under it.
        const double dk =
            coordAt(m_keyAxis, m_keyStart, keyPixel(m_start)) - coordAt(m_keyAxis, m_keyStart, keyPixel(pos));
        const double dv = coordAt(m_valueAxis, m_valueStart, valuePixel(m_start)) -
                          coordAt(m_valueAxis, m_valueStart, valuePixel(pos));
        m_keyAxis->setRange(m_keyStart.lower + dk, m_keyStart.upper + dk);
        m_valueAxis->setRange(m_valueStart.lower + dv, m_valueStart.upper + dv);
        emit rangesDragged();
        break;
    }
    case Drag::Grip: {
        // The grabbed end of the range goes to the coordinate under the mouse.
        const bool keyGrip = m_grip == Grip::KeyLow || m_grip == Grip::KeyHigh;
        QCPAxis* axis = keyGrip ? m_keyAxis : m_valueAxis;
        const QCPRange start = keyGrip ? m_keyStart : m_valueStart;
        const double at = coordAt(axis, start, keyGrip ? keyPixel(pos) : valuePixel(pos));
        // The range keeps at least a thousandth of its starting size, so a grip cannot cross the
        // other end. With 0..20, dragging the low grip to 25 gives a lower end of 19.98.
        const double least = start.size() / 1000;
        if (m_grip == Grip::KeyLow || m_grip == Grip::ValueLow)
            axis->setRange(std::min(at, start.upper - least), start.upper);
        else
            axis->setRange(start.lower, std::max(at, start.lower + least));
        emit rangesDragged();
        break;
    }
    }
    event->accept();
}

void ChartPlot::mouseReleaseEvent(QMouseEvent* event)
{
    // Release ends any drag, so the next move only hovers.
    m_drag = Drag::None;
    m_grip = Grip::None;
    event->accept();
}

void ChartPlot::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is two presses to the chart; QCustomPlot's own handling (selection) is not used.
    mousePressEvent(event);
}
