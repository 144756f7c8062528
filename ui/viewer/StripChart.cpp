/*
 * Draws a strip chart of many channels against sample number on a QCustomPlot-based plot, with a
 * cursor line, marks and texts, and caption rows above and below. Setters only change state and
 * call schedule with dirty flags; the flags gather until one queued applyPending, which does a
 * full replot for DirtyAll but otherwise replots just the buffered cursor or caption layer. Dense
 * windows are drawn by TraceImage, so syncGraphs hands each graph only the window's samples and
 * skips channels whose count and window have not changed. The orientation swaps which axis carries
 * the samples, and every graph, item and mark is re-pointed at the swapped axes. Printing lays the
 * chart out at screen size on a picture and scales that onto the page.
 */
#include "ui/viewer/StripChart.h"
#include "core/chart/ChannelTable.h"

#include "ui/viewer/CaptionRow.h"
#include "ui/viewer/ChartPlot.h"
#include "ui/viewer/TraceGraph.h"
#include "ui/viewer/TraceImage.h"

#include <QPagedPaintDevice>
#include <QPicture>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Lightness runs 0..255, so this splits backgrounds at the midpoint.
bool isDark(const QColor& colour) { return colour.lightness() < 128; }

// Ticks placed in samples, labelled in seconds.
class SecondsTicker : public QCPAxisTicker {
public:
    explicit SecondsTicker(double rate) : m_rate(rate) { }

protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override
    {
        // Ticks are in samples; dividing by the rate gives seconds, with one more decimal than the
        // axis asked for. At 10 samples per second, tick 25 reads 2.5.
        return QCPAxisTicker::getTickLabel(tick / m_rate, locale, formatChar, precision + 1);
    }

private:
    double m_rate;
};

} // namespace

StripChart::StripChart(QWidget* parent) : QWidget(parent), m_plot(new ChartPlot(this)), m_marks(m_plot)
{
    // One string per slot; slots are numbered from 1, so slot n lives at index n - 1.
    for (int slot = 0; slot < CaptionSlots; ++slot)
        m_captions.append(QString());

    m_plot->setObjectName(QStringLiteral("chartPlot"));
    m_plot->setMouseTracking(true); // mark labels show as tooltips
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);
    setFocusPolicy(Qt::ClickFocus);

    // Layer order from the bottom: grid, traces, main, marks, legend, cursor, captions. The
    // reference traces sit below the live ones on main.
    m_plot->addLayer(QStringLiteral("traces"), m_plot->layer(QStringLiteral("grid")), QCustomPlot::limAbove);
    m_plot->addLayer(QStringLiteral("marks"), m_plot->layer(QStringLiteral("main")), QCustomPlot::limAbove);
    m_plot->addLayer(QStringLiteral("cursor"), m_plot->layer(QStringLiteral("legend")), QCustomPlot::limAbove);
    m_plot->addLayer(QStringLiteral("captions"), m_plot->layer(QStringLiteral("cursor")), QCustomPlot::limAbove);
    m_cursorLayer = m_plot->layer(QStringLiteral("cursor"));
    m_captionLayer = m_plot->layer(QStringLiteral("captions"));
    // Buffered, these two layers can be replotted alone, so moving the cursor or changing a
    // caption does not redraw the traces.
    m_cursorLayer->setMode(QCPLayer::lmBuffered);
    m_captionLayer->setMode(QCPLayer::lmBuffered);

    QCPAxisRect* rect = m_plot->axisRect();
    // TraceImage reads the same data and styles the graphs use.
    m_traces = new TraceImage(m_plot, QStringLiteral("traces"), rect, m_data, m_styles);

    // One graph for each logged channel; setMathChannels adds or removes the rest.
    for (int ch = 0; ch < Channels; ++ch)
        m_graphs.push_back(newTraceGraph(false));

    m_cursorLine = new QCPItemStraightLine(m_plot);
    m_cursorLine->setLayer(m_cursorLayer);
    m_cursorLine->setClipToAxisRect(true);

    // Caption places: the cursor and time-point read-outs above the chart, messages below it.
    m_plot->plotLayout()->insertRow(0);
    // Inserting a row above moves the axis rect to row 1, so the message row goes in at row 2,
    // below the chart.
    m_topCaptions = new CaptionRow(m_plot, {7, 8, 9, 4, 5, 1, 2, 3}, m_captions, false);
    m_plot->plotLayout()->addElement(0, 0, m_topCaptions);
    m_bottomCaptions = new CaptionRow(m_plot, {MessageSlot}, m_captions, true);
    m_plot->plotLayout()->addElement(2, 0, m_bottomCaptions);
    m_plot->plotLayout()->setRowSpacing(0);
    m_topCaptions->setLayer(m_captionLayer);
    m_bottomCaptions->setLayer(m_captionLayer);

    // These fire for programmatic changes too; onRangeChanged drops those while m_applyingRanges
    // is set.
    for (QCPAxis* axis : {m_plot->xAxis, m_plot->yAxis})
        connect(axis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
                [this, axis](const QCPRange&) { onRangeChanged(axis); });
    connect(m_plot, &ChartPlot::cursorPlaced, this, &StripChart::onCursorPlaced);
    connect(m_plot, &ChartPlot::pressed, this, &StripChart::chartMouse);
    connect(m_plot, &ChartPlot::rangesDragged, this, [this] { schedule(DirtyAll); });
    connect(m_plot, &QCustomPlot::afterLayout, this, [this] { m_marks.placeLabels(); });
    connect(m_plot, &ChartPlot::hovered, this, &StripChart::showLabelTip);

    // Runs after the cursor line and caption rows exist, since applyOrientation and applyLook set
    // them up.
    applyOrientation();
    applyLook();
    stylesChanged();
    schedule(DirtyAll);
}

