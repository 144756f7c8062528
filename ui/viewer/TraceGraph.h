#pragma once
// A chart trace drawn by QCustomPlot only while the window holds fewer samples than pixel
// columns; with more, TraceImage draws its line.
#include "ui/viewer/TraceImage.h"

#include <functional>
#include <qcustomplot.h>

class TraceGraph : public QCPGraph {
    Q_OBJECT
public:
    TraceGraph(QCPAxis* keyAxis, QCPAxis* valueAxis, std::function<int()> pointCount)
        : QCPGraph(keyAxis, valueAxis), m_pointCount(std::move(pointCount))
    {
    }

protected:
    void draw(QCPPainter* painter) override
    {
        if (TraceImage::linesFromImage(keyAxis(), m_pointCount()))
            return;
        QCPGraph::draw(painter);
    }

private:
    std::function<int()> m_pointCount;
};
