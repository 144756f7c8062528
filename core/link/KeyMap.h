#pragma once
// The main window's key map: a key press becomes a key code (the codes the dash's key table
// is written in: Backspace 8, Enter 13, Space 32, arrows 37..40, letters 65..90, the
// equals/plus key 187 ...) and the code becomes one action for the window to perform.
// The code follows the physical key: Shift and Ctrl do not change it, so Shift with the
// equals key still sends "=".
#include "core/base/ByteText.h"
#include <Qt>

namespace KeyCodes {
inline constexpr int Backspace = 8, Tab = 9, Enter = 13, Shift = 16, Control = 17, Alt = 18, Escape = 27, Space = 32,
                     PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
                     Insert = 45, Delete = 46, F1 = 112, F12 = 123, Semicolon = 186, EqualsPlus = 187, Comma = 188,
                     Minus = 189, FullStop = 190, Slash = 191, Backquote = 192, LeftBracket = 219, Backslash = 220,
                     RightBracket = 221, Quote = 222;
}

// What the window knows of a key press.
struct KeyPress {
    int qtKey = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers; // only the keypad flag matters
    quint32 scanCode = 0; // native scan code, 0 when the platform gives none
    bool evdevScanCodes = false; // the scan code is a Linux key code + 8 (X11, Wayland)
};

// The key code of a press, 0 for a key the table has no code for.
int keyCodeFor(const KeyPress& press);

// What the window does for a key code.
struct KeyAction {
    enum class Kind {
        None, // only Key_Pressed changes
        Command, // SendCommand(command)
        Connect,
        Disconnect,
        UploadLast,
        UploadAll,
        OpenProgrammer, // "Save Configs"
        OpenViewer,
    };
    // A keypad shape that turns colour with the key.
    enum class Paint { None, LeftRed, UpRed, RightRed, DownRed, ProgGrey };

    Kind kind = Kind::None;
    ByteText command;
    Paint paint = Paint::None;
    bool operator==(const KeyAction&) const = default;
};

struct KeyContext {
    bool connected = false;
    bool recording = false; // bit 0 of the last reply's flags byte
    bool viewPending = false; // a log upload has just ended
};

struct KeyPlan {
    bool openViewerFirst = false; // the first key after an upload opens the viewer (when connected)
    bool clearViewPending = false;
    int keyCode = 0; // shown in Key_Pressed
    KeyAction action; // then the key is handled as usual
};

KeyAction keyAction(int keyCode, const KeyContext& context);
KeyPlan planKey(int keyCode, const KeyContext& context);
