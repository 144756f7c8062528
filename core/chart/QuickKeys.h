#pragma once
// The log viewer's quick keys: which command a key press is, by the physical key (letters with
// or without Shift; comma, full stop, minus, equals and the digits of the main keyboard, whatever
// Shift turns them into on a US layout), and the help text that lists them.
#include "core/base/ByteText.h"
#include <Qt>

enum class QuickKey {
    None,
    Space, // load, or zoom around the cursor
    PageForward, // PgUp, Up arrow
    PageBack, // PgDn, Down arrow
    StepBack1,
    StepForward1,
    StepBackTenth,
    StepForwardTenth,
    StepBackHundredth,
    StepForwardHundredth,
    ToStart, // Home, B
    ToEnd, // End, E
    Redraw, // R
    MarkStart, // S
    MarkFinish, // F
    ViewMarked, // V
    ZeroMarker, // 0
    TimePoint1, // 1
    TimePoint2, // 2
    VisibleAvg, // A
    VisibleMax, // M
    VisibleMin, // N
    LoadButton, // I
    // Keys the window adds to the table above.
    BetweenTable, // T: the table of figures between the time points, shown or hidden
};

// None for keys that are not the viewer's, and for any key held with Ctrl, Alt or Meta (those
// belong to the menus and button shortcuts).
QuickKey quickKeyFor(int key, Qt::KeyboardModifiers modifiers);

// The "Help" box's text, CR LF between its lines.
ByteText quickKeysHelp();
