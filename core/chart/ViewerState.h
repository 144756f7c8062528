#pragma once
// What the log viewer keeps for the whole run, from one log and one opening of the window to
// the next: the last log's channel types, units and mode, the last marker value met while
// loading, and the cursor marks and time points (positions in samples).
#include "core/logs/LogDecoder.h"

struct ViewerState {
    LogHeaderState header;
    double LastMarker = 0;

    double StartMark = 0;
    double FinishMark = 0;
    double ZeroMark = 0;
    double TimePoint1 = 0;
    double TimePoint2 = 0;
    double TimeDiff = 0;
};
