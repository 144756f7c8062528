// The log viewer's channel boxes, fills and display options: the channel table's colours on the
// labels, the "Grid colour", "Back colour", "Thick lines" and "Tick 7 - 32" boxes, rotating
// and clearing the chart; the chart lightened while a file opens and the colour a button is
// painted.
#include "ui/viewer/LogViewer.h"

#include "core/chart/ChannelTable.h"
#include "core/chart/DisplayLook.h"
#include "ui/viewer/StripChart.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/ShapeWidget.h"
#include "ui/widgets/WindowLook.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

QColor rgb(ChannelTable::Rgb colour) { return QColor(QRgb(colour)); }

} // namespace

// ---- channels and display options

void LogViewer::channelBoxClicked(int channel)
{
    // Func labels are indexed from 1, so channel ch uses Func[ch + 1]; the clicked channel also
    // becomes the scale channel.
    Strip1->setSelectedChannel(channel);
    Strip1->setChannelVisible(Func[size_t(channel + 1)]->isChecked());
    Strip1->setScaleChannel(channel);
    refreshBetweenPoints();
    if (channel != 6)
        focusInformation();
}

// Fill is flipped on the chart. The marker shape shows the channel's colour while filled and the
// MarkerOff colour otherwise.
void LogViewer::toggleFill(int channel)
{
    Strip1->setSelectedChannel(channel);
    if (Strip1->channelFill()) {
        Strip1->setChannelFill(false);
        Shape[size_t(channel)]->setColour(rgb(ChannelTable::MarkerOff));
    } else {
        Strip1->setChannelFill(true);
        Shape[size_t(channel)]->setColour(rgb(ChannelTable::colour(channel)));
    }
}

void LogViewer::applyGridColour()
{
    Strip1->setGridColour(rgb(Grid_Color->isChecked() ? ChannelTable::DarkGrid : ChannelTable::LightGrid));
}

void LogViewer::applyBackColour()
{
    const bool dark = Check_back->isChecked();
    Strip1->setBackColour(rgb(dark ? ChannelTable::DarkBack : ChannelTable::LightBack));
    // Channels 2, 14 and 26 take a colour that depends on the background, so they are recoloured
    // whenever the background changes.
    for (int ch : {2, 14, 26}) {
        Strip1->setSelectedChannel(ch);
        Strip1->setChannelColour(rgb(ChannelTable::traceColour(ch, dark)));
    }
}

void LogViewer::applyThickLines()
{
    const int width = CheckLINE->isChecked() ? 2 : 1;
    // Only the first ThickChannels channels follow the box; the others keep their width.
    for (int ch = 0; ch < ChannelTable::ThickChannels; ++ch) {
        Strip1->setSelectedChannel(ch);
        Strip1->setLineWidth(width);
    }
}

void LogViewer::applyTickAll()
{
    const bool on = CheckALL->isChecked();
    // Only channels from FirstOptional up are ticked or unticked, each on its Func label and on
    // the chart.
    for (int ch = ChannelTable::FirstOptional; ch < Channels; ++ch) {
        Func[size_t(ch + 1)]->setChecked(on);
        Strip1->setSelectedChannel(ch);
        Strip1->setChannelVisible(on);
    }
    refreshBetweenPoints();
}

void LogViewer::applyLook()
{
    const bool day = DaylightLook->isChecked();
    if (day) {
        Strip1->setBackColour(rgb(DisplayLook::DaylightBack));
        Strip1->setGridColour(rgb(DisplayLook::DaylightGrid));
    } else {
        applyGridColour();
        applyBackColour();
    }
    // The loop sets the light-background colours on every channel. So outside daylight,
    // applyBackColour runs again afterwards, and the thick channels get their width back from the
    // box, since the loop only reset channels from ThickChannels up to 1.
    for (int ch = 0; ch < Channels; ++ch) {
        Strip1->setSelectedChannel(ch);
        Strip1->setChannelColour(rgb(day ? DisplayLook::daylightTrace(ch) : ChannelTable::traceColour(ch, false)));
        if (ch >= ChannelTable::ThickChannels || day)
            Strip1->setLineWidth(day ? DisplayLook::DaylightLineWidth : 1);
    }
    if (!day) {
        applyBackColour(); // the traces that turn white on the dark background
        applyThickLines();
    }
    for (int ch = 1; ch <= Channels; ++ch)
        for (QWidget* w : {static_cast<QWidget*>(Func[size_t(ch)]), static_cast<QWidget*>(DaTa[size_t(ch)])})
            WindowLook::setBold(w, day);
    styleMathTraces();
}

// Orientation 1 becomes 0; any other value becomes 1.
void LogViewer::rotateChart() { Strip1->setOrientation(Strip1->orientation() == 1 ? 0 : 1); }

void LogViewer::clearChartLine()
{
    Strip1->clear();
    Strip1->setPointCount(0);
}

void LogViewer::lightenChart()
{
    // The busy colours replace only the light background, so a dark or daylight chart is left as
    // it is.
    if (Strip1->backColour() == rgb(ChannelTable::LightBack)) {
        Strip1->setBackColour(rgb(ChannelTable::BusyBack));
        Strip1->setGridColour(rgb(ChannelTable::BusyGrid));
    }
}

void LogViewer::paintButton(QPushButton* button, const QColor& colour)
{
    // The colour is kept as a property because buttonColour reads it back from there, not from the
    // style sheet.
    button->setProperty("colour", colour);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(colour.name()));
}

// A button never painted has no property, so this returns an invalid QColor.
QColor LogViewer::buttonColour(const QPushButton* button) { return button->property("colour").value<QColor>(); }
