// Back after a pulled cable: the real editor and serial port against the simulated dash on a
// pseudo-terminal reached through a symbolic link, as `dashsim --link` makes it. The cable is
// pulled during an upload, then a new dash appears under the same link name.
#include "app/Editor.h"
#include "core/base/AppSettings.h"
#include "core/port/DeviceMap.h"
#include "core/port/QtSerialPort.h"
#include "sim/DashSimulator.h"
#include "sim/LogUploadSim.h"
#include "support/RecordingPrompts.h"
#include "ui/shell/DashFace.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/SoundPlayer.h"
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct SilentSound : SoundPlayer {
    bool playToEnd(const QString&) override { return false; }
};
} // namespace

class TestReconnect : public QObject {
    Q_OBJECT
private slots:
    void backAfterAPulledCable_data()
    {
        QTest::addColumn<bool>("autoReconnect");
        QTest::newRow("AutoReconnect=True") << true;
        QTest::newRow("AutoReconnect=False") << false;
    }

    void backAfterAPulledCable()
    {
        QFETCH(bool, autoReconnect);
        openAppSettings()->clear();
        if (!autoReconnect)
            openAppSettings()->setValue("Properties/AutoReconnect", "False");
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("dash"));
        DashSimulator first;
        QVERIFY(first.start());
        QVERIFY(QFile::link(first.devicePath(), link));

        RecordingPrompts prompts;
        SilentSound sound;
        Editor editor(Editor::Options{}, &prompts, &sound);
        editor.devices->setExplicitPath(1, link);
        editor.start();
        MainWindow& w = *editor.main;
        editor.port->setCommPort(1);
        QVERIFY(editor.port->setSettings("500000,n,8,1"));
        w.connectDash();
        QVERIFY(editor.state.Connected);
        QTRY_VERIFY_WITH_TIMEOUT(w.LoadLOG->isEnabled(), 3000);

        // An upload runs when the cable is pulled.
        first.withDash([](SimDash& d) { d.handler<LogUploadSim>()->silentAfterPage = 1; });
        w.LoadLOG->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(w.face->LCD[3]->text().startsWith(QStringLiteral("Page #")), 5000);
        QVERIFY(editor.state.UploadActive);
        first.pullCable();
        QTRY_VERIFY_WITH_TIMEOUT(!editor.state.Connected, 5000);
        QVERIFY(!editor.state.UploadActive);
        QVERIFY(w.adapterWatcher().watching());
        QVERIFY(w.Frame1->HELP_Label3->text().contains(link));
        QFile::remove(link);
        QTest::qWait(1500); // nothing there: the watcher keeps looking, nothing is opened
        QVERIFY(!editor.port->portOpen());
        QVERIFY(w.adapterWatcher().watching());

        // A new dash under the same link name.
        DashSimulator second;
        QVERIFY(second.start());
        QVERIFY(QFile::link(second.devicePath(), link));
        QElapsedTimer clock;
        clock.start();
        if (autoReconnect) {
            QTRY_VERIFY_WITH_TIMEOUT(editor.state.Connected, 3000);
            QVERIFY2(clock.elapsed() <= 2000,
                     qPrintable(QStringLiteral("reconnected after %1 ms").arg(clock.elapsed())));
            // The poll runs again; the cut upload is not started again.
            QVERIFY(QTest::qWaitFor([&] { return second.received().count('&') >= 3; }, 3000));
            const ByteText sent = second.received();
            QVERIFY(sent.startsWith("*\xFC"));
            QVERIFY2(!sent.contains(char(207)) && !sent.contains(char(206)), "an upload was sent again");
            QVERIFY(!editor.state.UploadActive);
            QTRY_VERIFY_WITH_TIMEOUT(!w.face->LCD[3]->text().startsWith(QStringLiteral("Page #")), 2000);
            // No box was left standing over the display that came back; the window says it is back.
            QVERIFY2(prompts.boxes.isEmpty(), qPrintable(prompts.boxes.value(0).text));
            QTRY_COMPARE_WITH_TIMEOUT(w.statusBar()->currentMessage(),
                                      QStringLiteral("Connected to the dash on Com1 (%1)").arg(link), 2000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(w.Frame1->HELP_Label3->text(),
                                      QStringLiteral("Adapter is back: press Space to reconnect"), 3000);
            QVERIFY2(clock.elapsed() <= 2000, "told too late");
            QVERIFY(!editor.state.Connected);
            QVERIFY(second.received().isEmpty());
            QTest::keyClick(&w, Qt::Key_Space);
            QVERIFY(editor.state.Connected);
            QVERIFY(second.waitForReceived(2, 2000));
        }
        QVERIFY(!w.adapterWatcher().watching());
        w.disconnectDash();
        QFile::remove(link);
    }

    void aDisconnectByHandStopsTheWatch()
    {
        openAppSettings()->clear();
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("dash"));
        DashSimulator sim;
        QVERIFY(sim.start());
        QVERIFY(QFile::link(sim.devicePath(), link));
        RecordingPrompts prompts;
        SilentSound sound;
        Editor editor(Editor::Options{}, &prompts, &sound);
        editor.devices->setExplicitPath(1, link);
        editor.start();
        editor.port->setCommPort(1);
        QVERIFY(editor.port->setSettings("500000,n,8,1"));
        editor.main->connectDash();
        QVERIFY(editor.state.Connected);
        editor.main->disconnectDash();
        QVERIFY(!editor.main->adapterWatcher().watching());
        QTest::qWait(1300);
        QVERIFY(!editor.state.Connected); // the link is there, but the user chose to disconnect
        QFile::remove(link);
    }
};

QTEST_MAIN(TestReconnect)
#include "TestReconnect.moc"
