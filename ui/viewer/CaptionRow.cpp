/*
 * Draws a layout band of caption texts picked by slot number from the chart's shared text list,
 * each measured in the band's font and placed on a line and x offset by CaptionFlow. The size
 * hints ask for the lines the texts take at the viewport's width, so the layout sizes the band
 * before draw repeats the same flow at the band's own width.
 */
#include "ui/viewer/CaptionRow.h"

#include "core/chart/CaptionFlow.h"

namespace {
constexpr int Gap = 16; // pixels between two captions
constexpr int Step = 40; // cells grow in steps, so a read-out does not jump with each digit
constexpr int Indent = 4;
} // namespace

CaptionRow::CaptionRow(QCustomPlot* plot, QVector<int> slotNumbers, const QStringList& texts, bool bold)
    : QCPLayoutElement(plot), m_slots(std::move(slotNumbers)), m_texts(texts), m_font(plot->font())
{
    m_font.setBold(bold);
    setMargins(QMargins());
}

int CaptionRow::lineHeight() const { return QFontMetrics(m_font).height() + 2; }

std::vector<int> CaptionRow::widths() const
{
    const QFontMetrics metrics(m_font);
    std::vector<int> out;
    for (int slot : m_slots) {
        const QString& text = m_texts.value(slot - 1);
        out.push_back(text.isEmpty() ? 0 : metrics.horizontalAdvance(text) + 1);
    }
    return out;
}

int CaptionRow::availableWidth() const
{
    // Before the layout has given the band a rect its width is 0, so the viewport's width is used
    // instead. The floor of 1 keeps the width positive when the indents take it all: a width of 6
    // gives 6 - 8 = -2, raised to 1.
    const int width = outerRect().width() > 0 ? outerRect().width() : mParentPlot->viewport().width();
    return std::max(width - 2 * Indent, 1);
}

int CaptionRow::linesAt(int width) const
{
    const std::vector<int> w = widths();
    return CaptionFlow::lines(CaptionFlow::flow(w, std::max(width - 2 * Indent, 1), Gap, Step), w);
}

QSize CaptionRow::minimumOuterSizeHint() const
{
    // The band is laid out across the whole plot: its lines at the plot's width.
    return {0, linesAt(mParentPlot->viewport().width()) * lineHeight() + 2};
}

QSize CaptionRow::maximumOuterSizeHint() const { return {QWIDGETSIZE_MAX, minimumOuterSizeHint().height()}; }

void CaptionRow::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, true, QCP::aeOther);
}

void CaptionRow::draw(QCPPainter* painter)
{
    if (m_slots.isEmpty())
        return;
    painter->setFont(m_font);
    painter->setPen(m_colour);
    const QRect r = rect();
    const std::vector<int> w = widths();
    const std::vector<CaptionFlow::Place> places = CaptionFlow::flow(w, availableWidth(), Gap, Step);
    const int height = lineHeight();
    for (int i = 0; i < m_slots.size(); ++i) {
        // Empty texts were given zero width, and CaptionFlow still received them, so places keeps
        // the same indexes as m_slots.
        if (w[size_t(i)] == 0)
            continue;
        const CaptionFlow::Place& at = places[size_t(i)];
        const QRect box(r.left() + Indent + at.x, r.top() + 1 + at.line * height, w[size_t(i)], height);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, m_texts.value(m_slots[i] - 1));
    }
}
