/*
 * Turns a key press into a key code, and that code into the action the window should take.
 * keyCodeFor tries four lookups in a fixed order and keeps the first nonzero result. The order is
 * the keypad table (only with the keypad flag), then keys whose code is fixed, then the Linux scan
 * code, and last the character the key produced. keyAction maps that code to a KeyAction, and a
 * few of its choices depend on the KeyContext. planKey wraps keyAction and adds the one-off
 * handling of a pending log viewer, so the window calls planKey with a code keyCodeFor produced.
 */
#include "core/link/KeyMap.h"
#include "core/link/LinkBytes.h"

namespace {

using namespace KeyCodes;

// Keys whose Qt code does not change with Shift or the keyboard layout.
int fixedKeyCode(int qtKey)
{
    // Qt's letter keys are contiguous, so the offset from Key_A is added to 'A': Key_C is 2 past
    // Key_A and gives 'A' + 2 = 67.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    // F-keys are contiguous too: Key_F12 is 11 past Key_F1, so 112 + 11 = 123, which is
    // KeyCodes::F12.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Tab; // Shift+Tab is still the Tab key
    case Qt::Key_Return:
    case Qt::Key_Enter: return Enter;
    case Qt::Key_Shift: return KeyCodes::Shift;
    case Qt::Key_Control: return Control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return Alt;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return Escape;
    case Qt::Key_Space: return Space;
    case Qt::Key_PageUp: return PageUp;
    case Qt::Key_PageDown: return PageDown;
    case Qt::Key_End: return End;
    case Qt::Key_Home: return Home;
    case Qt::Key_Left: return Left;
    case Qt::Key_Up: return Up;
    case Qt::Key_Right: return Right;
    case Qt::Key_Down: return Down;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return Insert;
    case Qt::Key_Delete: return Delete;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    // 0 means this table has no code for the key, and keyCodeFor goes on to its next lookup.
    default: return 0;
    }
}

// The number pad has codes of its own (96..111): its digits and signs are not the main keys.
int keypadKeyCode(int qtKey)
{
    // Reached only with the keypad flag set. Keypad 5 is 5 past Key_0 and gives 96 + 5 = 101, not
    // the digit row's '5'.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 96 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period:
    // Both the period and the comma from the keypad give the one decimal key, 110, whichever the
    // layout prints.
    case Qt::Key_Comma: return 110;
    case Qt::Key_Slash: return 111;
    default: return 0;
    }
}

// Linux key codes of the digit row and the punctuation keys, by position.
int evdevKeyCode(quint32 scanCode)
{
    // A value below 8 cannot be a Linux key code + 8. Returning 0 lets characterKeyCode decide
    // instead of wrapping the unsigned subtraction.
    if (scanCode < 8)
        return 0;
    const quint32 key = scanCode - 8;
    // Linux codes 2..10 are the digit row 1..9: scan code 10 gives key 2 and so '1', and scan code
    // 18 gives key 10 and so '9'. Code 11 is '0', after 9 on the row.
    if (key >= 2 && key <= 10)
        return '1' + int(key - 2);
    switch (key) {
    case 11: return '0';
    case 12: return Minus;
    case 13: return EqualsPlus;
    case 26: return LeftBracket;
    case 27: return RightBracket;
    case 39: return Semicolon;
    case 40: return Quote;
    case 41: return Backquote;
    case 43: return Backslash;
    case 51: return Comma;
    case 52: return FullStop;
    case 53: return Slash;
    case 86: return 226; // the extra key beside left Shift on 102-key boards
    default: return 0;
    }
}

// Without a scan code: the character the key gives, taken back to its key on a US layout.
int characterKeyCode(int qtKey)
{
    // Shifted symbols are mapped back to their unshifted key on a US layout: Shift+2 arrives as
    // Key_At and gives '2', so the code stays with the physical key.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_Equal:
    case Qt::Key_Plus: return EqualsPlus;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return Minus;
    case Qt::Key_Comma:
    case Qt::Key_Less: return Comma;
    case Qt::Key_Period:
    case Qt::Key_Greater: return FullStop;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return LeftBracket;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return RightBracket;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return Backslash;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return Semicolon;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return Quote;
    case Qt::Key_Slash:
    case Qt::Key_Question: return Slash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return Backquote;
    default: return 0;
    }
}

// Builds a Command action whose text is the single link byte, with an optional keypad shape to
// colour.
KeyAction command(char key, KeyAction::Paint paint = KeyAction::Paint::None)
{
    return {KeyAction::Kind::Command, ByteText(1, key), paint};
}

} // namespace

