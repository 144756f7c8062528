#pragma once
// Where a window opens, by the width of the screen in twips (1/1440 inch): on a wide screen
// centred, on a middling one centred at the top, on a narrow one maximised.
class QSize;
class QWidget;

namespace WindowPlacement {

enum class Placement { Centre, TopCentre, Maximise };

// The screen widths that choose the placement, and the gap above a window centred at the top.
// The defaults are the main window's and the viewer's; the programmer and the updater open
// centred above 12000 twips and at the top, 50 twips down, above 9600.
struct Limits {
    int centreAbove = 25100;
    int topAbove = 19000;
    int topMarginTwips = 0;
};

Placement placementFor(int screenTwips, int centreAbove = 25100, int topAbove = 19000);
int screenTwips(int pixels, double logicalDpi);
// Places the window, at its present size, on its screen.
void place(QWidget* window, const Limits& limits = {});
// Gives the window its size, no larger than the screen's free area, then places it.
void placeSized(QWidget* window, const QSize& size, const Limits& limits = {});

} // namespace WindowPlacement
