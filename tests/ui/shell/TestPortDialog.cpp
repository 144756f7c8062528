/*
 * Qt Test cases that drive PortDialog against a ScriptedPort, RecordingPrompts and a DeviceMap,
 * sometimes backed by FakeSerialDevices. Each case sets the port up, builds the dialog and checks
 * that its controls show the port's values. It then changes controls and clicks OK or Cancel, and
 * checks the port, AppState, DeviceMap and the persisted settings. The dialog deletes itself on
 * closing, so each case holds it in a QPointer and calls qWait(0) so the deferred deletion runs
 * before checking that the pointer is null.
 */
#include "core/base/AppSettings.h"
#include "core/port/DeviceMap.h"
#include "core/port/ScriptedPort.h"
#include "support/FakeSerialDevices.h"
#include "support/RecordingPrompts.h"
#include "ui/shell/PortDialog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

class TestPortDialog : public QObject {
    Q_OBJECT
private slots:
    void opensWithThePortsValuesAndStoresOnOk()
    {
        // The persisted store is shared across cases, so it is emptied before the Properties keys
        // are read back at the end.
        openAppSettings()->clear();
        AppState state;
        ScriptedPort port;
        RecordingPrompts prompts;
        DeviceMap devices;
        // The string holds speed, parity, data bits and stop bits; each comma-separated piece must
        // come up in its own combo.
        QVERIFY(port.setSettings("115200,n,8,1.5"));
        port.setCommPort(2);
        port.setHandshaking(1);
        QPointer<PortDialog> d = new PortDialog(port, state, prompts, devices);
        QCOMPARE(d->windowTitle(), QStringLiteral("CommPort Properties"));
        QCOMPARE(d->cboSpeed->currentText(), QStringLiteral("115200"));
        QCOMPARE(d->cboParity->currentText(), QStringLiteral("None"));
        QCOMPARE(d->cboDataBits->currentText(), QStringLiteral("8"));
        QCOMPARE(d->cboStopBits->currentText(), QStringLiteral("1.5"));
        QCOMPARE(d->cboPort->currentText(), QStringLiteral("Com2"));
        QVERIFY(d->optFlow[1]->isChecked());
        QVERIFY(d->optEcho[0]->isChecked());
        // The port combo lists 16 entries, and port number 2 shows as "Com2".
        QCOMPARE(d->cboPort->count(), 16);
        QCOMPARE(d->cboParity->itemText(4), QStringLiteral("Space"));

        d->cboStopBits->setCurrentIndex(0);
        d->cboParity->setCurrentIndex(0);
        d->optFlow[3]->setChecked(true);
        d->optEcho[1]->setChecked(true);
        // The edited device text becomes the DeviceMap path for the current port, 2, and is stored
        // as Properties/Device2.
        d->cboDevice->setEditText(QStringLiteral("/tmp/my-dash"));
        d->show();
        d->cmdOK->click();
        // Lets the dialog's deferred deletion run so the QPointer check can see that OK closed it.
        QTest::qWait(0);
        QVERIFY(d.isNull());
        QCOMPARE(port.settings(), QByteArray("115200,e,8,1"));
        QCOMPARE(port.handshaking(), 3);
        QVERIFY(state.EchoEnabled);
        QCOMPARE(devices.pathFor(2), QStringLiteral("/tmp/my-dash"));
        auto store = openAppSettings();
        QCOMPARE(store->value("Properties/Settings").toString(), QStringLiteral("115200,e,8,1"));
        QCOMPARE(store->value("Properties/Device2").toString(), QStringLiteral("/tmp/my-dash"));
        QCOMPARE(store->value("Properties/Echo").toString(), QStringLiteral("True"));
    }

    void aRejectedChoiceKeepsTheDialogOpen()
    {
        AppState state;
        ScriptedPort port;
        RecordingPrompts prompts;
        DeviceMap devices;
        QVERIFY(port.setSettings("9600,n,8,1")); // a speed the list does not hold
        QPointer<PortDialog> d = new PortDialog(port, state, prompts, devices);
        // With a speed that is not listed, the combo has no selection (-1), so OK has no speed to
        // accept.
        QCOMPARE(d->cboSpeed->currentIndex(), -1);
        d->show();
        // OK is refused: the dialog stays open and exactly one exclamation box is recorded.
        d->cmdOK->click();
        QTest::qWait(0);
        QVERIFY(!d.isNull());
        QCOMPARE(prompts.boxes.size(), 1);
        QCOMPARE(prompts.boxes[0].icon, BoxIcon::Exclamation);
        // Cancel closes the dialog without writing, so the port keeps its original settings.
        d->cmdCancel->click();
        QTest::qWait(0);
        QVERIFY(d.isNull());
        QCOMPARE(port.settings(), QByteArray("9600,n,8,1"));
    }

