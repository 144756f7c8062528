/*
 * Keeps the marks and texts placed on the chart with the QCustomPlot items made for them on the
 * "marks" layer, plus a separate zero line and its caption. Each add appends one entry to m_marks
 * and one to m_texts (the text item, or null for a mark), so one index means the same entry in
 * both. m_items holds every item made, so that clear can remove them and setAxes can re-point
 * them. placeLabels works in pixels, so it must run after each layout; labelsNear serves the hover
 * tooltip from the stored texts.
 */
#include "ui/viewer/ChartMarks.h"

#include <algorithm>

#include "core/chart/LabelLayout.h"

#include <qcustomplot.h>

namespace {
constexpr int LabelRows = 3; // staggered places tried for a label before it is left out
constexpr double LabelGap = 3; // free pixels around a label
// The most key-axis pixels between the mouse and a mark for labelsNear to count it.
constexpr double NearPixels = 6;
const QColor ZeroColour(0x00, 0x00, 0xC0);
} // namespace

ChartMarks::ChartMarks(QCustomPlot* plot) : m_plot(plot) { }

void ChartMarks::clear()
{
    m_marks.clear();
    m_texts.clear();
    for (QCPAbstractItem* item : std::as_const(m_items))
        m_plot->removeItem(item);
    m_items.clear();
    // Clearing also drops the zero line and its caption, because setZeroLine with no value removes
    // both items.
    setZeroLine(std::nullopt);
}

void ChartMarks::setAxes(QCPAxis* keyAxis, QCPAxis* valueAxis)
{
    m_keyAxis = keyAxis;
    m_valueAxis = valueAxis;
    for (QCPAbstractItem* item : std::as_const(m_items))
        for (QCPItemPosition* position : item->positions())
            position->setAxes(keyAxis, valueAxis);
    // The zero items are not in m_items, so they are re-pointed here separately, and only
    // positions whose type is plot coordinates get the axes.
    for (QCPAbstractItem* item : {static_cast<QCPAbstractItem*>(m_zeroItem), static_cast<QCPAbstractItem*>(m_zeroText)})
        if (item)
            for (QCPItemPosition* position : item->positions())
                if (position->type() == QCPItemPosition::ptPlotCoords)
                    position->setAxes(keyAxis, valueAxis);
}

void ChartMarks::addMark(double x, double y, const QColor& colour, int style)
{
    m_marks.append({x, y, colour, style, QString(), false, true});
    // Null keeps m_texts parallel to m_marks for a mark that has no text item.
    m_texts.append(nullptr);
    // Items are made on the "marks" layer, and the current layer is set back to "main" afterwards
    // so that items added later elsewhere do not land on "marks".
    m_plot->setCurrentLayer(QStringLiteral("marks"));
    auto* tracer = new QCPItemTracer(m_plot);
    tracer->setClipToAxisRect(true);
    tracer->position->setAxes(m_keyAxis, m_valueAxis);
    tracer->position->setCoords(x, y);
    tracer->setPen(QPen(colour, 1));
    tracer->setBrush(colour);
    tracer->setSize(style == 2 ? 9 : 7);
    tracer->setStyle(style == 4   ? QCPItemTracer::tsSquare
                     : style == 2 ? QCPItemTracer::tsPlus
                                  : QCPItemTracer::tsCircle);
    m_items.append(tracer);
    // Style 4 also gets a dotted line through (x, 0) and (x, 1). Two points with the same key give
    // a line that runs along the value axis across the whole plot.
    if (style == 4) {
        auto* line = new QCPItemStraightLine(m_plot);
        line->setClipToAxisRect(true);
        line->setPen(QPen(colour, 1, Qt::DotLine));
        for (QCPItemPosition* position : line->positions())
            position->setAxes(m_keyAxis, m_valueAxis);
        line->point1->setCoords(x, 0);
        line->point2->setCoords(x, 1);
        m_items.append(line);
    }
    m_plot->setCurrentLayer(QStringLiteral("main"));
}

