#pragma once
// A band of the chart layout showing some of the nine caption slots, each as wide as its text
// and wrapped onto more lines when the chart is narrow (CaptionFlow), so no caption is cut.
#include <QStringList>
#include <QVector>
#include <qcustomplot.h>

class CaptionRow : public QCPLayoutElement {
    Q_OBJECT
public:
    // slotNumbers: the slot numbers shown, left to right.
    CaptionRow(QCustomPlot* plot, QVector<int> slotNumbers, const QStringList& texts, bool bold);

    void setTextColour(const QColor& colour) { m_colour = colour; }
    // Lines the texts take at a width (the band's height follows).
    int linesAt(int width) const;

    QSize minimumOuterSizeHint() const override;
    QSize maximumOuterSizeHint() const override;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    std::vector<int> widths() const;
    int availableWidth() const;
    int lineHeight() const;

    QVector<int> m_slots;
    const QStringList& m_texts; // the chart's nine slot texts, index 0 = slot 1
    QFont m_font;
    QColor m_colour = Qt::black;
};