StripChart::~StripChart() = default;

TraceGraph* StripChart::newTraceGraph(bool reference)
{
    // The graph is created on the current layer, so this puts new graphs on main; reference graphs
    // then move down to traces.
    m_plot->setCurrentLayer(QStringLiteral("main"));
    // The lambdas give each graph its point count, and for a reference its shift, when asked
    // rather than as a copy.
    auto* graph = reference ? new TraceGraph(
                                  keyAxis(), valueAxis(), [this] { return m_reference.pointCount(); },
                                  [this] { return m_referenceShift; })
                            : new TraceGraph(keyAxis(), valueAxis(), [this] { return m_data.pointCount(); });
    graph->setAdaptiveSampling(true);
    graph->setAntialiased(false);
    if (reference)
        graph->setLayer(m_plot->layer(QStringLiteral("traces")));
    return graph;
}

// Orientation 1 is rotated: the samples run along the y axis and the readings along x.
QCPAxis* StripChart::keyAxis() const { return m_orientation == 1 ? m_plot->yAxis : m_plot->xAxis; }

QCPAxis* StripChart::valueAxis() const { return m_orientation == 1 ? m_plot->xAxis : m_plot->yAxis; }

// ---- points

void StripChart::clear()
{
    m_data.clear();
    m_data.viewLeft = 0;
    m_data.viewRight = 0;
    // Following again, so the window's right edge tracks the new samples as they arrive.
    m_follow = true;
    m_marks.clear();
    reloadGraphs();
    dataChanged();
}

void StripChart::setPointCount(int n)
{
    // Only shrinks; a count at or above the current one is ignored.
    if (n >= m_data.pointCount())
        return;
    m_data.setPointCount(n);
    // Following, the window's right edge is pulled in to the new end.
    if (m_follow)
        m_data.viewRight = m_data.pointCount();
    reloadGraphs();
    dataChanged();
}

void StripChart::addPoint(int channel, double value)
{
    m_data.addPoint(channel, value);
    if (m_follow)
        m_data.viewRight = m_data.pointCount();
    dataChanged();
}

void StripChart::loadChannel(int channel, std::vector<double> values)
{
    if (channel < 0 || channel >= channelCount())
        return;
    m_data.setChannel(channel, std::move(values));
    if (m_follow)
        m_data.viewRight = m_data.pointCount();
    // -1 never equals a sample count, so the next syncGraphs hands this channel's graph its
    // samples again.
    m_graphPoints[size_t(channel)] = -1;
    dataChanged();
}

