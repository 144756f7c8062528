#pragma once
// The port dialog ("CommPort Properties"): port, speed, frame format, flow control, echo, and
// the device the chosen Com number stands for on this machine.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/port/SerialPort.h"
#include <QDialog>
#include <array>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class DeviceMap;

class PortDialog : public QDialog {
    Q_OBJECT
public:
    PortDialog(SerialPort& port, AppState& state, UserPrompts& prompts, DeviceMap& devices, QWidget* parent = nullptr);

    QComboBox* cboPort;
    QComboBox* cboSpeed;
    QComboBox* cboDataBits;
    QComboBox* cboParity;
    QComboBox* cboStopBits;
    QComboBox* cboDevice; // the device path of the chosen Com number, editable
    std::array<QRadioButton*, 4> optFlow{};
    std::array<QRadioButton*, 2> optEcho{};
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void fillDevice();
    void onOk();

    SerialPort& m_port;
    AppState& m_state;
    UserPrompts& m_prompts;
    DeviceMap& m_devices;
    int m_flowChoice = 0;
    bool m_echoChoice = false;
};
