// The real main window and the real serial port against the simulated dash on a pty.
#include "app/Editor.h"
#include "core/port/DeviceMap.h"
#include "core/port/QtSerialPort.h"
#include "sim/DashSimulator.h"
#include "support/RecordingPrompts.h"
#include "ui/shell/DashFace.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/SoundPlayer.h"
#include <QLabel>
#include <QTest>

namespace {
// Sound player whose playToEnd returns false at once, so nothing is played during the test.
struct SilentSound : SoundPlayer {
    bool playToEnd(const QString&) override { return false; }
};
} // namespace

class TestConnect : public QObject {
    Q_OBJECT
private slots:
    void connectAndDisconnect()
    {
        RecordingPrompts prompts;
        SilentSound sound;
        // The demo option gives the editor a running simulated dash on a pseudo-terminal, which
        // start() connects to without any prompt.
        Editor editor(Editor::Options{.demo = true}, &prompts, &sound);
        QVERIFY(editor.simulator && editor.simulator->running());
        editor.start();
        QVERIFY(editor.main->isVisible());
        QVERIFY(editor.state.Connected);
        QVERIFY(prompts.boxes.isEmpty());
        QVERIFY(editor.simulator->waitForReceived(2, 2000));
        // The first two bytes the dash receives are the sequence the editor sends on connecting.
        QCOMPARE(editor.simulator->received().left(2), QByteArray("*\xFC"));
        // The port opened on the simulator's own device path.
        QCOMPARE(editor.port->devicePath(), editor.simulator->devicePath());

        editor.main->disconnectDash();
        QVERIFY(!editor.port->portOpen());
        QVERIFY(!editor.state.Connected);
        // The simulated dash reads on its own thread: the goodbye may arrive a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(editor.simulator->received().endsWith('q'), 2000);
        // The fourth LCD line falls back to the not-connected text.
        QCOMPARE(editor.main->face->LCD[3]->text(), QStringLiteral("Not Connected"));

        // And again: the pty takes a second connection.
        editor.main->connectDash();
        QVERIFY(editor.state.Connected);
        editor.main->disconnectDash();
    }

    void absentDeviceIsReportedWithItsReason()
    {
        RecordingPrompts prompts;
        SilentSound sound;
        Editor editor(Editor::Options{}, &prompts, &sound);
        // Device 1 is pointed at a path that does not exist, so opening it fails and the system's
        // reason reaches the box detail.
        editor.devices->setOverride(1, QStringLiteral("/dev/does-not-exist-dash"));
        editor.start();
        editor.port->setCommPort(1);
        editor.main->connectDash();
        QCOMPARE(prompts.boxes.size(), 1);
        QVERIFY(prompts.boxes[0].detail.contains(QStringLiteral("no such device")));
        QVERIFY(!editor.state.Connected);
    }
};

QTEST_MAIN(TestConnect)
#include "TestConnect.moc"
