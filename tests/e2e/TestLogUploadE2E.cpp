// Log uploads through the real main window and the real serial port from the simulated dash.
// HOME points at a fresh folder for the whole run: every upload lands in its
// ~/Documents/Quarvelin Logs.
#include "app/Editor.h"
#include "core/base/AppSettings.h"
#include "core/logs/LogDecoder.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogHeader.h"
#include "core/logs/LogSeries.h"
#include "core/port/QtSerialPort.h"
#include "sim/DashSimulator.h"
#include "sim/LogGenerator.h"
#include "sim/LogUploadSim.h"
#include "support/RecordingPrompts.h"
#include "ui/shell/DashFace.h"
#include "ui/shell/HelpPanel.h"
#include "ui/shell/MainWindow.h"
#include "ui/viewer/LogViewer.h"
#include "ui/widgets/KeyCaptureBox.h"
#include "ui/widgets/SoundPlayer.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct SilentSound : SoundPlayer {
    bool playToEnd(const QString&) override { return false; }
};

QString logsFolder() { return QDir::homePath() + QStringLiteral("/Documents/Quarvelin Logs"); }

// The logs kept so far, oldest name first.
QStringList keptLogs() { return QDir(logsFolder()).entryList(QDir::Files, QDir::Name); }

// Each case starts with an empty logs folder.
void emptyLogsFolder()
{
    QDir dir(logsFolder());
    if (!dir.exists())
        return;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(dir.removeRecursively());
}

// The values the chart would show: what a user compares.
LogSeries decoded(const ByteText& log)
{
    LogHeaderState state;
    LogSeries series;
    decodeLog(log, state, series);
    return series;
}

// The header the upload put in front of the pages: up to the blank line after the date.
qsizetype headerEnd(const ByteText& log) { return log.indexOf("\r\n\r\n", log.indexOf("Date Created -")) + 4; }

