/*
 * Greedy placement: each box, in order, tries rows 0, 1, and so on, and takes the first row whose
 * shifted box stays inside within and, widened by gap, meets no box already taken. The result
 * holds the chosen row for each box, or NotShown.
 */
#include "core/chart/LabelLayout.h"

namespace LabelLayout {

std::vector<int> place(const std::vector<QRectF>& boxes, int rows, QPointF step, double gap, const QRectF& within)
{
    std::vector<int> placed(boxes.size(), NotShown);
    std::vector<QRectF> taken;
    taken.reserve(boxes.size());
    const QMarginsF around(gap, gap, gap, gap);
    for (size_t i = 0; i < boxes.size(); ++i) {
        // A rows value below 1 still tries row 0, so every label gets at least one chance.
        for (int row = 0; row < std::max(rows, 1); ++row) {
            const QRectF box = boxes[i].translated(step * row);
            if (within.isValid() && !within.contains(box))
                continue;
            const QRectF wide = box.marginsAdded(around);
            bool clear = true;
            for (auto it = taken.rbegin(); it != taken.rend() && clear; ++it)
                clear = !wide.intersects(*it);
            if (clear) {
                placed[i] = row;
                taken.push_back(box);
                break;
            }
        }
    }
    return placed;
}

} // namespace LabelLayout
