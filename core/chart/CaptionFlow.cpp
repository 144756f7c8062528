/*
 * Lays caption texts out left to right in cells rounded up to a step, wrapping when a text would
 * pass the available width; lines then counts the rows that the non-empty slots of that layout
 * take.
 */
#include "core/chart/CaptionFlow.h"

#include <algorithm>

namespace CaptionFlow {

std::vector<Place> flow(const std::vector<int>& widths, int available, int gap, int step)
{
    std::vector<Place> places(widths.size());
    int x = 0, line = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        // An empty slot gets the current place but takes no room, so the next text starts at the
        // same x.
        if (widths[i] <= 0) {
            places[i] = {x, line};
            continue;
        }
        // Width 37, gap 4, step 10: (37+4+9)/10*10 = 50; a step of 0 or less uses width plus gap
        // unrounded.
        const int cell = step > 0 ? (widths[i] + gap + step - 1) / step * step : widths[i] + gap;
        // Only the text itself must fit, not its gap; x > 0 keeps a text wider than the line on a
        // line of its own instead of wrapping forever.
        if (x > 0 && x + widths[i] > available) {
            x = 0;
            ++line;
        }
        places[i] = {x, line};
        x += cell;
    }
    return places;
}

int lines(const std::vector<Place>& places, const std::vector<int>& widths)
{
    int last = 0;
    for (size_t i = 0; i < places.size() && i < widths.size(); ++i)
        if (widths[i] > 0)
            last = std::max(last, places[i].line);
    return last + 1;
}

} // namespace CaptionFlow
