#pragma once
// Where a window opens, by the width of the screen in twips (1/1440 inch): on a wide screen
// centred, on a middling one centred at the top, on a narrow one maximised.
class QSize;
class QString;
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
// Gives the window its size, no larger than the screen's free area less room for a frame, then
// places it.
void placeSized(QWidget* window, const QSize& size, const Limits& limits = {});
// Room kept for a window manager's title bar and borders until the real frame is known.
QSize frameAllowance();
// Once the window manager has framed the window (the first moments after it shows), a frame
// that reaches past the screen's free area (under a panel, below the screen's edge) is
// shrunk and moved into it. place() and placeSized() ask for this themselves.
void keepFrameOnScreen(QWidget* window);

// A size kept between runs under [key] Size= ("1100x700"), for a window the user resizes.
QSize rememberedSize(const QString& key, const QSize& otherwise);
void rememberSize(const QWidget* window, const QString& key);

} // namespace WindowPlacement
