#pragma once
// How one channel of the strip chart is drawn.
#include <QColor>

struct TraceStyle {
    QColor colour = Qt::black;
    int width = 1; // 1 or 2 pixels
    bool visible = true;
    bool fill = false; // area between the trace and the zero line
};