void ChartMarks::addText(double x, double y, const QColor& colour, int style, const QString& text, bool label)
{
    m_marks.append({x, y, colour, style, text, label, true});
    m_plot->setCurrentLayer(QStringLiteral("marks"));
    auto* item = new QCPItemText(m_plot);
    item->setClipToAxisRect(true);
    item->position->setAxes(m_keyAxis, m_valueAxis);
    item->position->setCoords(x, y);
    item->setText(text);
    item->setColor(colour);
    QFont font = m_plot->font();
    // Style 3 texts are bold, at 1.6 times the chart font's point size.
    if (style == 3) {
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.6);
    }
    item->setFont(font);
    // The text is centred on its point, which placeLabels relies on when it builds each label's
    // box around that point.
    item->setPositionAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_items.append(item);
    m_texts.append(item);
    m_plot->setCurrentLayer(QStringLiteral("main"));
}

void ChartMarks::setZeroLine(std::optional<double> x)
{
    m_zero = x;
    if (!x) {
        for (QCPAbstractItem* item :
             {static_cast<QCPAbstractItem*>(m_zeroItem), static_cast<QCPAbstractItem*>(m_zeroText)})
            if (item)
                m_plot->removeItem(item);
        m_zeroItem = nullptr;
        m_zeroText = nullptr;
        return;
    }
    // The line and caption are made once; later calls only move them to the new x.
    if (!m_zeroItem) {
        m_plot->setCurrentLayer(QStringLiteral("marks"));
        m_zeroItem = new QCPItemStraightLine(m_plot);
        m_zeroItem->setClipToAxisRect(true);
        m_zeroItem->setPen(QPen(ZeroColour, 1.5, Qt::DashDotLine));
        for (QCPItemPosition* position : m_zeroItem->positions())
            position->setAxes(m_keyAxis, m_valueAxis);
        m_zeroText = new QCPItemText(m_plot);
        m_zeroText->setClipToAxisRect(true);
        m_zeroText->setText(QStringLiteral("Zero"));
        m_zeroText->setColor(ZeroColour);
        m_zeroText->position->setTypeX(QCPItemPosition::ptPlotCoords);
        // The caption's first coordinate follows the sample position, and its second is a fraction
        // of the axis rect, so it stays at the same place across the plot whatever the value
        // range.
        m_zeroText->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        m_zeroText->position->setAxes(m_keyAxis, m_valueAxis);
        m_zeroText->position->setAxisRect(m_plot->axisRect());
        m_zeroText->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_zeroText->setPadding(QMargins(3, 1, 0, 0));
        m_plot->setCurrentLayer(QStringLiteral("main"));
    }
    m_zeroItem->point1->setCoords(*x, 0);
    m_zeroItem->point2->setCoords(*x, 1);
    m_zeroText->position->setCoords(*x, 0);
}

