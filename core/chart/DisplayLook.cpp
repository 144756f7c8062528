/*
 * Reads and writes the theme and scale kept under Display/ in the settings, and darkens channel
 * traces until they stand out on the white daylight background.
 */
#include "core/chart/DisplayLook.h"
#include "core/base/StoredText.h"

namespace DisplayLook {

namespace {
const QString kTheme = QStringLiteral("Display/Theme");
const QString kScale = QStringLiteral("Display/Scale");
} // namespace

Theme storedTheme(QSettings& settings)
{
    // Anything other than "daylight", in any case and with spaces trimmed, reads as classic, a
    // missing key included.
    const QString text = storedText(settings, kTheme).value_or(QString()).trimmed();
    return text.compare(QLatin1String("daylight"), Qt::CaseInsensitive) == 0 ? Theme::Daylight : Theme::Classic;
}

void storeTheme(QSettings& settings, Theme theme)
{
    settings.setValue(kTheme, theme == Theme::Daylight ? QStringLiteral("daylight") : QStringLiteral("classic"));
    settings.sync();
}

double storedScale(QSettings& settings)
{
    bool ok = false;
    const double scale = storedText(settings, kScale).value_or(QString()).trimmed().toDouble(&ok);
    // Text that is not a number, or a number outside 1..3, gives 0.
    return ok && scale >= 1.0 && scale <= 3.0 ? scale : 0.0;
}

ChannelTable::Rgb daylightTrace(int channel)
{
    ChannelTable::Rgb c = ChannelTable::traceColour(channel, false);
    // Each pass cuts every byte to three quarters, stopping once the contrast with white reaches
    // 3:1 or after 8 passes.
    for (int step = 0; step < 8 && ChannelTable::contrast(c, DaylightBack) < 3.0; ++step) {
        const auto darker = [&](int shift) { return ((((c >> shift) & 0xFF) * 3) / 4) << shift; };
        c = darker(16) | darker(8) | darker(0);
    }
    return c;
}

} // namespace DisplayLook
