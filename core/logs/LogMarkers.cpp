/*
 * Turns each change of the marker value into a mark. In lap mode the mark reads "Lap" and the
 * number; otherwise the values 1 to 6 get drag-strip labels and any other value gets an unlabelled
 * mark.
 */
#include "core/logs/LogMarkers.h"

std::optional<MarkerMark> dragStripLabel(double value)
{
    static const char* const labels[] = {"Start", "60 ft", "330 ft", "660 ft", "1000 ft", "1320 ft"};
    for (int i = 1; i <= 6; ++i)
        if (value == double(i))
            return MarkerMark{value, ByteText(labels[i - 1]), i % 2 == 1 ? -2.0 : -6.0};
    return std::nullopt;
}

ByteText plainNumber(double value) { return QByteArray::number(value, 'g', 15); }

std::optional<MarkerMark> markerStep(double value, double& lastMarker, bool lapMode)
{
    if (value == lastMarker)
        return std::nullopt;
    lastMarker = value;
    if (lapMode)
        return MarkerMark{value, "Lap " + plainNumber(value), -6.0};
    if (auto labelled = dragStripLabel(value))
        return labelled;
    return MarkerMark{value, std::nullopt, 0};
}