void ChartMarks::placeLabels()
{
    // Without both axes there are no pixels to place labels against.
    if (!m_keyAxis || !m_valueAxis)
        return;
    const bool keyAcross = m_keyAxis->orientation() == Qt::Horizontal;
    std::vector<QRectF> boxes;
    std::vector<int> which;
    double lineHeight = 0;
    // A label near the chart's edge moves inwards rather than being cut ("Start" at the left).
    const QRectF inside = m_plot->axisRect()->rect();
    for (int i = 0; i < m_marks.size(); ++i) {
        // Only texts added as labels are placed; marks and other texts keep their coordinates.
        if (!m_marks[i].label || !m_texts[i])
            continue;
        QCPItemText* item = m_texts[i];
        const QFontMetricsF metrics(item->font());
        // The box is the text's advance plus 2 pixels by the font height. The tallest label sets
        // lineHeight, which becomes the stagger step.
        const QSizeF size(metrics.horizontalAdvance(item->text()) + 2, metrics.height());
        lineHeight = std::max(lineHeight, size.height());
        const double k = m_keyAxis->coordToPixel(m_marks[i].x);
        const double v = m_valueAxis->coordToPixel(m_marks[i].y);
        // With the key axis vertical the key pixel is y and the value pixel is x, so the centre is
        // swapped.
        const QPointF centre = keyAcross ? QPointF(k, v) : QPointF(v, k);
        QRectF box(centre - QPointF(size.width() / 2, size.height() / 2), size);
        // Only a mark on the chart (and a chart laid out) has a label to keep inside.
        const bool onChart =
            keyAcross ? k >= inside.left() && k <= inside.right() : k >= inside.top() && k <= inside.bottom();
        // For example, with the plot from 50 to 850 pixels, a 60-pixel box centred at 40 starts at
        // 10 and moves to 50. The max keeps the clamp's upper bound from falling below its lower
        // one when the plot is narrower than the box.
        if (onChart && keyAcross)
            box.moveLeft(std::clamp(box.left(), inside.left(), std::max(inside.left(), inside.right() - box.width())));
        else if (onChart)
            box.moveTop(std::clamp(box.top(), inside.top(), std::max(inside.top(), inside.bottom() - box.height())));
        boxes.push_back(box);
        which.push_back(i);
    }
    if (boxes.empty())
        return;
    // Staggered rows go further into the band below zero (down the page; across it when rotated).
    const double away = m_valueAxis->rangeReversed() ? -1 : 1;
    // The step is one line height along the value axis, with its sign flipped when the range is
    // reversed. With a line height of 14 and a horizontal key axis the step is (0, 14), so row 2
    // sits 28 pixels lower.
    const QPointF step = keyAcross ? QPointF(0, lineHeight * away) : QPointF(-lineHeight * away, 0);
    // Rows stay within the plot up and down the value axis (a label at the window's side may run
    // past it: the window scrolls on).
    const QRectF plot(m_valueAxis->axisRect()->rect());
    // Far leaves the key direction unbounded, so LabelLayout limits rows only along the value
    // axis.
    constexpr double Far = 1e9;
    const QRectF within =
        keyAcross ? QRectF(-Far, plot.top(), 2 * Far, plot.height()) : QRectF(plot.left(), -Far, plot.width(), 2 * Far);
    const std::vector<int> rows = LabelLayout::place(boxes, LabelRows, step, LabelGap, within);
    for (size_t n = 0; n < which.size(); ++n) {
        Mark& mark = m_marks[which[n]];
        QCPItemText* item = m_texts[which[n]];
        mark.shown = rows[n] != LabelLayout::NotShown;
        // A label left out is hidden, but its Mark keeps the text, and labelsNear still returns
        // it.
        item->setVisible(mark.shown);
        if (!mark.shown)
            continue;
        const QPointF centre = boxes[n].center() + step * rows[n];
        const double valuePixel = keyAcross ? centre.y() : centre.x();
        const double keyPixel = keyAcross ? centre.x() : centre.y();
        // The centre, moved by its row, is turned back into coordinates, so the label follows
        // later range changes until the next placeLabels.
        item->position->setCoords(m_keyAxis->pixelToCoord(keyPixel), m_valueAxis->pixelToCoord(valuePixel));
    }
}

QString ChartMarks::labelsNear(const QPointF& pos) const
{
    if (!m_keyAxis)
        return {};
    // Only the distance along the key axis matters; the value position is ignored.
    const double at = m_keyAxis->orientation() == Qt::Horizontal ? pos.x() : pos.y();
    // The nearest mark's labels (several when marks share a place).
    double best = NearPixels + 1;
    QStringList near;
    for (const Mark& mark : m_marks) {
        if (!mark.label)
            continue;
        const double distance = std::abs(m_keyAxis->coordToPixel(mark.x) - at);
        // Distances within half a pixel of the best count as tied. With best at 3.0, a mark at 3.3
        // joins the list and one at 4.0 is skipped. A mark closer by more than half a pixel clears
        // the list before it is added.
        if (distance > NearPixels || distance > best + 0.5)
            continue;
        if (distance < best - 0.5)
            near.clear();
        best = std::min(best, distance);
        near << mark.text;
    }
    return near.join(QLatin1Char('\n'));
}
