/*
 * Chooses where a window opens from the screen width in twips, sizes it to fit the screen's free
 * area, and then watches it briefly. That watch pulls the window manager's real frame back inside
 * the free area once it is known. It also stores and restores a user-chosen size as "WxH" text in
 * the application settings.
 */
#include "ui/widgets/WindowPlacement.h"

#include "core/base/AppSettings.h"
#include "core/base/StoredText.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace WindowPlacement {

// Both limits are strict, so a width exactly at centreAbove is not centred. For example, with the
// defaults 28800 gives Centre, 20490 gives TopCentre and 19000 gives Maximise.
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
    // The DPI is rounded to a whole number before the integer division. For example, 1920 px at 96
    // dpi gives 1920*1440/96 = 28800. A DPI of 0 or less gives 0, which places the window
    // maximised.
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
    keepFrameOnScreen(window);
}

QSize frameAllowance() { return {16, 40}; }

void placeSized(QWidget* window, const QSize& size, const Limits& limits)
{
    // The window takes the full size first, so it keeps that size even when no screen is found.
    window->resize(size);
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // For example, 1200x1100 on a free area of 1920x1040 becomes 1200x1000, since the frame
    // allowance is 16x40.
    window->resize(size.boundedTo(screen->availableGeometry().size() - frameAllowance()));
    place(window, limits);
}

namespace {
// Watches a window's first moments on screen: the frame arrives with the window manager's
// reparenting, a little after show().
class FrameFit : public QObject {
public:
    static constexpr int WatchMs = 3000;
    explicit FrameFit(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("FrameFit"));
        m_clock.start();
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize)
            QTimer::singleShot(0, this, [this] { fit(); });
        // The event always goes on to the window.
        return false;
    }

private:
    void fit()
    {
        // Once WatchMs has passed, the next watched event deletes the watcher. Until then it stays
        // installed.
        if (m_clock.elapsed() > WatchMs) {
            deleteLater();
            return;
        }
        QWidget* w = m_window;
        if (!w || !w->isVisible() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        QScreen* screen = w->screen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const QRect frame = w->frameGeometry();
        if (area.contains(frame))
            return;
        const QSize decoration = frame.size() - w->geometry().size();
        // The client area shrinks until the frame fits, but never below minimumSize, so a large
        // minimum can still overflow.
        const QSize client = w->size().boundedTo(area.size() - decoration).expandedTo(w->minimumSize());
        if (client != w->size())
            w->resize(client);
        const QSize framed = client + decoration;
        // When the frame is wider than the area, the upper bound drops to area.left() and the
        // frame sticks to the left edge. The same holds for y with the top edge.
        const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - framed.width()));
        const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - framed.height()));
        if (QPoint(x, y) != frame.topLeft())
            w->move(x, y); // a top-level window moves by its frame
    }

    QPointer<QWidget> m_window;
    QElapsedTimer m_clock;
};
} // namespace

void keepFrameOnScreen(QWidget* window)
{
    // The object name is how an existing watcher is found, so repeated calls never install a
    // second one.
    if (!window->findChild<QObject*>(QStringLiteral("FrameFit"), Qt::FindDirectChildrenOnly))
        new FrameFit(window);
}

QSize rememberedSize(const QString& key, const QSize& otherwise)
{
    const QString text = storedText(*openAppSettings(), key + QStringLiteral("/Size")).value_or(QString());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^\\s*(\\d{3,5})\\s*x\\s*(\\d{3,5})\\s*$")).match(text);
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : otherwise;
}

void rememberSize(const QWidget* window, const QString& key)
{
    // A maximised, full-screen or minimised window leaves the last normal size stored.
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    auto settings = openAppSettings();
    settings->setValue(key + QStringLiteral("/Size"),
                       QStringLiteral("%1x%2").arg(window->width()).arg(window->height()));
}

} // namespace WindowPlacement
