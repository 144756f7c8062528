#pragma once
// The marks and texts placed on the strip chart, and the zero marker's line. Mark labels (the
// drag-strip distances and lap numbers) are placed after each layout so that none overprints
// another (LabelLayout): staggered, or left out with their full text in the tooltip of the
// mark.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>
#include <optional>

class QCustomPlot;
class QCPAbstractItem;
class QCPAxis;
class QCPItemStraightLine;
class QCPItemText;

class ChartMarks {
public:
    // A mark or a text placed on the chart.
    struct Mark {
        double x = 0;
        double y = 0;
        QColor colour;
        int style = 0; // the mark style, or the text style for a text
        QString text; // empty for a mark
        bool label = false; // a mark's label, placed so that labels never overprint
        bool shown = true; // false while a label has no room
    };

    explicit ChartMarks(QCustomPlot* plot);

    void clear();
    void setAxes(QCPAxis* keyAxis, QCPAxis* valueAxis);
    void addMark(double x, double y, const QColor& colour, int style);
    void addText(double x, double y, const QColor& colour, int style, const QString& text, bool label);
    const QVector<Mark>& marks() const { return m_marks; }

    // The zero marker: a line across the chart at a sample position, or none.
    void setZeroLine(std::optional<double> x);
    std::optional<double> zeroLine() const { return m_zero; }

    // Places the labels for the axes' present ranges and pixels (after each layout).
    void placeLabels();
    // The labels of the mark nearest a widget position (within a few pixels), one per line.
    QString labelsNear(const QPointF& pos) const;

private:
    QCustomPlot* m_plot;
    QCPAxis* m_keyAxis = nullptr;
    QCPAxis* m_valueAxis = nullptr;
    QVector<Mark> m_marks;
    QList<QCPAbstractItem*> m_items;
    QVector<QCPItemText*> m_texts; // one per text in m_marks order (nullptr for marks)
    QCPItemStraightLine* m_zeroItem = nullptr;
    QCPItemText* m_zeroText = nullptr;
    std::optional<double> m_zero;
};
