#pragma once
// One channel against another, a dot per sample, coloured by a third channel or by lap. The dots
// are drawn straight into one image (a few passes over the points, no item per point), so a
// one-hour log of 36,000 points redraws within a frame. The point under the mouse is ringed and
// reported; a click reports its sample.
#include <QImage>
#include <QWidget>
#include <vector>

class ScatterView : public QWidget {
    Q_OBJECT
public:
    enum class Colouring { None, Lap, Channel };

    struct Points {
        std::vector<double> x, y;
        std::vector<double> colour; // the lap or the colour channel's reading per point (Colouring)
        std::vector<qsizetype> sample; // the sample each point stands for
        QString xName, yName;
        Colouring colouring = Colouring::None;
    };

    explicit ScatterView(QWidget* parent = nullptr);

    void setPoints(Points points);
    const Points& points() const { return m_points; }
    // The point nearest a position in the widget, within a few pixels; -1 when none.
    qsizetype pointAt(QPointF position) const;
    // Where a point is drawn (for tests and the ring).
    QPointF pointPosition(qsizetype point) const;
    qsizetype hoveredPoint() const { return m_hovered; }

    // The colour of a lap's dots, and of a channel's reading from low to high (share 0..1).
    static QColor lapColour(double lap);
    static QColor rampColour(double share);

signals:
    void hovered(qsizetype point); // -1 when the mouse leaves every point
    void clicked(qsizetype point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Axis {
        double low = 0, high = 1;
        std::vector<double> ticks;
    };
    Points m_points;
    Axis m_x, m_y;
    double m_colourLow = 0, m_colourHigh = 1;
    QImage m_image; // the dots and axes, redrawn when the points or the size change
    bool m_stale = true;
    qsizetype m_hovered = -1;

    QRectF plotArea() const;
    void render();
    void setHovered(qsizetype point);
};
