#pragma once
// The log viewer's strip chart: 33 channels (and any math channels after them) on one sample axis
// and one vertical scale, drawn with QCustomPlot, with a cursor, a visible window, marks and
// texts, nine caption places and the figures the viewer reads. The numbers live in ChartData;
// this widget draws them and takes the mouse.
#include "core/chart/ChartData.h"
#include "core/chart/OwnScales.h"
#include "core/logs/DecodedLog.h"
#include "ui/viewer/ChartMarks.h"
#include "ui/viewer/TraceStyle.h"

#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ChartPlot;
class CaptionRow;
class QCPAbstractItem;
class QCPAxis;
class QCPGraph;
class QCPPainter;
class QCPItemStraightLine;
class QCPItemText;
class QCPLayer;
class TraceGraph;
class TraceImage;

class StripChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int Channels = ChartData::Channels;
    static constexpr int CaptionSlots = 9;
    static constexpr int MessageSlot = 6;

    using Mark = ChartMarks::Mark;

    explicit StripChart(QWidget* parent = nullptr);
    ~StripChart() override;

    // Points. Clear empties the channels, the marks and texts; the window then follows the points
    // as they arrive (0 .. point count) until the window is set.
    void clear();
    int pointCount() const { return m_data.pointCount(); }
    void setPointCount(int n);
    int logLength() const { return m_data.logLength(); }
    void setLogLength(int n) { m_data.setLogLength(n); }
    void addPoint(int channel, double value);
    void loadChannel(int channel, std::vector<double> values);
    const ChartData& data() const { return m_data; }
    // Math channels drawn after the 33 logged ones (channels Channels..): how many. New ones start
    // empty, shown, black, one pixel wide and without a fill; loadChannel gives them samples.
    void setMathChannels(int count);
    int channelCount() const { return m_data.channelCount(); }
    // Shows a decoded log: its samples on the 33 traces and its timing marks with their labels;
    // the log length is set once it has more than two samples.
    void showLog(const DecodedLog& log);

    // Per-channel properties act on the selected channel.
    void setSelectedChannel(int channel);
    int selectedChannel() const { return m_selected; }
    void setChannelColour(const QColor& colour);
    QColor channelColour() const { return trace(m_selected).colour; }
    void setLineWidth(int width);
    int lineWidth() const { return trace(m_selected).width; }
    void setChannelVisible(bool visible);
    bool channelVisible() const { return trace(m_selected).visible; }
    void setChannelFill(bool fill);
    bool channelFill() const { return trace(m_selected).fill; }
    const TraceStyle& trace(int channel) const;

    void setBackColour(const QColor& colour);
    QColor backColour() const { return m_back; }
    void setGridColour(const QColor& colour);
    QColor gridColour() const { return m_grid; }
    void setYMin(double y);
    double yMin() const { return m_yMin; }
    void setYMax(double y);
    double yMax() const { return m_yMax; }
    // 0: samples across, values up; 1: samples down, values across.
    void setOrientation(int orientation);
    int orientation() const { return m_orientation; }
    // With a sample rate the sample axis is labelled in seconds; 0 labels it in samples.
    void setSamplesPerSecond(double rate);
    double samplesPerSecond() const { return m_samplesPerSecond; }

    // Cursor and visible window, in samples (fractional).
    void setCursorPosition(double position);
    double cursorPosition() const { return m_data.cursor; }
    void setCursorY(double y) { m_data.cursorY = y; }
    double cursorY() const { return m_data.cursorY; }
    void setViewLeft(double position);
    double viewLeft() const { return m_data.viewLeft; }
    void setViewRight(double position);
    double viewRight() const { return m_data.viewRight; }

    // Marks and texts. Style codes: mark 4 a square with a dotted line across the chart, mark 2 a
    // plus, others a circle; text 3 large and bold, others plain.
    void setMarkColour(const QColor& colour) { m_markColour = colour; }
    QColor markColour() const { return m_markColour; }
    void setMarkStyle(int style) { m_markStyle = style; }
    int markStyle() const { return m_markStyle; }
    void setTextStyle(int style) { m_textStyle = style; }
    int textStyle() const { return m_textStyle; }
    // A text added at the newest sample is a mark's label: labels are staggered or thinned so
    // that none overprints another, the full text in the tooltip of the mark.
    void addMark(double y) { addMarkAt(newestSample(), y); }
    void addMarkAt(double x, double y);
    void addText(double y, const QString& text) { addText(newestSample(), y, text, true); }
    void addTextAt(double x, double y, const QString& text) { addText(x, y, text, false); }
    const QVector<Mark>& marks() const { return m_marks.marks(); }
    // The zero marker, drawn as a line across the chart; cleared with the chart.
    void setZeroLine(double x);
    std::optional<double> zeroLine() const { return m_marks.zeroLine(); }
    // The labels of the marks near a widget position (the tooltip's text).
    QString labelsNear(const QPointF& pos) const { return m_marks.labelsNear(pos); }

    // Nine caption places (1..9) drawn with the chart: select a slot, then write its text.
    void setCaptionSlot(int slot);
    int captionSlot() const { return m_captionSlot; }
    void setCaption(const QString& text);
    QString caption() const { return captionText(m_captionSlot); }
    QString captionText(int slot) const { return m_captions.value(slot - 1); }

    // Figures, in chart values.
    double valueAtCursor(int channel) const { return m_data.valueAtCursor(channel); }
    double visibleMax(int channel) const { return m_data.visibleFigures(channel).max; }
    double visibleMin(int channel) const { return m_data.visibleFigures(channel).min; }
    double visibleAvg(int channel) const { return m_data.visibleFigures(channel).avg; }
    double logMax(int channel) const { return m_data.logFigures(channel).max; }
    double logMin(int channel) const { return m_data.logFigures(channel).min; }
    double logAvg(int channel) const { return m_data.logFigures(channel).avg; }

    // Draws the chart on a page (a printer, a PDF or an image) in the given rectangle, in inches
    // from the page's top left. False when the device cannot be painted on.
    bool printTo(QPaintDevice& device, const QRectF& inches);
    // The same with a painter already drawing on the device (a page that holds more).
    void drawOn(QCPPainter& painter, const QPaintDevice& device, const QRectF& inches);

    // Own scales: each channel shown in a band of its own, scaled to its own minimum..maximum
    // over the log; the value axis then reads in one channel's values: the one under the mouse
    // or the one last named with setScaleChannel. The figures stay in chart values.
    void setOwnScales(bool on);
    bool ownScales() const { return m_ownScales; }
    void setScaleChannel(int channel);
    int scaleChannel() const { return m_scaleChannel; }
    // How the axis names a channel and writes its values (the reading, not the chart value).
    struct ScaleTexts {
        std::function<QString(int channel)> name;
        std::function<QString(int channel, double chartValue)> reading;
    };
    void setScaleTexts(ScaleTexts texts) { m_scaleTexts = std::move(texts); }
    const std::vector<OwnScales::Band>& bands() const { return m_bands; }
    // The samples as drawn: the chart's own, or their places in the own-scale bands.
    const ChartData& drawnData() const { return m_ownScales ? m_shown : m_data; }
    QString scaleLabel(double axisValue) const;

    // A reference run laid over the log: its traces in the same colours, lighter and dashed, its
    // sample i drawn at position i + shift. The figures stay this log's.
    void setReference(ChartData reference, double shift);
    void setReferenceShift(double shift);
    void clearReference();
    // One channel of the reference replaced (a math channel worked out over the reference).
    void loadReferenceChannel(int channel, std::vector<double> values);
    bool hasReference() const { return m_hasReference; }
    double referenceShift() const { return m_referenceShift; }
    const ChartData& reference() const { return m_reference; }
    // The reference as drawn (in the own-scale bands while those are on).
    const ChartData& referenceDrawn() const { return m_ownScales ? m_referenceShown : m_reference; }
    // The reference's value at a position of this log; nothing where the reference has no sample.
    std::optional<double> referenceValueAt(int channel, double position) const;
    // The gap to the reference per sample of this log, in seconds (positive: this run ahead; NaN:
    // none), drawn in a band of its own below the channels' range, on an axis of its own
    // labelled in seconds (on the right, or at the top when rotated), in both scales; empty
    // removes it and gives the band back to the channels.
    void setDifferenceTrace(const std::vector<double>& seconds);
    bool hasDifferenceTrace() const { return m_differenceGraph != nullptr; }
    QCPAxis* gapAxis() const;
    static constexpr char GapAxisName[] = "Gap (s), + ahead";
    // The gap axis's name as drawn (in the band, or as the axis's label when rotated); empty
    // without a gap.
    QString gapAxisName() const;
    // The gap axis reads -gapReach()..+gapReach() seconds across its band.
    double gapReach() const { return m_gapReach; }
    static constexpr double GapBandShare = 0.2; // of the value axis's length

    // Brings the drawing up to date at once (normally it follows on the next event-loop turn).
    void refresh();
    ChartPlot* plot() const { return m_plot; }