void StripChart::setMathChannels(int count)
{
    // A negative count is treated as zero math channels.
    const int total = Channels + std::max(count, 0);
    if (total == channelCount())
        return;
    m_data.setMathChannels(count);
    if (m_hasReference)
        m_reference.setMathChannels(count);
    // Graphs leave from the back, so the logged channels, which come first, are kept.
    auto resize = [this, total](std::vector<TraceGraph*>& graphs, bool reference) {
        while (int(graphs.size()) > total) {
            m_plot->removeGraph(graphs.back());
            graphs.pop_back();
        }
        while (int(graphs.size()) < total)
            graphs.push_back(newTraceGraph(reference));
    };
    resize(m_graphs, false);
    // Reference graphs are resized only when a reference has created them.
    if (!m_referenceGraphs.empty())
        resize(m_referenceGraphs, true);
    m_styles.resize(size_t(total));
    m_graphRanges.resize(size_t(total));
    m_graphPoints.resize(size_t(total));
    reloadGraphs();
    // A selection or scale channel past the new end falls back to channel 0.
    if (m_selected >= total)
        m_selected = 0;
    if (m_scaleChannel >= total)
        m_scaleChannel = 0;
    if (m_hasReference)
        loadReferenceGraphs();
    stylesChanged();
    dataChanged();
}

void StripChart::showLog(const DecodedLog& log)
{
    // Clearing first resets the window, following and marks before the new log's columns come in.
    clear();
    // The chart shares the log's columns: one copy of the samples, however many views read them.
    for (int ch = 0; ch < Channels; ++ch)
        m_data.shareChannel(ch, log.sharedColumn(ch));
    if (m_follow)
        m_data.viewRight = m_data.pointCount();
    dataChanged();
    // The dash's timing marks, each label staggered against the ones before it.
    setMarkColour(Qt::black);
    setMarkStyle(4);
    for (const DecodedLog::Mark& m : log.marks()) {
        addMarkAt(double(m.sample), m.mark.value);
        if (m.mark.text)
            addText(double(m.sample), m.mark.textHeight, toDisplay(*m.mark.text), true);
    }
    if (pointCount() > 2)
        setLogLength(pointCount());
}

void StripChart::dataChanged()
{
    // Scales are rebuilt only when the chart keeps its own.
    m_scalesStale = m_ownScales;
    m_traces->invalidate();
    schedule(DirtyAll);
}

void StripChart::syncGraphs()
{
    // QCustomPlot draws a trace only while the window holds fewer samples than pixel columns
    // (TraceImage draws it otherwise), so the graphs hold the window's samples and one either
    // side, never a copy of the whole log.
    const ChartData& drawn = drawnData();
    // Example: window 10.4..20.2 over 100 samples gives from 9 and to 22. A window of
    // GraphWindowLimit samples or more, a non-finite edge or no samples leaves from 0 and to -1,
    // so every graph is emptied.
    const auto n = qsizetype(drawn.pointCount());
    const double left = std::min(m_data.viewLeft, m_data.viewRight);
    const double right = std::max(m_data.viewLeft, m_data.viewRight);
    qsizetype from = 0, to = -1; // inclusive; none
    if (n > 0 && std::isfinite(left) && std::isfinite(right) && right - left < double(GraphWindowLimit)) {
        from = std::clamp<qsizetype>(qsizetype(std::floor(left)) - 1, 0, n - 1);
        to = std::clamp<qsizetype>(qsizetype(std::ceil(right)) + 1, 0, n - 1);
    }
    m_graphWindow = {from, to};
    for (int ch = 0; ch < channelCount(); ++ch) {
        const auto& samples = drawn.channel(ch);
        qsizetype& handed = m_graphPoints[size_t(ch)];
        std::pair<qsizetype, qsizetype>& range = m_graphRanges[size_t(ch)];
        const auto total = qsizetype(samples.size());
        // Skipped when the channel has the same sample count and the same window as last handed,
        // which keeps a replot cheap when nothing changed.
        if (handed == total && range == m_graphWindow)
            continue;
        QVector<QCPGraphData> points;
        // A channel may hold fewer samples than the chart's count, so the end is clipped to its
        // own; with no samples the range is empty and the reserve is 0.
        const qsizetype last = std::min(to, total - 1);
        points.reserve(std::max<qsizetype>(last - from + 1, 0));
        for (qsizetype i = from; i <= last; ++i)
            points.append(QCPGraphData(double(i), samples[size_t(i)]));
        // The keys are sample numbers in rising order, so the data is marked as already sorted.
        m_graphs[size_t(ch)]->data()->set(points, true);
        handed = total;
        range = m_graphWindow;
    }
}