LogViewer* openViewer()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<LogViewer*>(top); viewer && viewer->isVisible())
            return viewer;
    return nullptr;
}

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
        emptyLogsFolder();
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
        const QSize size = d.w().size();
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
        QCoreApplication::processEvents(); // the layout takes the new caption in
        QCOMPARE(d.w().size(), size); // the load time and the saved line fit: the window does not grow
        QVERIFY(d.w().BuFFer_Text->toPlainText().contains(QStringLiteral("Time Taken - ")));
        QVERIFY(d.w().ECUlogger->isEnabled());
        QVERIFY(d.w().DashFunctions->isEnabled());
        QVERIFY(!d.w().UpDATE_Timer->isActive());
        QVERIFY(d.prompts.boxes.isEmpty());

        // Written at once, named by its start time, and its values are the dash's log.
        const QString name = d.w().logUpload().uploadStartTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) +
                             QStringLiteral("_last.KXL");
        QCOMPARE(keptLogs(), QStringList{name});
        const QString path = QDir(logsFolder()).filePath(name);
        const ByteText kept = readLogFile(path).dataLog;
        QCOMPARE(kept, d.state().DataLog);
        QCOMPARE(kept.mid(headerEnd(kept)), content);
        const LogSeries values = decoded(kept);
        QVERIFY(values.count() > 100);
        QVERIFY(values.channels == decoded(content).channels);
        QCOMPARE(d.w().statusBar()->currentMessage(), QStringLiteral("Log saved to ") + path);
        QCOMPARE(d.w().size(), size);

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
            QCOMPARE(viewer->windowTitle(), QStringLiteral("Quarvelin LOGGER  - ") + path);
            // Saved and nothing added: closing asks nothing.
            QVERIFY(viewer->close());
            QVERIFY(d.prompts.boxes.isEmpty());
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
        QCOMPARE(keptLogs().size(), 1);
        QVERIFY(keptLogs()[0].endsWith(QStringLiteral("_all.KXL")));
        QVERIFY(decoded(readLogFile(d.state().DataLogPath).dataLog).channels == decoded(logs[0] + logs[1]).channels);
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
        // The two pages received are kept, and the user is told where.
        QCOMPARE(keptLogs().size(), 1);
        const QString partial = QDir(logsFolder()).filePath(keptLogs()[0]);
        QVERIFY(partial.endsWith(QStringLiteral("_partial.KXL")));
        QCOMPARE(d.prompts.boxes.size(), 1);
        QCOMPARE(d.prompts.boxes[0].text,
                 QStringLiteral("Upload cut off after 2 pages: the dash was disconnected. The 2 "
                                "pages were saved to %1.")
                     .arg(partial));
        const QList<ByteText> pages = LogGenerator::pages(LogGenerator().dragStripLog());
        const ByteText kept = readLogFile(partial).dataLog;
        QCOMPARE(kept.mid(headerEnd(kept)), pages[0] + pages[1]);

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

    // The pty closed mid-upload: the pages sent before the cut are kept as _partial.KXL, and
    // the message names the file: in a box, or, while the link comes back by itself, in the
    // window (a box would stand over the display once it works again).
    void pulledCableKeepsThePagesSent_data()
    {
        QTest::addColumn<bool>("autoReconnect");
        QTest::newRow("AutoReconnect=True") << true;
        QTest::newRow("AutoReconnect=False") << false;
    }
    void pulledCableKeepsThePagesSent()
    {
        QFETCH(bool, autoReconnect);
        openAppSettings()->setValue("Properties/AutoReconnect", autoReconnect ? "True" : "False");
        Demo d;
        QVERIFY(d.connectAndWaitForLogger());
        d.withUploadSim([](LogUploadSim& sim) { sim.silentAfterPage = 3; });
        d.state().DataLog = "previous log";
        d.key(Qt::Key_L);
        QTRY_COMPARE_WITH_TIMEOUT(d.line(3), QStringLiteral("Page # 3"), 5000);
        d.editor.simulator->pullCable();
        QTRY_VERIFY_WITH_TIMEOUT(!d.state().Connected, 5000);
        QVERIFY(!d.state().UploadActive);
        QCOMPARE(d.state().DataLog, ByteText("previous log"));
        QVERIFY(d.w().ECUlogger->isEnabled());
        QCOMPARE(d.editor.port->inputMode(), SerialPort::InputMode::Binary);

        QCOMPARE(keptLogs().size(), 1);
        const QString partial = QDir(logsFolder()).filePath(keptLogs()[0]);
        QVERIFY(partial.endsWith(QStringLiteral("_partial.KXL")));
        ByteText all;
        d.withUploadSim([&](LogUploadSim& sim) { all = sim.allLogsContent(); });
        const QList<ByteText> pages = LogGenerator::pages(all);
        const ByteText kept = readLogFile(partial).dataLog;
        QCOMPARE(kept.mid(headerEnd(kept)), pages[0] + pages[1] + pages[2]);
        const QString cut =
            QStringLiteral("Upload cut off after 3 pages: the cable was pulled. The 3 pages were saved to %1.")
                .arg(partial);
        QStringList texts;
        for (const RecordingPrompts::Box& box : d.prompts.boxes)
            texts << box.text;
        if (autoReconnect) {
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join(QLatin1Char('|'))));
            QVERIFY2(d.w().Frame1->HELP_Label3->text().contains(cut), qPrintable(d.w().Frame1->HELP_Label3->text()));
            QVERIFY(d.w().statusBar()->currentMessage().startsWith(QStringLiteral("Not connected: waiting for")));
        } else {
            QVERIFY2(texts.contains(cut), qPrintable(texts.join(QLatin1Char('|'))));
            QVERIFY(texts.contains(QStringLiteral(" Dash not Connected to computer ")));
            QVERIFY(d.w().statusBar()->currentMessage().endsWith(partial + QStringLiteral(".")));
        }
        openAppSettings()->remove("Properties/AutoReconnect");
    }

    // The dash goes silent mid-upload: after the time-out the same.
    void silentDashKeepsThePagesSent()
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
        QCOMPARE(keptLogs().size(), 1);
        const QString partial = QDir(logsFolder()).filePath(keptLogs()[0]);
        QCOMPARE(d.prompts.boxes.size(), 1);
        QCOMPARE(d.prompts.boxes[0].text, QStringLiteral("Upload cut off after 1 page: the dash sent nothing for 0.4 "
                                                         "seconds. The page was saved to %1.")
                                              .arg(partial));
        const ByteText kept = readLogFile(partial).dataLog;
        QCOMPARE(kept.mid(headerEnd(kept)), LogGenerator::pages(LogGenerator().dragStripLog())[0]);
        QCOMPARE(d.state().DataLog, ByteText("previous log"));
        QVERIFY(!d.state().Connected);
        // The dash heard the PC leave and ended its side of the transfer.
        QTRY_VERIFY_WITH_TIMEOUT(d.editor.simulator->received().endsWith('q'), 2000);
        bool dashActive = true;
        d.withUploadSim([&](LogUploadSim& sim) { dashActive = sim.active(); });
        QVERIFY(!dashActive);
    }

    // A logs folder that takes no file: the message names the path and the reason, the log stays
    // in memory, and Save Log in the viewer still saves it elsewhere.
    void readOnlyLogsFolder()
    {
        Demo d;
        QVERIFY(d.connectAndWaitForLogger());
        QVERIFY(QDir().mkpath(logsFolder()));
        QFile::setPermissions(logsFolder(), QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(logsFolder()).isWritable()) {
            // Permissions do not hold back the super-user: a file in the folder's place does.
            QVERIFY(QDir(logsFolder()).removeRecursively());
            QFile blocker(logsFolder());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        d.key(Qt::Key_K);
        QTRY_VERIFY_WITH_TIMEOUT(d.state().ViewPending, 30000);
        QCOMPARE(d.prompts.boxes.size(), 1);
        const QString text = d.prompts.boxes[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("The uploaded log could not be saved to %1/").arg(logsFolder())),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Save Log")));
        QVERIFY(d.state().DataLogUnsaved);
        const ByteText log = d.state().DataLog;
        QCOMPARE(log.mid(headerEnd(log)), LogGenerator().dragStripLog());

        d.key(Qt::Key_Space);
        LogViewer* viewer = openViewer();
        QVERIFY(viewer);
        QTemporaryDir elsewhere;
        const QString saved = elsewhere.filePath(QStringLiteral("pit.KXL"));
        d.prompts.saveNames = {saved};
        viewer->BufferSave->click();
        QCOMPARE(readLogFile(saved).dataLog, log);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Quarvelin LOGGER  - ") + saved);
        QVERIFY(!d.state().DataLogUnsaved);
        QVERIFY(viewer->close());
        QCOMPARE(d.prompts.boxes.size(), 1);
        emptyLogsFolder();
        QFile::remove(logsFolder());
    }
};

int main(int argc, char** argv)
{
    // A fresh home for the run: the editor keeps every upload in ~/Documents/Quarvelin Logs.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", (home.path() + QStringLiteral("/.local/state")).toLocal8Bit());
    QApplication app(argc, argv);
    TestLogUploadE2E test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestLogUploadE2E.moc"
