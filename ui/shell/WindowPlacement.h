#pragma once
// Where a window opens, by the width of the screen in twips (1/1440 inch): on a wide screen
// centred, on a middling one centred at the top, on a narrow one maximised.
class QWidget;

namespace WindowPlacement {

enum class Placement { Centre, TopCentre, Maximise };

// The main window's and the viewer's limits: wider than 25100 twips centred, wider than 19000
// centred at the top, otherwise maximised.
Placement placementFor(int screenTwips, int centreAbove = 25100, int topAbove = 19000);
int screenTwips(int pixels, double logicalDpi);
// Places the window, at its present size, on its screen.
void place(QWidget* window, int centreAbove = 25100, int topAbove = 19000);

} // namespace WindowPlacement
