#pragma once
// The main window's help panel ("Help Screens", Frame1): the function keys while not connected,
// the dash's keys and the port's status while connected; and the text of the quick-keys box.
#include "core/base/ByteText.h"
#include <QGroupBox>

class QLabel;

class HelpPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit HelpPanel(QWidget* parent = nullptr);

    // The function keys, and "- No CONNECTION to Dash -" as the port's status.
    void showNotConnected();
    // The dash's keys; the port's status stays as showPortStatus() wrote it.
    void showConnected();
    // "Port Settings: 500000,n,8,1" CR LF "Port Status: Com 1".
    void showPortStatus(const ByteText& settings, int commPort);

    // The texts, lines joined by CR LF.
    static ByteText functionKeyHelp();
    static ByteText connectedHelp1();
    static ByteText connectedHelp2();
    static ByteText quickKeysText();

    QLabel* HELP_Label1;
    QLabel* HELP_Label2;
    QLabel* HELP_Label3;
};
