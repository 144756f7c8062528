/*
 * Picks where a window opens from its screen's width in twips, then moves or maximises it. place
 * measures the screen, screenTwips converts its pixel width, and placementFor checks the two
 * limits, the wider one first.
 */
#include "ui/shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

Placement placementFor(int screenTwips, int centreAbove, int topAbove)
{
    // Both tests are strict: a screen of exactly 25100 twips falls through to the top-centred
    // case.
    if (screenTwips > centreAbove)
        return Placement::Centre;
    if (screenTwips > topAbove)
        return Placement::TopCentre;
    return Placement::Maximise;
}

int screenTwips(int pixels, double logicalDpi)
{
    // The DPI is rounded to a whole number, and 64-bit arithmetic keeps the product from
    // overflowing. For example, 1920 px at 96 DPI gives 28800 twips (centred), and 1366 px gives
    // 20490 (top-centred). A DPI of zero or less gives 0, which maximises under the default
    // limits.
    return logicalDpi > 0 ? int(qint64(pixels) * 1440 / qint64(logicalDpi + 0.5)) : 0;
}

void place(QWidget* window, int centreAbove, int topAbove)
{
    // A window that has no screen yet is measured on the primary screen. With no screen at all, it
    // is left where it is.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    switch (
        placementFor(screenTwips(screen->geometry().width(), screen->logicalDotsPerInchX()), centreAbove, topAbove)) {
    case Placement::Centre: window->move(area.center() - QPoint(window->width() / 2, window->height() / 2)); break;
    case Placement::TopCentre: window->move(area.center().x() - window->width() / 2, area.top()); break;
    case Placement::Maximise: window->setWindowState(window->windowState() | Qt::WindowMaximized); break;
    }
}

} // namespace WindowPlacement
