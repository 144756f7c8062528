#pragma once
// What a trace covers in each pixel column of the key axis, so that a chart of many more samples
// than columns can be drawn one span per column instead of one line segment per sample.
#include <cstddef>
#include <vector>

struct ColumnExtent {
    double lo;
    double hi; // lo > hi (or either not a number, a gap of empty samples): none in this column
    bool empty() const { return !(lo <= hi); }
};

// The samples lie at pixel keyOffset + i * keyStep (i = 0..count-1, pixels counted from the first
// column) and are joined by straight lines. For each of the columns, out receives the lowest and
// highest value the lines take inside it. dash > 0: only runs of `dash` columns with gaps of
// `dash` between them (a dashed line; the gaps stay empty and cost nothing).
void traceColumnExtents(const double* values, std::size_t count, double keyOffset, double keyStep, int columns,
                        std::vector<ColumnExtent>& out, int dash = 0);
