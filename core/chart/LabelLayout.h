#pragma once
// Mark labels placed so that none overprints another. Each label, taken in the order given
// (along the sample axis), goes to the first of a few staggered rows where its box clears every
// label already placed; a label that fits no row is left out (its mark keeps the full text as a
// tooltip). Boxes are in pixels; a row moves a label by one step down the page.
#include <QRectF>
#include <vector>

namespace LabelLayout {

inline constexpr int NotShown = -1;

// rows: how many staggered places to try (at least 1); step: the pixel offset of one row along
// stagger (a vector, so that a rotated chart staggers sideways); gap: free pixels kept around a box.
// within: when valid, a row is tried only where the whole box stays inside it (the plot's edge),
// so that no label is drawn cut off or over the axis.
std::vector<int> place(const std::vector<QRectF>& boxes, int rows, QPointF step, double gap,
                       const QRectF& within = QRectF());

} // namespace LabelLayout
