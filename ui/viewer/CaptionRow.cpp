#include "ui/viewer/CaptionRow.h"

CaptionRow::CaptionRow(QCustomPlot* plot, QVector<int> slotNumbers, const QStringList& texts, bool bold)
    : QCPLayoutElement(plot), m_slots(std::move(slotNumbers)), m_texts(texts), m_font(plot->font())
{
    m_font.setBold(bold);
    const int height = QFontMetrics(m_font).height() + 4;
    setMinimumSize(0, height);
    setMaximumSize(QWIDGETSIZE_MAX, height);
}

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
    const int cell = r.width() / int(m_slots.size());
    const QFontMetrics metrics(m_font);
    for (int i = 0; i < m_slots.size(); ++i) {
        const QString& text = m_texts.value(m_slots[i] - 1);
        if (text.isEmpty())
            continue;
        const QRect box(r.left() + i * cell + 4, r.top(), cell - 8, r.height());
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, box.width()));
    }
}
