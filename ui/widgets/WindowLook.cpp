/*
 * Builds the daylight palette and applies it, with bold fonts, to a window when the stored theme
 * is Daylight. Every other theme leaves the window untouched.
 */
#include "ui/widgets/WindowLook.h"
#include "core/base/AppSettings.h"
#include "core/chart/DisplayLook.h"
#include <QPalette>
#include <QWidget>

namespace WindowLook {

QPalette daylightPalette()
{
    const QColor back = QColor::fromRgb(DisplayLook::DaylightBack);
    const QColor text = Qt::black;
    const QColor button(0xF0, 0xF0, 0xF0);
    const QColor dimmed(0x66, 0x66, 0x66); // 4.5:1 and more on white and on the buttons
    // The two-colour constructor derives the remaining roles. The loop then overrides the main
    // roles in all three groups, so only disabled widgets draw their text in the dimmed grey.
    QPalette p(button, back);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor fore = group == QPalette::Disabled ? dimmed : text;
        p.setColor(group, QPalette::Window, back);
        p.setColor(group, QPalette::Base, back);
        p.setColor(group, QPalette::AlternateBase, button);
        p.setColor(group, QPalette::Button, button);
        p.setColor(group, QPalette::WindowText, fore);
        p.setColor(group, QPalette::Text, fore);
        p.setColor(group, QPalette::ButtonText, fore);
        p.setColor(group, QPalette::ToolTipBase, back);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, dimmed);
        p.setColor(group, QPalette::Highlight, QColor(0x00, 0x50, 0xA0));
        // Selected text is drawn in the background colour on the dark blue highlight.
        p.setColor(group, QPalette::HighlightedText, back);
    }
    return p;
}

void setBold(QWidget* widget, bool bold)
{
    QFont f = widget->font();
    f.setBold(bold);
    widget->setFont(f);
}

void applyStored(QWidget* window)
{
    if (DisplayLook::storedTheme(*openAppSettings()) != DisplayLook::Theme::Daylight)
        return;
    window->setPalette(daylightPalette());
    // Without auto-fill, the palette's Window colour would not be painted behind a top-level
    // window.
    window->setAutoFillBackground(true);
    setBold(window, true);
}

} // namespace WindowLook
