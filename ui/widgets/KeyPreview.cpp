/*
 * Application-wide event filter parented to the window: while on, each key press and release aimed
 * at a widget of that window reaches the handlers first, and most are then consumed.
 */
#include "ui/widgets/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

KeyPreview::KeyPreview(QWidget* window, Pressed pressed, Released released)
    : QObject(window), m_window(window), m_pressed(std::move(pressed)), m_released(std::move(released))
{
    // Filtering the whole application catches the keys whichever child has the focus.
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() = default;

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !m_on)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys in other windows and in the menu bar pass through untouched.
    if (!widget || widget->window() != m_window || qobject_cast<QMenuBar*>(widget))
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const bool modifierKey = key.key() == Qt::Key_Shift || key.key() == Qt::Key_Control || key.key() == Qt::Key_Alt ||
                             key.key() == Qt::Key_Meta;
    if (type == QEvent::KeyPress)
        m_pressed(key);
    else if (!key.isAutoRepeat())
        m_released();
    // A modifier on its own is reported and then passed on; every other key stops here.
    return !modifierKey;
}
