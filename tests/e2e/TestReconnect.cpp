// Back after a pulled cable: the real editor and serial port against the simulated dash on a
// pseudo-terminal reached through a symbolic link, as `dashsim --link` makes it. The cable is
// pulled during an upload, then a new dash appears under the same link name.
#include "app/Editor.h"
#include "core/base/AppSettings.h"
#include "core/port/DeviceMap.h"
#include "core/port/QtSerialPort.h"
#include "core/work/ConfigProgramming.h"
#include "sim/ConfigMemory.h"
#include "sim/DashSimulator.h"
#include "sim/LogUploadSim.h"
#include "support/BackupListPicker.h"
#include "support/RecordingPrompts.h"
#include "support/RecordingReviewer.h"
#include "ui/programmer/ConfigProgrammer.h"
#include "ui/shell/DashFace.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/SoundPlayer.h"
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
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

    // The cable is pulled in the middle of a burn: no box about the port stands in front of the
    // programmer's message, the programmer watches for the cable itself, opens the port again,
    // says which backup to burn, and Restore Backup puts the dash back as it was.
    void burnCutByAPulledCable()
    {
        openAppSettings()->clear();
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
        w.ScreenShots->trigger();
        ConfigProgrammer* programmer = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ConfigProgrammer*>(top))
                programmer = p;
        QVERIFY(programmer);
        RecordingReviewer reviewer;
        programmer->logic().burnOptions().reviewer = &reviewer;
        programmer->logic().burnOptions().backups = dir.filePath(QStringLiteral("backups"));
        programmer->READecu_EEPROM->click();
        QCOMPARE(programmer->panes().message(), QByteArray("<- Read Dash Config O.K. ->"));
        QByteArray original;
        first.withDash([&](SimDash& d) {
            for (int n = 1; n <= 8; ++n)
                original += d.handler<ConfigMemory>()->block(n);
        });
        QByteArray text = programmer->panes().LogText.text();
        text.replace(text.indexOf("START~2\r\n") + 9, 3, "001");
        programmer->panes().LogText.set(text);
        // The identity and the eight blocks of the backup, the erase pair, block 1 whole, the
        // write command of block 2 and 40 of its bytes: then the line goes dead.
        first.withDash([](SimDash& d) {
            d.faults.after = 9 + 2 + 259 + 1 + 40;
            d.faults.hangUp = true;
        });
        const qsizetype boxesBefore = prompts.boxes.size();
        programmer->SENDecu_FILE->click();
        QCOMPARE(programmer->logic().lastBurn().outcome, BurnJob::Outcome::Failed);
        const QString backup = reviewer.reviews.value(0).backup;
        QCOMPARE(editor.state.prog.RestoreWith, backup);
        for (qsizetype i = boxesBefore; i < prompts.boxes.size(); ++i)
            QVERIFY2(!prompts.boxes[i].text.contains(QStringLiteral("not Connected")),
                     qPrintable(prompts.boxes[i].text));
        QVERIFY(!editor.port->portOpen());

        // The same dash comes back under the link; the programmer opens the port itself.
        QFile::remove(link);
        DashSimulator second;
        QVERIFY(second.start());
        QVERIFY(QFile::link(second.devicePath(), link));
        const QByteArray name = QFileInfo(backup).fileName().toLatin1();
        QTRY_VERIFY_WITH_TIMEOUT(editor.port->portOpen(), 4000);
        QTRY_VERIFY_WITH_TIMEOUT(programmer->panes().message().contains("Restore Backup burns " + name), 3000);
        QVERIFY(programmer->RestoreBackup->isEnabled());
        BackupListPicker picker;
        picker.pick = QString();
        picker.arm();
        programmer->RestoreBackup->click();
        QCOMPARE(picker.preselected, QString::fromLatin1(name));
        QCOMPARE(programmer->panes().message(), QByteArray("<- Programming O.K. ->"));
        QByteArray now;
        second.withDash([&](SimDash& d) {
            for (int n = 1; n <= 8; ++n)
                now += d.handler<ConfigMemory>()->block(n);
        });
        QCOMPARE(now, original);
        programmer->EXIT->click();
        QTRY_VERIFY_WITH_TIMEOUT(editor.state.Connected, 3000);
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
