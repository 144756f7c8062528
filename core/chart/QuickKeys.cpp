/*
 * Turns a key press into a viewer command and builds the text of the quick-key help box.
 * quickKeyFor first rejects any press held with Ctrl, Alt or Meta, then switches on the key code.
 * Each command on a key that Shift changes is listed under both codes (comma and less, 1 and
 * exclamation), so Shift never changes the result. The digit, minus and equals/plus codes give
 * None when they come with the keypad modifier.
 */
#include "core/chart/QuickKeys.h"

#include <QList>

QuickKey quickKeyFor(int key, Qt::KeyboardModifiers modifiers)
{
    // Shift and the keypad modifier are not in this mask, so they pass on to the switch.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QuickKey::None;
    // The digits, minus and equals keys count only on the main keyboard.
    const bool keypad = modifiers & Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Space: return QuickKey::Space;
    // Up shares PageUp's command and Down shares PageDown's, so the arrows page rather than step.
    case Qt::Key_PageUp:
    case Qt::Key_Up: return QuickKey::PageForward;
    case Qt::Key_PageDown:
    case Qt::Key_Down: return QuickKey::PageBack;
    case Qt::Key_Left: return QuickKey::StepBack1;
    case Qt::Key_Right: return QuickKey::StepForward1;
    case Qt::Key_Comma:
    case Qt::Key_Less: return QuickKey::StepBackTenth;
    case Qt::Key_Period:
    case Qt::Key_Greater: return QuickKey::StepForwardTenth;
    case Qt::Key_Minus:
    // Shift+minus arrives as Underscore on a US layout, so both codes give the same step.
    case Qt::Key_Underscore: return keypad ? QuickKey::None : QuickKey::StepBackHundredth;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return keypad ? QuickKey::None : QuickKey::StepForwardHundredth;
    case Qt::Key_Home:
    // Qt reports a letter by one code with or without Shift, so B and b both go to the start.
    case Qt::Key_B: return QuickKey::ToStart;
    case Qt::Key_End:
    case Qt::Key_E: return QuickKey::ToEnd;
    case Qt::Key_R: return QuickKey::Redraw;
    case Qt::Key_S: return QuickKey::MarkStart;
    case Qt::Key_F: return QuickKey::MarkFinish;
    case Qt::Key_V: return QuickKey::ViewMarked;
    case Qt::Key_0:
    // Shift+0 on a US layout arrives as ParenRight, Shift+1 as Exclam and Shift+2 as At.
    case Qt::Key_ParenRight: return keypad ? QuickKey::None : QuickKey::ZeroMarker;
    case Qt::Key_1:
    case Qt::Key_Exclam: return keypad ? QuickKey::None : QuickKey::TimePoint1;
    case Qt::Key_2:
    case Qt::Key_At: return keypad ? QuickKey::None : QuickKey::TimePoint2;
    case Qt::Key_A: return QuickKey::VisibleAvg;
    case Qt::Key_M: return QuickKey::VisibleMax;
    case Qt::Key_N: return QuickKey::VisibleMin;
    case Qt::Key_I: return QuickKey::LoadButton;
    case Qt::Key_T: return QuickKey::BetweenTable;
    default: return QuickKey::None;
    }
}

ByteText quickKeysHelp()
{
    // The empty entries become blank lines between the groups of the help box.
    const QList<ByteText> lines = {
        "- LOG Viewer Navigation Quick Keys -",
        "\t  ARROW KEYS   - Move Cursor forward & back",
        "\t  (<) - Fine Cursor Decrement  (>) - Fine Cursor Increment",
        "\t  (-) - Extra Fine Decrement    (+) - Extra Fine Increment",
        "\t  (PgUP) &  (PgDn)  - Move Cursor between LOG pages",
        "\t  (R) - ReDraw Full LOG,  (B) - Go to beginning of LOG",
        "\t  (E) - Go to end of LOG, (Space Bar) to zoom",
        "",
        "\t  (S) - Mark start of LOG & (F) - Mark Finish of LOG to view",
        "\t  (V) - View Marked LOG",
        "",
        "- Short Cut Calculation Keys -",
        "\t  (1)- Insert time point 1  (2)- Insert point 2 & Calculate",
        "\t  (0)- Insert ZERO time marker ",
    };
    ByteText text;
    // Every entry, blank ones included, gets its own CR LF; two entries "a" and "b" give a CR LF b
    // CR LF, then the closing TAB.
    for (const ByteText& line : lines)
        text += line + CRLF;
    return text + TAB;
}
