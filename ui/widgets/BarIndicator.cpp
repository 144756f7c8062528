/*
 * A 32-segment LED-style bar drawn by hand; setValue clamps the value, then repaints and notifies
 * only when it actually changes.
 */
#include "ui/widgets/BarIndicator.h"

#include <QPainter>
#include <algorithm>

BarIndicator::BarIndicator(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Progress"));
}

void BarIndicator::setValue(int value)
{
    value = std::clamp(value, 0, Segments);
    // An unchanged value emits nothing, including one clamped to the same end.
    if (value == m_value)
        return;
    m_value = value;
    setAccessibleDescription(QString::number(m_value) + QStringLiteral(" of 32"));
    update();
    emit valueChanged(m_value);
}

QSize BarIndicator::sizeHint() const { return {Segments * 10, 18}; }
QSize BarIndicator::minimumSizeHint() const { return {Segments * 4, 12}; }

void BarIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    // Two pixels go to the border. For example, a width of 322 gives a step of 10, so segment 0
    // spans x 2 to 10 and each segment leaves a 2-pixel gap.
    const double step = double(width() - 2) / Segments;
    for (int i = 0; i < Segments; ++i) {
        const QRectF seg(1 + i * step + 1, 2, std::max(1.0, step - 2), height() - 4);
        // Lit segments run green into amber at the top end, as on the dash's own LED bar.
        QColor lit = i < 24 ? QColor(0x20, 0xE0, 0x40) : i < 29 ? QColor(0xF0, 0xC0, 0x20) : QColor(0xF0, 0x40, 0x30);
        p.fillRect(seg, i < m_value ? lit : lit.darker(400));
    }
}
