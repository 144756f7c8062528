#include "core/base/AppSettings.h"
#include "support/RecordingPrompts.h"
#include "ui/shell/PortDialog.h"
#include "core/port/ScriptedPort.h"
#include "core/port/DeviceMap.h"
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class TestPortDialog : public QObject {
    Q_OBJECT
private slots:
    void opensWithThePortsValuesAndStoresOnOk()
    {
        openAppSettings()->clear();
        AppState state;
        ScriptedPort port;
        RecordingPrompts prompts;
        DeviceMap devices;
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
        QCOMPARE(d->cboPort->count(), 16);
        QCOMPARE(d->cboParity->itemText(4), QStringLiteral("Space"));

        d->cboStopBits->setCurrentIndex(0);
        d->cboParity->setCurrentIndex(0);
        d->optFlow[3]->setChecked(true);
        d->optEcho[1]->setChecked(true);
        d->cboDevice->setEditText(QStringLiteral("/tmp/my-dash"));
        d->show();
        d->cmdOK->click();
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
        QCOMPARE(d->cboSpeed->currentIndex(), -1);
        d->show();
        d->cmdOK->click();
        QTest::qWait(0);
        QVERIFY(!d.isNull());
        QCOMPARE(prompts.boxes.size(), 1);
        QCOMPARE(prompts.boxes[0].icon, BoxIcon::Exclamation);
        d->cmdCancel->click();
        QTest::qWait(0);
        QVERIFY(d.isNull());
        QCOMPARE(port.settings(), QByteArray("9600,n,8,1"));
    }
};

QTEST_MAIN(TestPortDialog)
#include "TestPortDialog.moc"
