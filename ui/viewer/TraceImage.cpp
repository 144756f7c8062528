/*
 * Paints the chart's traces into one image as a QCustomPlot layerable for windows that hold more
 * samples than pixel columns. draw compares a signature with the last rendered one: the axis rect,
 * both ranges, the orientation, reversals and a version number. It renders again only when the
 * signature changes. render works in a buffer of one run of value pixels per key pixel. It lays
 * every fill first, blended by stackFills, then the reference's dashed lines and this run's lines,
 * and copies or transposes the buffer into the image. linesFromImage is static so that TraceGraph
 * can skip its own drawing under the same test.
 */
#include "ui/viewer/TraceImage.h"

#include "core/chart/FillStack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// A pixel position along the value direction, kept to the span -1..limit so that it converts
// safely to int whatever the value.
inline int pixelIndex(double p, int limit) { return int(std::floor(std::clamp(p, -1.0, double(limit)))); }

constexpr int ReferenceDash = 5; // columns on, then off

} // namespace

// The data is kept by address, not copied. Until setAxes is called, draw does nothing.
TraceImage::TraceImage(QCustomPlot* plot, const QString& layer, QCPAxisRect* rect, const ChartData& data,
                       const Styles& styles)
    : QCPLayerable(plot, layer), m_rect(rect), m_data(&data), m_styles(styles)
{ }

// invalidate is called so that a draw on the new axes does not reuse the image of the old ones.
void TraceImage::setAxes(QCPAxis* keyAxis, QCPAxis* valueAxis)
{
    m_keyAxis = keyAxis;
    m_valueAxis = valueAxis;
    invalidate();
}

// The whole samples inside the key range, after the shift is taken off, clipped to
// 0..pointCount-1. The image draws the lines when they outnumber the pixel columns. Range
// 100.3..900.7 with no shift and 5000 points gives samples 101..900, 800 of them, so a
// 700-pixel-wide rect answers true. A missing axis, no points or a window clear of the samples
// answers false, and the graphs draw.
bool TraceImage::linesFromImage(const QCPAxis* keyAxis, int pointCount, double shift)
{
    if (!keyAxis || pointCount <= 0)
        return false;
    const QCPRange range = keyAxis->range();
    const double lo = std::max(std::ceil(range.lower - shift), 0.0);
    const double hi = std::min(std::floor(range.upper - shift), double(pointCount - 1));
    if (hi < lo)
        return false;
    const QRect rect = keyAxis->axisRect()->rect();
    const int pixels = keyAxis->orientation() == Qt::Horizontal ? rect.width() : rect.height();
    return hi - lo + 1 > pixels;
}

void TraceImage::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    // Drawing is aliased, which the half-pixel offsets in render rely on.
    applyAntialiasingHint(painter, false, QCP::aePlottables);
}

QRect TraceImage::clipRect() const { return m_rect->rect(); }

TraceImage::Signature TraceImage::signature() const
{
    Signature sig;
    sig.rect = m_rect->rect();
    sig.keyLower = m_keyAxis->range().lower;
    sig.keyUpper = m_keyAxis->range().upper;
    sig.valueLower = m_valueAxis->range().lower;
    sig.valueUpper = m_valueAxis->range().upper;
    sig.keyHorizontal = m_keyAxis->orientation() == Qt::Horizontal;
    sig.keyReversed = m_keyAxis->rangeReversed();
    sig.valueReversed = m_valueAxis->rangeReversed();
    sig.version = m_version;
    return sig;
}

void TraceImage::draw(QCPPainter* painter)
{
    if (!m_keyAxis || !m_valueAxis)
        return;
    const Signature sig = signature();
    if (sig.rect.isEmpty())
        return;
    // A render that finds nothing to draw leaves no image, so the next draw renders again.
    if (!(sig == m_drawn) || m_image.isNull()) {
        render(sig);
        m_drawn = sig;
    }
    if (!m_image.isNull())
        painter->drawImage(sig.rect.topLeft(), m_image);
}

