#pragma once
// A band of the chart layout showing some of the nine caption slots side by side.
#include <QStringList>
#include <QVector>
#include <qcustomplot.h>

class CaptionRow : public QCPLayoutElement {
    Q_OBJECT
public:
    // slots: the slot numbers shown, left to right, in equal cells.
    CaptionRow(QCustomPlot* plot, QVector<int> slotNumbers, const QStringList& texts, bool bold);

    void setTextColour(const QColor& colour) { m_colour = colour; }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    QVector<int> m_slots;
    const QStringList& m_texts; // the chart's nine slot texts, index 0 = slot 1
    QFont m_font;
    QColor m_colour = Qt::black;
};