    void choosingAFoundAdapterStoresItsIdentity()
    {
        openAppSettings()->clear();
        AppState state;
        ScriptedPort port;
        RecordingPrompts prompts;
        FakeSerialDevices system;
        // Each entry is a device path, optionally followed by vendor:product:serial, which the
        // list splits into its own columns.
        system.set({"/dev/ttyS0", "/dev/ttyUSB1 0403:6001:A10K3XYZ"});
        DeviceMap devices(&system);
        QVERIFY(port.setSettings("500000,n,8,1"));
        port.setCommPort(2);
        QPointer<PortDialog> d = new PortDialog(port, state, prompts, devices);
        QTreeWidget* list = d->lstDevices;
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Com1"));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("/dev/ttyUSB1"));
        QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("A10K3XYZ"));
        QCOMPARE(list->topLevelItem(0)->text(5), QStringLiteral("0403:6001"));
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("Com2"));

        // Activating a found adapter stores its identity as "usb:" plus vendor:product:serial
        // rather than its path, so the mapping can follow the adapter to a new path.
        emit list->itemActivated(list->topLevelItem(0), 0);
        QCOMPARE(d->cboDevice->currentText(), QStringLiteral("usb:0403:6001:A10K3XYZ"));
        d->show();
        d->cmdOK->click();
        QTest::qWait(0);
        QVERIFY(d.isNull());
        QCOMPARE(openAppSettings()->value("Properties/Device2").toString(), QStringLiteral("usb:0403:6001:A10K3XYZ"));
        QCOMPARE(openAppSettings()->value("Properties/AutoReconnect").toString(),
                 QStringLiteral("True")); // the default

        // The adapter comes back as ttyUSB0: Com2 follows it.
        system.set({"/dev/ttyS0", "/dev/ttyUSB0 0403:6001:A10K3XYZ"});
        QCOMPARE(devices.pathFor(2), QStringLiteral("/dev/ttyUSB0"));
        // After the rename, both Com1 and Com2 resolve to the same adapter, so its row names both.
        d = new PortDialog(port, state, prompts, devices);
        QCOMPARE(d->lstDevices->topLevelItem(0)->text(0), QStringLiteral("Com1, Com2"));
        QCOMPARE(d->cboDevice->currentText(), QStringLiteral("usb:0403:6001:A10K3XYZ"));
        // AutoReconnect is checked by default; unchecking it stores "False", and the next dialog
        // reads that back.
        QVERIFY(d->chkAutoReconnect->isChecked());
        d->chkAutoReconnect->setChecked(false);
        d->show();
        d->cmdOK->click();
        QTest::qWait(0);
        QCOMPARE(openAppSettings()->value("Properties/AutoReconnect").toString(), QStringLiteral("False"));
        d = new PortDialog(port, state, prompts, devices);
        QVERIFY(!d->chkAutoReconnect->isChecked());
        d->close();
    }

    void theDemoDashKeepsCom1AndSaysSo()
    {
        openAppSettings()->clear();
        // Device1 is persisted before load(), so the map reads it, while the override set after it
        // is never persisted.
        openAppSettings()->setValue("Properties/Device1", "/dev/ttyUSB7");
        AppState state;
        ScriptedPort port;
        RecordingPrompts prompts;
        FakeSerialDevices system;
        system.set({"/dev/ttyUSB0 0403:6001:A10K3XYZ"});
        DeviceMap devices(&system);
        devices.load(*openAppSettings());
        devices.setOverride(1, QStringLiteral("/dev/pts/7"));
        QVERIFY(port.setSettings("500000,n,8,1"));
        port.setCommPort(1);
        QPointer<PortDialog> d = new PortDialog(port, state, prompts, devices);
        QCOMPARE(d->lstDevices->topLevelItem(0)->text(0), QStringLiteral("Com1"));
        QVERIFY(d->lstDevices->topLevelItem(0)->text(2).contains(QStringLiteral("simulated dash")));
        // While Com1 has an override, its device combo is disabled, and the placeholder names the
        // simulated dash instead.
        QVERIFY(!d->cboDevice->isEnabled());
        QVERIFY(d->cboDevice->lineEdit()->placeholderText().contains(QStringLiteral("simulated dash")));
        // Activating another row does not move Com1: after OK, its path is still the override and
        // the stored Device1 is untouched.
        emit d->lstDevices->itemActivated(d->lstDevices->topLevelItem(1), 0);
        d->show();
        d->cmdOK->click();
        QTest::qWait(0);
        QVERIFY(d.isNull());
        QCOMPARE(devices.pathFor(1), QStringLiteral("/dev/pts/7"));
        QCOMPARE(openAppSettings()->value("Properties/Device1").toString(), QStringLiteral("/dev/ttyUSB7"));

        // Another Com number is the user's to set, even in a demo run.
        d = new PortDialog(port, state, prompts, devices);
        // Choosing a different Com number in the port combo enables the device combo again.
        d->cboPort->setCurrentIndex(2);
        QVERIFY(d->cboDevice->isEnabled());
        d->close();
    }
};

QTEST_MAIN(TestPortDialog)
#include "TestPortDialog.moc"
