#pragma once
// What the log viewer keeps for the whole run, from one log and one opening of the window to
// the next: the last log's channel types, units and mode, the last marker value met while
// loading, the cursor marks and time points (positions in samples), and the math channels whose
// traces the user hid.
#include "core/logs/LogDecoder.h"

#include <QStringList>

struct ViewerState {
    LogHeaderState header;
    double LastMarker = 0;

    double StartMark = 0;
    double FinishMark = 0;
    double ZeroMark = 0;
    double TimePoint1 = 0;
    double TimePoint2 = 0;
    double TimeDiff = 0;

    // By name, so that a channel keeps its box through edits of the library that move it.
    QStringList HiddenMath;
};