// ---- channel properties

const TraceStyle& StripChart::trace(int channel) const
{
    // Out-of-range channel numbers read the nearest end's style.
    return m_styles[size_t(std::clamp(channel, 0, channelCount() - 1))];
}

void StripChart::setSelectedChannel(int channel) { m_selected = std::clamp(channel, 0, channelCount() - 1); }

void StripChart::setChannelColour(const QColor& colour)
{
    m_styles[size_t(m_selected)].colour = colour;
    stylesChanged();
}

void StripChart::setLineWidth(int width)
{
    // 2 or more gives 2; anything else, 0 and negatives included, gives 1.
    m_styles[size_t(m_selected)].width = width >= 2 ? 2 : 1;
    stylesChanged();
}

void StripChart::setChannelVisible(bool visible)
{
    m_styles[size_t(m_selected)].visible = visible;
    stylesChanged();
}

void StripChart::setChannelFill(bool fill)
{
    m_styles[size_t(m_selected)].fill = fill;
    stylesChanged();
}

void StripChart::stylesChanged()
{
    for (int ch = 0; ch < channelCount(); ++ch) {
        const TraceStyle& style = m_styles[size_t(ch)];
        QCPGraph* graph = m_graphs[size_t(ch)];
        graph->setPen(QPen(style.colour, style.width));
        graph->setVisible(style.visible);
    }
    m_scalesStale = m_ownScales;
    styleReference();
    m_traces->invalidate();
    schedule(DirtyAll);
}

// ---- look

void StripChart::setBackColour(const QColor& colour)
{
    m_back = colour;
    applyLook();
}

void StripChart::setGridColour(const QColor& colour)
{
    m_grid = colour;
    applyLook();
}

void StripChart::applyLook()
{
    m_plot->setBackground(QBrush(m_back));
    // Axis ink is near-white on a dark background and black on a light one.
    const QColor ink = isDark(m_back) ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::black);
    for (QCPAxis* axis : {m_plot->xAxis, m_plot->yAxis}) {
        axis->grid()->setPen(QPen(m_grid, 1, Qt::DotLine));
        axis->grid()->setZeroLinePen(QPen(m_grid, 1, Qt::SolidLine));
        axis->setBasePen(QPen(ink));
        axis->setTickPen(QPen(ink));
        axis->setSubTickPen(QPen(ink));
        axis->setTickLabelColor(ink);
    }
    m_topCaptions->setTextColour(ink);
    // Messages take pale yellow on a dark background and dark red on a light one.
    m_bottomCaptions->setTextColour(isDark(m_back) ? QColor(0xFF, 0xFF, 0x80) : QColor(0x80, 0, 0));
    // Not black: black is a channel's colour (Water); no channel uses the cursor's.
    m_cursorLine->setPen(QPen(QColor(QRgb(ChannelTable::cursorColour(isDark(m_back)))), 1.5));
    schedule(DirtyAll);
}

void StripChart::setYMin(double y)
{
    m_yMin = y;
    schedule(DirtyAll);
}

void StripChart::setYMax(double y)
{
    m_yMax = y;
    schedule(DirtyAll);
}

void StripChart::setOrientation(int orientation)
{
    // Any value other than 1 means the plain orientation 0.
    m_orientation = orientation == 1 ? 1 : 0;
    applyOrientation();
    schedule(DirtyAll);
}

void StripChart::setSamplesPerSecond(double rate)
{
    // A rate of zero or less turns the key axis back to plain sample numbers.
    m_samplesPerSecond = rate > 0 ? rate : 0;
    applyOrientation();
    schedule(DirtyAll);
}

