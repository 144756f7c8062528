#pragma once
// The dash as the main window mirrors it: the four display lines on their coloured background,
// the Tx, Rx and REC lamps, the keypad, and beside them the page column, the row strip and the
// dash-face overlay. It only paints; the main window decides what.
#include "core/base/ByteText.h"
#include "core/link/KeyMap.h"
#include "core/link/LivePoll.h"
#include "core/link/PageRowDisplay.h"
#include <QRgb>
#include <QWidget>
#include <array>
#include <functional>

class ClickLabel;
class QGroupBox;
class QLabel;
class ShapeWidget;

class DashFace : public QWidget {
    Q_OBJECT
public:
    // The on-screen keypad: each key sends its command.
    void onKeypad(const std::function<void(const ByteText&)>& send);
    explicit DashFace(QWidget* parent = nullptr);

    // Colours of the face.
    static constexpr QRgb Blue = 0x0000FF, Red = 0xFF0000, Green = 0x00FF00, DarkGrey = 0x404040, Grey = 0x808080,
                          Yellow = 0xFFFF00;

    // Blue lines and keypad, red mode key (the lines keep their text).
    void showConnected();
    // Dark grey lines and arrows reading "Quarvelin Dash", "Not Connected"; no overlay; Tx green, Rx red.
    void showNotConnected();
    // Status bit 5 turns a blue display red, a clear bit a red one blue.
    void showStatusColour(int statusByte);
    // A key's press on the keypad picture.
    void showKeyPress(KeyAction::Paint paint);

    // The four display lines and OutPut1 behind them.
    void setLcdColour(QRgb colour);
    DisplayColour lcdColour() const;
    void setLines(const std::array<ByteText, 4>& lines);
    // The four arrow keys of the keypad (the mode key keeps its colour).
    void setArrowColour(QRgb colour);
    // The keypad as connected: blue arrows, red mode key.
    void showKeypadConnected();
    // Tx (led1) and Rx (led2): green becomes red and red green.
    void toggleTxLamp();
    void toggleRxLamp();
    // Tx green, Rx red.
    void resetLamps();
    // The REC lamp blinks with every reply while the dash records, and is outline only otherwise.
    void showRecording(bool recording);
    // The page column, the row strip and the overlay, as far as the last reply redrew them.
    void showPageRow(const PageRowDisplay& display, const PageRowDisplay::Redraw& redraw);

    // Elements (object names as the elements' own names).
    std::array<QLabel*, 5> LCD{}; // items 1..4
    QWidget* OutPut1;
    ShapeWidget* led1;
    ShapeWidget* led2;
    ShapeWidget* button_up;
    ShapeWidget* button_down;
    ShapeWidget* button_left;
    ShapeWidget* button_right;
    ShapeWidget* button_prog;
    ClickLabel* UP_button;
    ClickLabel* DOWN_button;
    ClickLabel* LEFT_button;
    ClickLabel* RIGHT_button;
    ClickLabel* MODE_button;
    ShapeWidget* Button_REC;
    QGroupBox* Frame2;
    QLabel* DisPage_Label;
    std::array<ShapeWidget*, 17> PageDIS{}; // 0..16
    std::array<ShapeWidget*, 17> RowDIS{}; // 1..16
    std::array<ShapeWidget*, 5> Dis_LED{}; // 1..4
    std::array<ShapeWidget*, 7> Dis_DATA{}; // 1..6
    ShapeWidget* Dis_GeaR_7;
    ShapeWidget* Dis_ChkEng_0;

private:
    QWidget* buildDashPanel();
    QWidget* buildIndicatorPanel();
};
