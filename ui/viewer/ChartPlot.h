#pragma once
// QCustomPlot with the strip chart's mouse: a left press (and drag) places the cursor, the right
// button drags the graph (QCustomPlot drags only with the left one), and the grips at the ends
// of both axes change the span. The wheel zooms the sample axis.
#include <qcustomplot.h>

class ChartPlot : public QCustomPlot {
    Q_OBJECT
public:
    enum class Grip { None, KeyLow, KeyHigh, ValueLow, ValueHigh };

    explicit ChartPlot(QWidget* parent = nullptr);

    void setKeyValueAxes(QCPAxis* keyAxis, QCPAxis* valueAxis);
    QCPAxis* keyAxis() const { return m_keyAxis; }
    QCPAxis* valueAxis() const { return m_valueAxis; }

    // Where a grip is drawn and answers the mouse, in widget pixels.
    QRectF gripRect(Grip grip) const;
    Grip gripAt(const QPointF& pos) const;

signals:
    // Any press: button, keyboard modifiers, widget position.
    void pressed(int button, int modifiers, double x, double y);
    // A left press or drag inside the plot area, in chart coordinates.
    void cursorPlaced(double key, double value);
    // The right-button drag or a grip changed the ranges.
    void rangesDragged();
    // The mouse moved over the chart with no button held.
    void hovered(const QPointF& pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Cursor, Move, Grip };
    double keyPixel(const QPointF& pos) const;
    double valuePixel(const QPointF& pos) const;
    void placeCursor(const QPointF& pos);

    QCPAxis* m_keyAxis = nullptr;
    QCPAxis* m_valueAxis = nullptr;
    Drag m_drag = Drag::None;
    Grip m_grip = Grip::None;
    QPointF m_start;
    QCPRange m_keyStart, m_valueStart;
};
