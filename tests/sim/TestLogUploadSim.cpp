// The simulated dash's side of the log upload, alone and against the upload logic over a
// scripted port.
#include "core/link/LogUpload.h"
#include "core/logs/LogHeader.h"
#include "core/port/ScriptedPort.h"
#include "sim/LogGenerator.h"
#include "sim/LogUploadSim.h"
#include "sim/SimDash.h"
#include <QTest>

namespace {

constexpr char Request = char(207), Last = char(206);

// The dash answers each write at the next poll; the test pumps polls while the upload runs.
struct Rig {
    AppState state;
    SimDash dash;
    LogUploadSim& sim = *dash.handler<LogUploadSim>();
    ScriptedPort port;
    LogUpload upload{state, port};
    const QDateTime start{QDate(2026, 12, 13), QTime(9, 30, 0)};

    Rig()
    {
        state.MSComm1 = &port;
        port.setPortOpen(true);
        port.setByteInput();
        port.setResponder([this](const ByteText& written) { return dash.feed(written); });
        state.Connected = true;
        upload.setClock([this] { return start; });
    }
    void run(bool allLogs)
    {
        upload.start(allLogs);
        for (int i = 0; i < 1'000'000 && state.UploadActive; ++i)
            port.waitForBytes(0);
    }
};

} // namespace

class TestLogUploadSim : public QObject {
    Q_OBJECT
private slots:
    void pagesAreFramedAndAcknowledged()
    {
        SimDash dash;
        auto* sim = dash.handler<LogUploadSim>();
        QVERIFY(sim);
        sim->setLogs({"ABCDEFGHIJ", "KLM"});
        sim->setPageSize(4);
        QCOMPARE(dash.feed(Request), ByteText("\x02"
                                              "ABCD\x03"));
        QVERIFY(sim->active());
        // While it waits for a request the dash answers nothing else.
        QCOMPARE(dash.feed("&1"), ByteText());
        QCOMPARE(dash.feed(Request), ByteText("\x02"
                                              "EFGH\x03"));
        QCOMPARE(dash.feed(Request), ByteText("\x02"
                                              "IJKL\x03"));
        QCOMPARE(dash.feed(Request), ByteText("\x02"
                                              "M\x04"));
        QVERIFY(!sim->active());
        // The last log alone; a single page ends with 4.
        QCOMPARE(dash.feed(Last), ByteText("\x02"
                                           "KLM\x04"));
        // Nothing recorded: the transfer ends at once.
        sim->setLogs({""});
        QCOMPARE(dash.feed(Last), ByteText("\x04"));
        // The live screens answer again once the upload is over.
        QCOMPARE(dash.feed("&").size(), 70);
    }

    void leavingTheLinkEndsTheTransfer()
    {
        SimDash dash;
        auto* sim = dash.handler<LogUploadSim>();
        sim->setLogs({"ABCDEFGH"});
        sim->setPageSize(2);
        QVERIFY(!sim->accepts('q'));
        dash.feed(Request);
        QVERIFY(sim->active());
        // Should the stream no longer be held, the PC's leaving still reaches the upload.
        QVERIFY(sim->accepts('q') && sim->accepts('*') && sim->accepts(252));
        dash.feed("q");
        QVERIFY(!sim->active());
        QCOMPARE(dash.feed("&").size(), 70);
        // A new request starts from the first page.
        QCOMPARE(dash.feed(Request), ByteText("\x02"
                                              "AB\x03"));
    }

    void defaultLogsEndWithTheDragStripRun()
    {
        SimDash dash;
        auto* sim = dash.handler<LogUploadSim>();
        const LogGenerator generator;
        QCOMPARE(sim->logs().size(), 2);
        QCOMPARE(sim->lastLogContent(), generator.dragStripLog());
        QCOMPARE(sim->allLogsContent(), sim->logs()[0] + generator.dragStripLog());
    }

    void uploadsEveryLogOrTheLastOne_data()
    {
        QTest::addColumn<bool>("allLogs");
        QTest::newRow("all logs") << true;
        QTest::newRow("last log") << false;
    }
    void uploadsEveryLogOrTheLastOne()
    {
        QFETCH(bool, allLogs);
        Rig rig;
        rig.sim.setLogs({LogGenerator().lapSessionLog(0), LogGenerator().dragStripLog()});
        const ByteText content = allLogs ? rig.sim.allLogsContent() : rig.sim.lastLogContent();
        rig.run(allLogs);
        QCOMPARE(rig.state.DataLog, logHeader(rig.start) + content);
        const int pages = int(LogGenerator::pages(content).size());
        QCOMPARE(rig.sim.pagesSent(), pages);
        QCOMPARE(rig.dash.received, ByteText(1, allLogs ? Request : Last) + ByteText(pages - 1, Request));
    }

    void repeatedEndByteKeepsTheLogExact()
    {
        Rig rig;
        rig.sim.setLogs({"0123456789ABCDEFGHIJ"});
        rig.sim.setPageSize(4);
        rig.sim.repeatEndAtPage = 2;
        rig.run(false);
        QCOMPARE(rig.state.DataLog, logHeader(rig.start) + "0123456789ABCDEFGHIJ");
        QVERIFY(rig.state.ViewPending);
    }

    void silentDashIsGivenUp()
    {
        Rig rig;
        rig.state.DataLog = "kept";
        rig.sim.setLogs({"0123456789ABCDEFGHIJ"});
        rig.sim.setPageSize(4);
        rig.sim.silentAfterPage = 2;
        rig.upload.setSilenceLimit(std::chrono::milliseconds(50));
        rig.upload.start(true);
        // Polls bring the dash's pages; the event loop runs the upload's silence check.
        for (int i = 0; i < 5000 && rig.state.UploadActive; ++i) {
            rig.port.waitForBytes(0);
            QTest::qWait(1);
        }
        QVERIFY(!rig.state.UploadActive);
        QCOMPARE(rig.sim.pagesSent(), 2);
        QCOMPARE(rig.state.DataLog, ByteText("kept"));
        QVERIFY(rig.sim.active()); // the dash still waits until the PC leaves the link
        rig.dash.feed("q");
        QVERIFY(!rig.sim.active());
    }
};

QTEST_GUILESS_MAIN(TestLogUploadSim)
#include "TestLogUploadSim.moc"
