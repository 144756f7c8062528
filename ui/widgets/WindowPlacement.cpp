#include "ui/widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

Placement placementFor(int screenTwips, int centreAbove, int topAbove)
{
    if (screenTwips > centreAbove)
        return Placement::Centre;
    if (screenTwips > topAbove)
        return Placement::TopCentre;
    return Placement::Maximise;
}

int screenTwips(int pixels, double logicalDpi)
{
    return logicalDpi > 0 ? int(qint64(pixels) * 1440 / qint64(logicalDpi + 0.5)) : 0;
}

void place(QWidget* window, const Limits& limits)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int twips = screenTwips(screen->geometry().width(), screen->logicalDotsPerInchX());
    switch (placementFor(twips, limits.centreAbove, limits.topAbove)) {
    case Placement::Centre: window->move(area.center() - QPoint(window->width() / 2, window->height() / 2)); break;
    case Placement::TopCentre:
        window->move(area.center().x() - window->width() / 2,
                     area.top() + int(limits.topMarginTwips * screen->logicalDotsPerInchY() / 1440.0));
        break;
    case Placement::Maximise: window->setWindowState(window->windowState() | Qt::WindowMaximized); break;
    }
}

void placeSized(QWidget* window, const QSize& size, const Limits& limits)
{
    window->resize(size);
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->resize(size.boundedTo(screen->availableGeometry().size()));
    place(window, limits);
}

} // namespace WindowPlacement
