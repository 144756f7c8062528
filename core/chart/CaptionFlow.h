#pragma once
// The chart's caption slots laid out so that none is cut: left to right, each in a cell as wide
// as its text rounded up to a step (so that a read-out does not jump with every digit), wrapping
// to a new line when the next cell would not fit. A text wider than the whole line gets a line
// of its own.
#include <vector>

namespace CaptionFlow {

struct Place {
    int x = 0;
    int line = 0;
};

// widths: the texts' widths in pixels (0: an empty slot, which takes no place).
std::vector<Place> flow(const std::vector<int>& widths, int available, int gap, int step);
// Lines used by a flow (at least 1).
int lines(const std::vector<Place>& places, const std::vector<int>& widths);

} // namespace CaptionFlow
