#pragma once
// The right-hand side of the main window: the help panel or, in its place, the reply's summary
// and raw text; the reply dump; the key-capture box, the upload's load time and the Pause,
// Resume and F buttons. Built once by setupSidePanel(); the window connects the elements (as a
// form class built by uic would).
#include "ui/shell/HelpPanel.h"

class ClickLabel;
class KeyCaptureBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QString;
class QWidget;

struct SidePanel {
    QWidget* setupSidePanel(QWidget* parent);
    // Programmer's double-click: the data (BuFFer_Out, REFs_OUTput) and the help panel take turns.
    void toggleDataPanel();
    // The Rx data box, rewritten at every poll.
    void showRxText(const QString& text);

    HelpPanel* Frame1;
    QLabel* BuFFer_Out;
    QLabel* REFs_OUTput;
    QPlainTextEdit* BuFFer_Text;
    KeyCaptureBox* Key_Pressed;
    QLabel* CAPTure_Label;
    ClickLabel* Programmer;
    QPushButton* pause;
    QPushButton* PauseOFF;
    QPushButton* Flash;

private:
    QWidget* m_panel = nullptr;
};
