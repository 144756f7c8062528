#pragma once
// The stored look ([Display] Theme) on a window's widgets: in daylight a white background, black
// text and bold labels. The classic look leaves a window as it was built.
class QPalette;
class QWidget;

namespace WindowLook {

// Daylight on a window and every child that does not paint its own colours (the dash face keeps
// its dark panel: it is a picture of the unit).
void applyStored(QWidget* window);
QPalette daylightPalette();
void setBold(QWidget* widget, bool bold);

} // namespace WindowLook
