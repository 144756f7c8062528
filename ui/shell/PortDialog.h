#pragma once
// The port dialog ("CommPort Properties"): port, speed, frame format, flow control, echo, and
// the device the chosen Com number stands for on this machine, chosen from the serial devices found.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/port/SerialPort.h"
#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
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
    QComboBox* cboDevice; // the chosen Com number's device: a path or a USB identity, editable
    // The serial devices found, with the Com numbers each stands for; choosing one sets cboDevice.
    QTreeWidget* lstDevices;
    // [Properties] AutoReconnect: after a pulled cable, reconnect by itself once the adapter is back.
    QCheckBox* chkAutoReconnect;
    QPushButton* cmdRefresh;
    std::array<QRadioButton*, 4> optFlow{};
    std::array<QRadioButton*, 2> optEcho{};
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void fillDevice();
    void fillDeviceList();
    void chooseListedDevice(QTreeWidgetItem* item);
    void onOk();

    SerialPort& m_port;
    AppState& m_state;
    UserPrompts& m_prompts;
    DeviceMap& m_devices;
    int m_flowChoice = 0;
    bool m_echoChoice = false;
};
