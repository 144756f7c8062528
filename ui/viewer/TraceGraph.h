#pragma once
// A chart trace drawn by QCustomPlot only while the window holds fewer samples than pixel
// columns; with more, TraceImage draws its line.
#include "ui/viewer/TraceImage.h"

#include <functional>
#include <qcustomplot.h>

class TraceGraph : public QCPGraph {
    Q_OBJECT
public:
    // shift: where the trace's sample 0 lies on the key axis (a reference run laid over the log).
    TraceGraph(
        QCPAxis* keyAxis, QCPAxis* valueAxis, std::function<int()> pointCount,
        std::function<double()> shift = [] { return 0.0; })
        : QCPGraph(keyAxis, valueAxis), m_pointCount(std::move(pointCount)), m_shift(std::move(shift))
    { }

protected:
    void draw(QCPPainter* painter) override
    {
        if (TraceImage::linesFromImage(keyAxis(), m_pointCount(), m_shift()))
            return;
        QCPGraph::draw(painter);
    }

private:
    std::function<int()> m_pointCount;
    std::function<double()> m_shift;
};