void StripChart::applyOrientation()
{
    QCPAxis* key = keyAxis();
    QCPAxis* value = valueAxis();
    // Rotated, the samples run down the page like a paper recorder.
    m_plot->yAxis->setRangeReversed(m_orientation == 1);
    key->setTicker(m_samplesPerSecond > 0 ? QSharedPointer<QCPAxisTicker>(new SecondsTicker(m_samplesPerSecond))
                                          : QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    applyValueTicker();
    m_plot->setKeyValueAxes(key, value);
    m_traces->setAxes(key, value);
    // The traces, a reference's and the time difference.
    for (int i = 0; i < m_plot->graphCount(); ++i) {
        m_plot->graph(i)->setKeyAxis(key);
        // The time-difference graph keeps its own gap axis for values; every other graph takes the
        // chart's value axis.
        m_plot->graph(i)->setValueAxis(m_plot->graph(i) == m_differenceGraph ? gapAxis() : value);
    }
    m_plot->xAxis2->setVisible(false);
    m_plot->yAxis2->setVisible(false);
    if (m_differenceGraph)
        styleGapAxis();
    m_cursorLine->point1->setAxes(key, value);
    m_cursorLine->point2->setAxes(key, value);
    m_marks.setAxes(key, value);
    // The swapped axes then take the window and value range again.
    applyRanges();
}

// ---- cursor and window

void StripChart::setCursorPosition(double position)
{
    m_data.cursor = position;
    // Only the cursor changes, so only its layer is replotted.
    schedule(DirtyCursor);
}

void StripChart::setViewLeft(double position)
{
    m_data.viewLeft = position;
    // Setting either edge by hand stops the window from following new samples.
    m_follow = false;
    schedule(DirtyAll);
}

void StripChart::setViewRight(double position)
{
    m_data.viewRight = position;
    m_follow = false;
    schedule(DirtyAll);
}

void StripChart::applyRanges()
{
    // The axes need lower < upper; the window keeps the numbers it was given.
    auto span = [](double a, double b) {
        if (!std::isfinite(a) || !std::isfinite(b))
            return QCPRange(0, 1);
        QCPRange range(std::min(a, b), std::max(a, b));
        if (range.size() < 1e-6)
            range.upper = range.lower + 1;
        return range;
    };
    // Set around the setRange calls so onRangeChanged does not copy these ranges back into the
    // window.
    m_applyingRanges = true;
    keyAxis()->setRange(span(m_data.viewLeft, m_data.viewRight));
    const QCPRange values = span(m_yMin, m_yMax);
    if (m_differenceGraph) {
        // The gap's band lies below the channels' range: the gap axis spans -reach..+reach across
        // it and runs on, unlabelled, above.
        const double band = values.size() * GapBandShare / (1 - GapBandShare);
        valueAxis()->setRange(QCPRange(values.lower - band, values.upper));
        gapAxis()->setRange(QCPRange(-m_gapReach, -m_gapReach + 2 * m_gapReach / GapBandShare));
    } else {
        valueAxis()->setRange(values);
    }
    m_applyingRanges = false;
}

void StripChart::onRangeChanged(QCPAxis* axis)
{
    if (m_applyingRanges)
        return;
    // The user dragged or zoomed: the window and the scale follow the axes.
    const QCPRange range = axis->range();
    if (axis == keyAxis()) {
        m_data.viewLeft = range.lower;
        m_data.viewRight = range.upper;
        m_follow = false;
        // Past the samples the graphs hold: hand them the new window's.
        if (range.lower < double(m_graphWindow.first) || range.upper > double(m_graphWindow.second))
            schedule(DirtyAll);
    } else {
        m_yMin = range.lower;
        m_yMax = range.upper;
    }
}

void StripChart::onCursorPlaced(double key, double value)
{
    m_data.cursor = key;
    m_data.cursorY = value;
    updateCursorLine();
    // Replotted at once here rather than through schedule.
    m_cursorLayer->replot();
    emit cursorMoved(key, value);
}

void StripChart::updateCursorLine()
{
    // A straight line through two points at the same key stands across the whole axis rect at the
    // cursor.
    m_cursorLine->point1->setCoords(m_data.cursor, 0);
    m_cursorLine->point2->setCoords(m_data.cursor, 1);
}

// ---- marks and texts

void StripChart::addMarkAt(double x, double y)
{
    m_marks.addMark(x, y, m_markColour, m_markStyle);
    schedule(DirtyAll);
}

void StripChart::addText(double x, double y, const QString& text, bool label)
{
    m_marks.addText(x, y, m_markColour, m_textStyle, text, label);
    schedule(DirtyAll);
}

void StripChart::setZeroLine(double x)
{
    m_marks.setZeroLine(x);
    schedule(DirtyAll);
}

// ---- captions

void StripChart::setCaptionSlot(int slot) { m_captionSlot = std::clamp(slot, 1, CaptionSlots); }

void StripChart::setCaption(const QString& text)
{
    // A caption that changes the number of caption lines changes the layout as well.
    const int width = m_plot->viewport().width();
    // Both counts are taken at the same width, so only the text decides whether the caption rows
    // grow or shrink.
    const int before = m_topCaptions->linesAt(width) + m_bottomCaptions->linesAt(width);
    m_captions[m_captionSlot - 1] = text;
    const int after = m_topCaptions->linesAt(width) + m_bottomCaptions->linesAt(width);
    schedule(before == after ? DirtyCaptions : DirtyAll);
}

// ---- drawing

void StripChart::schedule(int dirty)
{
    // Flags gather; at most one applyPending is queued until it runs.
    m_dirty |= dirty;
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(
        this, [this] { applyPending(false); }, Qt::QueuedConnection);
}

void StripChart::applyPending(bool immediate)
{
    m_queued = false;
    // Flags and the queued mark are cleared before the work, so a schedule made during the replot
    // queues another pass.
    const int dirty = std::exchange(m_dirty, 0);
    // refresh passes immediate and always gets a full pass, even with no flags set.
    if (immediate || (dirty & DirtyAll)) {
        if (m_scalesStale)
            rebuildScales();
        syncGraphs();
        applyRanges();
        updateCursorLine();
        m_plot->replot(immediate ? QCustomPlot::rpImmediateRefresh : QCustomPlot::rpRefreshHint);
        return;
    }
    if (dirty & DirtyCursor) {
        updateCursorLine();
        m_cursorLayer->replot();
    }
    if (dirty & DirtyCaptions)
        m_captionLayer->replot();
}

void StripChart::refresh() { applyPending(true); }

bool StripChart::printTo(QPaintDevice& device, const QRectF& inches)
{
    // A device without a resolution or an empty rect prints nothing and reports failure.
    if (device.logicalDpiX() <= 0 || device.logicalDpiY() <= 0 || inches.width() <= 0 || inches.height() <= 0)
        return false;
    QCPPainter painter;
    if (!painter.begin(&device))
        return false;
    // Paged devices such as printers take vector drawing.
    if (dynamic_cast<QPagedPaintDevice*>(&device))
        painter.setMode(QCPPainter::pmVectorized);
    drawOn(painter, device, inches);
    return painter.end();
}

void StripChart::drawOn(QCPPainter& painter, const QPaintDevice& device, const QRectF& inches)
{
    if (m_scalesStale)
        rebuildScales();
    syncGraphs();
    applyRanges();
    updateCursorLine();
    // Laid out at screen size on a picture and scaled to the page, so that texts (sized in
    // points) keep their proportions to the chart whatever the page's resolution.
    QPicture picture;
    {
        QCPPainter onPicture(&picture);
        onPicture.setMode(QCPPainter::pmVectorized);
        onPicture.setMode(QCPPainter::pmNoCaching);
        // The layout size in picture pixels: 6 inches wide at 96 per inch lays the chart out 576
        // wide.
        const double perInch = picture.logicalDpiX();
        m_plot->toPainter(&onPicture, qRound(inches.width() * perInch),
                          qRound(inches.height() * picture.logicalDpiY()));
    }
    painter.save();
    // The page rect's corner, from inches to device units.
    painter.translate(inches.left() * device.logicalDpiX(), inches.top() * device.logicalDpiY());
    painter.drawPicture(0, 0, picture); // a picture scales itself to the device's resolution
    painter.restore();
    // toPainter lays the plot out at the page's size, so a full pass restores the screen layout.
    schedule(DirtyAll); // the screen layout was borrowed for the page
}