// The order matters. The keypad comes first so keypad 5 is not read as '5'. Fixed keys come before
// scan codes so F-keys and letters never depend on them. Scan codes come before characters so a
// non-US layout still gives the key's position.
int keyCodeFor(const KeyPress& press)
{
    if (press.modifiers.testFlag(Qt::KeypadModifier))
        if (const int code = keypadKeyCode(press.qtKey))
            return code;
    if (const int code = fixedKeyCode(press.qtKey))
        return code;
    // A scan code is used only when the platform reports Linux codes and actually gave one;
    // otherwise the character lookup is the last resort, and it may return 0.
    if (press.evdevScanCodes && press.scanCode != 0)
        if (const int code = evdevKeyCode(press.scanCode))
            return code;
    return characterKeyCode(press.qtKey);
}

// Codes not listed, including 0, give a default KeyAction of Kind::None with an empty command.
KeyAction keyAction(int keyCode, const KeyContext& context)
{
    using Kind = KeyAction::Kind;
    using Paint = KeyAction::Paint;
    switch (keyCode) {
    case Backspace:
    case Delete: return command(LinkBytes::ClearCell);
    case Tab: return command(LinkBytes::KeyTab);
    case Enter:
    case Home: return command(LinkBytes::StartScreen);
    case Escape:
    // Escape and Q only ever disconnect, and Space only ever connects. Pressing Space while
    // connected does nothing rather than toggling the link.
    case 'Q': return context.connected ? KeyAction{Kind::Disconnect, {}, Paint::None} : KeyAction{};
    case Space: return context.connected ? KeyAction{} : KeyAction{Kind::Connect, {}, Paint::None};
    case PageUp: return command(LinkBytes::PagePrevious);
    case PageDown: return command(LinkBytes::PageNext);
    case Left: return command(LinkBytes::KeyLeft, Paint::LeftRed);
    case Up: return command(LinkBytes::KeyUp, Paint::UpRed);
    case Right: return command(LinkBytes::KeyRight, Paint::RightRed);
    case Down: return command(LinkBytes::KeyDown, Paint::DownRed);
    case Insert: return command(LinkBytes::InsertCell);
    case '1': return command(LinkBytes::DataScreen1);
    case '2': return command(LinkBytes::DataScreen2);
    case '3': return command(LinkBytes::DataScreen3);
    case '4': return command(LinkBytes::DataScreen4);
    case '5': return command(LinkBytes::TimingScreen);
    case 'A': return command(LinkBytes::KeyA);
    case 'C': return command(LinkBytes::CopyCell);
    // D is sent only while connected; while disconnected it produces no action.
    case 'D': return context.connected ? command(LinkBytes::KeyD) : KeyAction{};
    case 'E': return command(LinkBytes::KeyE);
    case 'F': return command(LinkBytes::KeyF);
    case 'H': return command(LinkBytes::HandsetScreen);
    case 'I': return command(LinkBytes::InfoScreen);
    // K and L start an upload only while the dash logger is not recording; during a recording they
    // do nothing.
    case 'K': return context.recording ? KeyAction{} : KeyAction{Kind::UploadLast, {}, Paint::None};
    case 'L': return context.recording ? KeyAction{} : KeyAction{Kind::UploadAll, {}, Paint::None};
    case 'M':
    // M and P send the same mode switch and both paint the PROG shape grey.
    case 'P': return command(LinkBytes::ModeSwitch, Paint::ProgGrey);
    case 'O': return command(LinkBytes::KeyO);
    case 'S': return {Kind::OpenProgrammer, {}, Paint::None};
    case 'V': return {Kind::OpenViewer, {}, Paint::None};
    case 'W': return command(LinkBytes::KeyW);
    case F12: return command(LinkBytes::KeyF12);
    case EqualsPlus: return command(LinkBytes::FastIncrement);
    // Comma and full stop duplicate PageUp and PageDown, matching the < and > bytes they send.
    case Comma: return command(LinkBytes::PagePrevious);
    case Minus: return command(LinkBytes::FastDecrement);
    case FullStop: return command(LinkBytes::PageNext);
    case LeftBracket: return command(LinkBytes::InfoPageUp);
    case Backslash: return command(LinkBytes::KeyBackslash);
    case RightBracket: return command(LinkBytes::InfoPageDown);
    default: return {};
    }
}

// A pending viewer is cleared by whatever key comes next. The viewer opens first only when
// connected, and the key's own action is still planned and carried out afterwards.
KeyPlan planKey(int keyCode, const KeyContext& context)
{
    KeyPlan plan;
    if (context.viewPending) {
        plan.clearViewPending = true;
        plan.openViewerFirst = context.connected;
    }
    plan.keyCode = keyCode;
    plan.action = keyAction(keyCode, context);
    return plan;
}
