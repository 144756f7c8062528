// Log uploads through the real main window and the real serial port from the simulated dash.
#include "app/Editor.h"
#include "support/RecordingPrompts.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/DashFace.h"
#include "core/logs/LogHeader.h"
#include "ui/widgets/KeyCaptureBox.h"
#include "core/port/QtSerialPort.h"
#include "ui/widgets/SoundPlayer.h"
#include "sim/DashSimulator.h"
#include "sim/LogGenerator.h"
#include "sim/LogUploadSim.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
struct SilentSound : SoundPlayer {
    bool playToEnd(const QString&) override { return false; }
};

struct Demo {
    RecordingPrompts prompts;
    SilentSound sound;
    Editor editor{Editor::Options{.demo = true}, &prompts, &sound};
    MainWindow& w() { return *editor.main; }
    AppState& state() { return editor.state; }
    QString line(int i) { return w().face->LCD[size_t(i)]->text(); }
    void key(Qt::Key k) { QTest::keyClick(&w(), k); }
    void withUploadSim(const std::function<void(LogUploadSim&)>& f)
    {
        editor.simulator->withDash([&](SimDash& dash) { f(*dash.handler<LogUploadSim>()); });
    }
    // What the PC sent from its first upload request on.
    ByteText sentSinceUpload(char first)
    {
        const ByteText all = editor.simulator->received();
        const qsizetype at = all.indexOf(first);
        return at < 0 ? ByteText() : all.mid(at);
    }
    bool connectAndWaitForLogger()
    {
        editor.start();
        if (!state().Connected)
            return false;
        // The logger commands follow the dash's replies.
        return QTest::qWaitFor([&] { return w().LoadlastLOG->isEnabled(); }, 3000);
    }
};
} // namespace