signals:
    // The user moved the cursor with the mouse: its new position and height.
    void cursorMoved(double position, double y);
    // Any mouse press on the chart: button, keyboard modifiers, widget position.
    void chartMouse(int button, int modifiers, double x, double y);

private:
    enum Dirty { DirtyAll = 1, DirtyCursor = 2, DirtyCaptions = 4 };
    double newestSample() const { return std::max(m_data.pointCount() - 1, 0); }
    void schedule(int dirty);
    void applyPending(bool immediate);
    void dataChanged();
    void stylesChanged();
    void syncGraphs();
    void applyRanges();
    void applyOrientation();
    void applyLook();
    void updateCursorLine();
    void onRangeChanged(QCPAxis* axis);
    void onCursorPlaced(double key, double value);
    void addText(double x, double y, const QString& text, bool label);
    void showLabelTip(const QPointF& pos);
    void rebuildScales();
    void loadReferenceGraphs();
    TraceGraph* newTraceGraph(bool reference);
    void reloadGraphs() { std::fill(m_graphPoints.begin(), m_graphPoints.end(), -1); }
    void styleReference();
    // The gap axis on its side (right, or top when rotated): shown, ticked and named.
    void styleGapAxis();
    void applyValueTicker();
    QCPAxis* keyAxis() const;
    QCPAxis* valueAxis() const;

    ChartData m_data;
    ChartData m_shown; // own scales: each channel shown mapped into its band
    std::vector<OwnScales::Band> m_bands;
    bool m_ownScales = false;
    bool m_scalesStale = false;
    int m_scaleChannel = 0;
    ScaleTexts m_scaleTexts;
    ChartData m_reference;
    ChartData m_referenceShown; // own scales: the reference mapped into this log's bands
    bool m_hasReference = false;
    double m_referenceShift = 0;
    std::vector<TraceGraph*> m_referenceGraphs; // none until a reference is laid over
    QCPGraph* m_differenceGraph = nullptr;
    double m_gapReach = 1;
    QCPItemText* m_gapCaption = nullptr;
    std::vector<TraceStyle> m_styles = std::vector<TraceStyle>(Channels); // TraceImage::Styles
    // The graphs hold the samples m_graphWindow (inclusive) of the window, none while it is wider
    // than GraphWindowLimit (then TraceImage draws every trace).
    static constexpr qsizetype GraphWindowLimit = 8192;
    std::pair<qsizetype, qsizetype> m_graphWindow{0, -1};
    std::vector<std::pair<qsizetype, qsizetype>> m_graphRanges =
        std::vector<std::pair<qsizetype, qsizetype>>(Channels); // handed to each graph
    std::vector<qsizetype> m_graphPoints = std::vector<qsizetype>(Channels); // length when handed; -1: reload
    QStringList m_captions;

    int m_selected = 0;
    QColor m_back{0xC0, 0xC0, 0xC0};
    QColor m_grid{0xFF, 0xFF, 0xFF};
    double m_yMin = -25;
    double m_yMax = 150;
    int m_orientation = 0;
    double m_samplesPerSecond = 0;
    QColor m_markColour = Qt::black;
    int m_markStyle = 4;
    int m_textStyle = 0;
    int m_captionSlot = 1;
    bool m_follow = true; // the window follows the points until it is set
    bool m_applyingRanges = false;
    int m_dirty = 0;
    bool m_queued = false;

    ChartPlot* m_plot = nullptr;
    ChartMarks m_marks; // after the plot it draws on
    TraceImage* m_traces = nullptr;
    std::vector<TraceGraph*> m_graphs;
    QCPItemStraightLine* m_cursorLine = nullptr;
    QCPLayer* m_cursorLayer = nullptr;
    QCPLayer* m_captionLayer = nullptr;
    CaptionRow* m_topCaptions = nullptr;
    CaptionRow* m_bottomCaptions = nullptr;
};