void TraceImage::render(const Signature& sig)
{
    const QRect rect = sig.rect;
    const int keyPixels = sig.keyHorizontal ? rect.width() : rect.height();
    const int valuePixels = sig.keyHorizontal ? rect.height() : rect.width();
    const double keyStart = sig.keyHorizontal ? rect.left() : rect.top();
    const double valueStart = sig.keyHorizontal ? rect.top() : rect.left();

    // Half a pixel on, so that a coordinate falls in the pixel Qt's aliased drawing gives it and
    // the image meets the lines QCustomPlot draws when the window narrows.
    const double keyOffset = m_keyAxis->coordToPixel(0) - keyStart + 0.5;
    // Pixels per sample, negative on a reversed axis. Sample x lands at offset + x * step in the
    // rect. With sample 0 at 20 pixels before the rect's start and 0.5 pixels per sample, sample
    // 100 is at -20 + 0.5 + 50 = 30.5, pixel 30.
    const double keyStep = m_keyAxis->coordToPixel(1) - m_keyAxis->coordToPixel(0);
    const double valueOffset = m_valueAxis->coordToPixel(0) - valueStart + 0.5;
    const double valueStep = m_valueAxis->coordToPixel(1) - m_valueAxis->coordToPixel(0);
    // When this log is not dense, only the fills come from the image; its lines are left to the
    // graphs.
    const bool lines = linesFromImage(m_keyAxis, m_data->pointCount());

    // Zero is transparent. Key column k occupies valuePixels entries starting at k * valuePixels.
    m_buffer.assign(size_t(keyPixels) * size_t(valuePixels), 0u);
    bool anything = false;

    // Fills first, all of them, so that every line lies on top of every fill. Every logged channel
    // may have one; beyond MaxFillSpans, further fills are left out rather than overrun the stack.
    static_assert(ChartData::Channels <= MaxFillSpans);
    struct Fill {
        int channel;
        quint32 colour;
        int base; // value pixel
    };
    // Extents grow to the channel count and are never shrunk.
    const int channels = std::min(int(m_styles.size()), m_data->channelCount());
    if (int(m_extents.size()) < channels)
        m_extents.resize(size_t(channels));
    std::array<Fill, MaxFillSpans> fills;
    int filled = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const bool fillPass = pass == 0;
        // The reference's lines go down on the line pass before this run's, so they lie beneath.
        // They are drawn only when the reference itself is dense at its shift, which moves its
        // sample i to key i + shift.
        if (!fillPass && m_reference && linesFromImage(m_keyAxis, m_reference->pointCount(), m_referenceShift)) {
            // The reference's lines: lighter, dashed, under this run's.
            for (int ch = 0; ch < channels; ++ch) {
                const TraceStyle& style = m_styles[size_t(ch)];
                const auto& samples = m_reference->channel(ch);
                if (!style.visible || samples.empty())
                    continue;
                traceColumnExtents(samples.data(), samples.size(), keyOffset + m_referenceShift * keyStep, keyStep,
                                   keyPixels, m_referenceExtents, ReferenceDash);
                anything = true;
                const QColor light =
                    QColor::fromRgbF(float((style.colour.redF() + 1) / 2), float((style.colour.greenF() + 1) / 2),
                                     float((style.colour.blueF() + 1) / 2));
                // Alpha is forced to full, so a line pixel covers any fill beneath it.
                const quint32 src = 0xff000000u | (light.rgb() & 0x00ffffffu);
                for (int k = 0; k < keyPixels; ++k) {
                    const ColumnExtent e = m_referenceExtents[size_t(k)];
                    if (e.empty())
                        continue;
                    // The column's lowest and highest values become pixels in either order,
                    // depending on the axis direction, hence the min and max below.
                    const int a = pixelIndex(valueOffset + e.lo * valueStep, valuePixels);
                    const int b = pixelIndex(valueOffset + e.hi * valueStep, valuePixels);
                    quint32* column = m_buffer.data() + size_t(k) * size_t(valuePixels);
                    for (int v = std::max(std::min(a, b), 0); v <= std::min(std::max(a, b), valuePixels - 1); ++v)
                        column[v] = src;
                }
            }
        }
        // The pass stops here when this log is not dense. The fill pass still ran, and the
        // reference lines above have already been drawn.
        if (!fillPass && !lines)
            break;
        for (int ch = 0; ch < channels; ++ch) {
            const TraceStyle& style = m_styles[size_t(ch)];
            if (!style.visible || (fillPass && !style.fill))
                continue;
            const auto& samples = m_data->channel(ch);
            if (samples.empty())
                continue;
            // A trace with a fill has its columns from the fill pass already.
            auto& extents = m_extents[size_t(ch)];
            // The line pass reuses the extents the fill pass worked out for filled channels and
            // works them out only for channels without a fill.
            if (fillPass || !style.fill)
                traceColumnExtents(samples.data(), samples.size(), keyOffset, keyStep, keyPixels, extents);
            anything = true;

            if (fillPass && filled < MaxFillSpans) {
                // The base is the channel's fill base when one is set (each band's own with own
                // scales), else value 0.
                const double base = size_t(ch) < m_fillBases.size() ? m_fillBases[size_t(ch)] : 0.0;
                fills[size_t(filled++)] = {ch, premultiplied(style.colour.rgb() & 0x00ffffffu, FillAlpha),
                                           pixelIndex(valueOffset + base * valueStep, valuePixels)};
            } else if (!fillPass) {
                const quint32 src = 0xff000000u | (style.colour.rgb() & 0x00ffffffu);
                // A width above 1 thickens the line by one pixel toward lower value indices and
                // into the next key column. Every width above 1 draws two pixels wide.
                const int extra = style.width > 1 ? 1 : 0;
                for (int k = 0; k < keyPixels; ++k) {
                    const ColumnExtent e = extents[size_t(k)];
                    if (e.empty())
                        continue;
                    const int a = pixelIndex(valueOffset + e.lo * valueStep, valuePixels);
                    const int b = pixelIndex(valueOffset + e.hi * valueStep, valuePixels);
                    const int from = std::max(std::min(a, b) - extra, 0);
                    const int to = std::min(std::max(a, b), valuePixels - 1);
                    for (int kk = k; kk <= std::min(k + extra, keyPixels - 1); ++kk) {
                        quint32* column = m_buffer.data() + size_t(kk) * size_t(valuePixels);
                        for (int v = from; v <= to; ++v)
                            column[v] = src;
                    }
                }
            }
        }
        if (fillPass && filled > 0) {
            // Every fill reaches from its trace to its base; the stack blends them in channel order.
            std::array<FillSpan, MaxFillSpans> spans;
            for (int k = 0; k < keyPixels; ++k) {
                int count = 0;
                for (int f = 0; f < filled; ++f) {
                    const Fill& fill = fills[size_t(f)];
                    const ColumnExtent e = m_extents[size_t(fill.channel)][size_t(k)];
                    if (e.empty())
                        continue;
                    const int a = pixelIndex(valueOffset + e.lo * valueStep, valuePixels);
                    const int b = pixelIndex(valueOffset + e.hi * valueStep, valuePixels);
                    // A span covers the trace's extent and its base: extent 40..45 with base 120
                    // spans 40..120.
                    spans[size_t(count++)] = {std::min({a, b, fill.base}), std::max({a, b, fill.base}), fill.colour};
                }
                stackFills(m_buffer.data() + size_t(k) * size_t(valuePixels), valuePixels, spans.data(), count,
                           FillAlpha);
            }
        }
    }

    // No shown channel had samples, so draw paints nothing.
    if (!anything) {
        m_image = QImage();
        return;
    }
    // The same image is written again while the chart keeps its size (no fresh 3 MB each time).
    if (m_image.size() != rect.size() || m_image.format() != QImage::Format_ARGB32_Premultiplied)
        m_image = QImage(rect.size(), QImage::Format_ARGB32_Premultiplied);
    // With keys down the chart, each key column of the buffer is already one image row, as wide as
    // valuePixels.
    if (!sig.keyHorizontal) {
        // Key down the rows: each key column of the buffer is one image row.
        for (int k = 0; k < keyPixels; ++k)
            std::memcpy(m_image.scanLine(k), m_buffer.data() + size_t(k) * size_t(valuePixels),
                        size_t(valuePixels) * sizeof(quint32));
        return;
    }
    // Key across: transpose in tiles so that both sides stay in the cache.
    constexpr int Tile = 32;
    // Image row v takes entry v of every key column, in 32 x 32 tiles.
    for (int v0 = 0; v0 < valuePixels; v0 += Tile) {
        for (int k0 = 0; k0 < keyPixels; k0 += Tile) {
            const int v1 = std::min(v0 + Tile, valuePixels);
            const int k1 = std::min(k0 + Tile, keyPixels);
            for (int v = v0; v < v1; ++v) {
                auto* row = reinterpret_cast<quint32*>(m_image.scanLine(v));
                for (int k = k0; k < k1; ++k)
                    row[k] = m_buffer[size_t(k) * size_t(valuePixels) + size_t(v)];
            }
        }
    }
}