class TestLogUploadE2E : public QObject {
    Q_OBJECT
private slots:
    void lastLogIsTheDragStripRun()
    {
        Demo d;
        QVERIFY(d.connectAndWaitForLogger());
        ByteText content;
        d.withUploadSim([&](LogUploadSim& sim) { content = sim.lastLogContent(); });
        QCOMPARE(content, LogGenerator().dragStripLog());
        const int pages = int(LogGenerator::pages(content).size());

        d.state().DataLog = "previous log";
        d.w().LoadlastLOG->trigger(); // Ctrl+K
        QVERIFY(d.state().UploadActive || d.state().ViewPending);
        QTRY_VERIFY_WITH_TIMEOUT(d.state().ViewPending, 30000);

        QCOMPARE(d.state().DataLog, logHeader(d.w().logUpload().uploadStartTime()) + content);
        QCOMPARE(d.sentSinceUpload(char(206)), ByteText(1, char(206)) + ByteText(pages - 1, char(207)));
        QCOMPARE(d.line(1), QStringLiteral("<-LOG LOADED Ok->"));
        QCOMPARE(d.line(2), QStringLiteral("Press SpaceBar"));
        QCOMPARE(d.line(3), QStringLiteral("to continue"));
        QCOMPARE(d.line(4), QStringLiteral("<--%1 Pages-->").arg(pages));
        QCOMPARE(d.w().Key_Pressed->text(), QString::number(d.state().DataLog.size()));
        QVERIFY(d.w().CAPTure_Label->text().startsWith(QStringLiteral("Load Time - \t0:0:")));
        QVERIFY(d.w().BuFFer_Text->toPlainText().contains(QStringLiteral("Time Taken - ")));
        QVERIFY(d.w().ECUlogger->isEnabled());
        QVERIFY(d.w().DashFunctions->isEnabled());
        QVERIFY(!d.w().UpDATE_Timer->isActive());
        QVERIFY(d.prompts.boxes.isEmpty());

        // The first key after the upload is for the viewer.
        d.key(Qt::Key_Right);
        QVERIFY(!d.state().ViewPending);
        QVERIFY(d.w().CAPTure_Label->text().isEmpty());
        QWidget* viewer = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("Form4"))
                viewer = top;
        if (viewer) { // the viewer is part of this build: it took over from the main window
            QVERIFY(viewer->isVisible());
            QVERIFY(d.w().isHidden());
            viewer->close();
        }
        d.w().disconnectDash();
    }

    void allLogsByKey()
    {
        Demo d;
        QVERIFY(d.connectAndWaitForLogger());
        const QList<ByteText> logs = {LogGenerator(7).lapSessionLog(0), LogGenerator(7).dragStripLog()};
        d.withUploadSim([&](LogUploadSim& sim) { sim.setLogs(logs); });
        d.key(Qt::Key_L);
        QTRY_VERIFY_WITH_TIMEOUT(d.state().ViewPending, 30000);
        QCOMPARE(d.state().DataLog, logHeader(d.w().logUpload().uploadStartTime()) + logs[0] + logs[1]);
        QVERIFY(d.sentSinceUpload(char(207)).size() > 1);
        d.w().disconnectDash();
    }

    void disconnectDuringAnUploadLeavesTheNextOneFree()
    {
        Demo d;
        QVERIFY(d.connectAndWaitForLogger());
        d.withUploadSim([](LogUploadSim& sim) { sim.silentAfterPage = 2; });
        d.state().DataLog = "previous log";
        d.key(Qt::Key_K);
        QTRY_COMPARE_WITH_TIMEOUT(d.line(3), QStringLiteral("Page # 2"), 5000);
        QVERIFY(d.state().UploadActive);
        QVERIFY(!d.w().ECUlogger->isEnabled());

        // Command keys send nothing while the upload has the port.
        d.key(Qt::Key_1);
        d.w().PauseOFF->click();
        QTest::qWait(100);
        QCOMPARE(d.sentSinceUpload(char(206)), ByteText("\xCE\xCF\xCF"));

        d.key(Qt::Key_Escape);
        QVERIFY(!d.state().Connected);
        QVERIFY(!d.state().UploadActive);
        QCOMPARE(d.state().DataLog, ByteText("previous log"));
        QVERIFY(d.w().ECUlogger->isEnabled());
        QCOMPARE(d.editor.port->inputMode(), SerialPort::InputMode::Binary);
        QVERIFY(d.prompts.boxes.isEmpty());

        // Connected again, the next upload runs to its end.
        d.withUploadSim([](LogUploadSim& sim) { sim.silentAfterPage.reset(); });
        d.key(Qt::Key_Space);
        QVERIFY(d.state().Connected);
        QTRY_VERIFY_WITH_TIMEOUT(d.w().LoadlastLOG->isEnabled(), 3000);
        d.key(Qt::Key_K);
        QTRY_VERIFY_WITH_TIMEOUT(d.state().ViewPending, 30000);
        QCOMPARE(d.state().DataLog, logHeader(d.w().logUpload().uploadStartTime()) + LogGenerator().dragStripLog());
        d.w().disconnectDash();
    }

    void pulledCableEndsTheUpload()
    {
        Demo d;
        QVERIFY(d.connectAndWaitForLogger());
        d.withUploadSim([](LogUploadSim& sim) { sim.silentAfterPage = 1; });
        d.state().DataLog = "previous log";
        d.key(Qt::Key_L);
        QTRY_COMPARE_WITH_TIMEOUT(d.line(3), QStringLiteral("Page # 1"), 5000);
        d.editor.simulator->pullCable();
        QTRY_VERIFY_WITH_TIMEOUT(!d.state().Connected, 5000);
        QVERIFY(!d.state().UploadActive);
        QCOMPARE(d.state().DataLog, ByteText("previous log"));
        QVERIFY(d.w().ECUlogger->isEnabled());
        QCOMPARE(d.editor.port->inputMode(), SerialPort::InputMode::Binary);
        QCOMPARE(d.prompts.boxes.size(), 1);
        QCOMPARE(d.prompts.boxes[0].text, QStringLiteral(" Dash not Connected to computer "));
    }

    void silentDashEndsTheUploadWithAMessage()
    {
        Demo d;
        QVERIFY(d.connectAndWaitForLogger());
        d.w().logUpload().setSilenceLimit(std::chrono::milliseconds(400));
        d.withUploadSim([](LogUploadSim& sim) {
            sim.setLogs({LogGenerator().dragStripLog()});
            sim.silentAfterPage = 1;
        });
        d.state().DataLog = "previous log";
        d.w().LoadLOG->trigger(); // Ctrl+L
        QTRY_VERIFY_WITH_TIMEOUT(!d.state().UploadActive, 5000);
        QCOMPARE(d.prompts.boxes.size(), 1);
        QVERIFY(d.prompts.boxes[0].text.contains(QStringLiteral("Log upload stopped")));
        QVERIFY2(d.prompts.boxes[0].text.contains(QStringLiteral("after page 1")), qPrintable(d.prompts.boxes[0].text));
        QCOMPARE(d.state().DataLog, ByteText("previous log"));
        QVERIFY(!d.state().Connected);
        // The dash heard the PC leave and ended its side of the transfer.
        QTRY_VERIFY_WITH_TIMEOUT(d.editor.simulator->received().endsWith('q'), 2000);
        bool dashActive = true;
        d.withUploadSim([&](LogUploadSim& sim) { dashActive = sim.active(); });
        QVERIFY(!dashActive);
    }
};

QTEST_MAIN(TestLogUploadE2E)
#include "TestLogUploadE2E.moc"
