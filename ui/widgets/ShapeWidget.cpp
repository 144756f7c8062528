/*
 * Paints one lamp or key shape in a single colour, filled or as an outline, with an optional
 * centred caption. Each setter repaints, and the colour and fill setters skip the repaint when
 * nothing changed.
 */
#include "ui/widgets/ShapeWidget.h"

#include <QPainter>

ShapeWidget::ShapeWidget(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    // The widget starts transparent, so the parent shows around the shape until an opaque backdrop
    // is set.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ShapeWidget::setColour(const QColor& colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void ShapeWidget::setFilled(bool filled)
{
    if (filled == m_filled)
        return;
    m_filled = filled;
    update();
}

void ShapeWidget::setText(const QString& text)
{
    m_text = text;
    update();
}

void ShapeWidget::setBackdrop(const QColor& colour)
{
    m_backdrop = colour;
    // Only a valid backdrop with alpha 255 marks the widget opaque, which lets Qt skip painting
    // the parent beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, colour.isValid() && colour.alpha() == 255);
    update();
}

QSize ShapeWidget::sizeHint() const { return m_kind == Kind::Circle ? QSize(18, 18) : QSize(36, 24); }

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_backdrop.isValid())
        p.fillRect(rect(), m_backdrop);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1.5 pixel inset keeps the 2 pixel antialiased pen inside the widget.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(m_filled ? m_colour.darker(150) : m_colour, 2));
    p.setBrush(m_filled ? QBrush(m_colour) : Qt::NoBrush);
    switch (m_kind) {
    case Kind::Rectangle: p.drawRect(r); break;
    case Kind::RoundedKey: p.drawRoundedRect(r, 6, 6); break;
    case Kind::Circle: {
        // Using the shorter side keeps the circle round in a widget that is not square.
        const qreal d = std::min(r.width(), r.height());
        p.drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
        break;
    }
    }
    if (!m_text.isEmpty()) {
        // Dark fills (lightness below 140) get white text and all others black. Outlines always
        // get black.
        p.setPen(m_filled && m_colour.lightness() < 140 ? Qt::white : Qt::black);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }
}

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Base, colour);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

QColor backgroundOf(const QWidget* widget) { return widget->palette().color(QPalette::Window); }
