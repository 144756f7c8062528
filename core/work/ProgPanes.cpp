/*
 * Holds what the programming window shows and emits one signal per change so the bound widgets
 * redraw. Most setters return early on an unchanged value, but setMessage and setBar emit every
 * time.
 */
#include "core/work/ProgPanes.h"

#include <algorithm>

// The header gives m_enabled no initializer, so this fill is what starts every command button
// enabled.
ProgPanes::ProgPanes(QObject* parent) : QObject(parent) { std::fill(std::begin(m_enabled), std::end(m_enabled), true); }

void ProgPanes::setMessage(const ByteText& caption, Colour colour)
{
    m_message = caption;
    m_messageColour = colour;
    emit messageChanged();
}

void ProgPanes::setBar(int value)
{
    // Out-of-range values are pinned, and the signal carries the pinned value: -5 shows 0 and 40
    // shows 32.
    m_bar = std::clamp(value, 0, 32);
    emit barChanged(m_bar);
}

void ProgPanes::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit captionChanged();
}

void ProgPanes::setEnabled(Button b, bool on)
{
    if (m_enabled[int(b)] == on)
        return;
    m_enabled[int(b)] = on;
    emit buttonsChanged();
}

void ProgPanes::setImageColours(bool on)
{
    if (m_imageColours == on)
        return;
    m_imageColours = on;
    // Image colours share buttonsChanged with setEnabled because both change how the buttons are
    // drawn.
    emit buttonsChanged();
}

void ProgPanes::setBusy(bool on)
{
    if (m_busy == on)
        return;
    m_busy = on;
    emit busyChanged(on);
}

void ProgPanes::showFailure(const ByteText& caption)
{
    setMessage(caption, Colour::Red);
    setBar(0);
}

void ProgPanes::showNoConnection()
{
    static const char kNoConnection[] = "<- No Connection to Dash ->";
    // The same text goes to the debug log and, through showFailure, to the status line in red with
    // the bar at 0.
    Text1.set(kNoConnection);
    showFailure(kNoConnection);
}
