#pragma once
// The dash's timing marks on the marker channel: every change of its value while a log loads
// becomes a mark, labelled with the drag-strip distance or the lap number.
#include "core/base/ByteText.h"
#include <QtGlobal>
#include <optional>

struct MarkerMark {
    double value = 0; // the mark's height: the marker value itself
    std::optional<ByteText> text; // the label, if any
    double textHeight = 0;
};

// "Start", "60 ft", "330 ft", "660 ft", "1000 ft", "1320 ft" for the exact values 1..6, with the
// heights -2 and -6 alternating; nothing for other values.
std::optional<MarkerMark> dragStripLabel(double value);

// The marker step of one record. lastMarker is the viewer's LastMarker, kept across loads.
// Returns the mark to draw when the value changed.
std::optional<MarkerMark> markerStep(double value, double& lastMarker, bool lapMode);

// A marker value written as a plain number ("3", "2.5").
ByteText plainNumber(double value);
