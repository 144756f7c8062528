// The live poll against the simulated dash over a pseudo-terminal, with the transport faults
// the simulator can inject.
#include "core/link/DashSession.h"
#include "core/link/LivePoll.h"
#include "core/port/DeviceMap.h"
#include "core/port/QtSerialPort.h"
#include "sim/DashSimulator.h"
#include "sim/EcuMemory.h"
#include "sim/SimulatedCom1.h"
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

// Counts notifications only, since these tests need totals rather than order.
class CountingView : public LivePollView {
public:
    int sent = 0, replied = 0, timeouts = 0;
    void pollSent() override { ++sent; }
    void pollReplied(const LiveReply&) override { ++replied; }
    void pollTimedOut() override { ++timeouts; }
};

// Holds everything for one test's link on its stack. The port and the poll are created in open(),
// after the simulated COM1 has started.
struct Link {
    DashSimulator sim;
    DeviceMap devices;
    AppState state;
    std::unique_ptr<QtSerialPort> port;
    CountingView view;
    std::unique_ptr<LivePoll> poll;

    // Order matters: start the simulator, build the port over the device map, point the state at
    // it, open it, and only then create LivePoll. Any failure returns false, so the test's QVERIFY
    // stops it.
    bool open()
    {
        QString error;
        if (!SimulatedCom1::start(sim, devices, &error)) {
            qWarning() << error;
            return false;
        }
        port = std::make_unique<QtSerialPort>(devices);
        state.MSComm1 = port.get();
        if (!SimulatedCom1::open(*port))
            return false;
        poll = std::make_unique<LivePoll>(state, &view);
        return true;
    }
};

} // namespace

class TestLivePollOverPty : public QObject {
    Q_OBJECT
private slots:
    void keysDriveTheDash()
    {
        Link link;
        QVERIFY(link.open());
        PollResult r = link.poll->SendCommand("1");
        QCOMPARE(r.end, PollResult::End::Reply);
        // QVERIFY2 prints the first line on failure, so a wrong screen shows up in the test log.
        QVERIFY2(r.reply.lines[0].startsWith("RPM"), r.reply.lines[0].constData());
        r = link.poll->SendCommand("p");
        QCOMPARE(r.end, PollResult::End::Reply);
        QVERIFY(r.reply.redDisplay);
        QCOMPARE(r.reply.PageCode, 16);
        r = link.poll->SendCommand("B");
        QCOMPARE(r.reply.RowCode, 1);
        r = link.poll->PollTransaction();
        QCOMPARE(r.reply.RowCode, 1);
        // The simulator received each command byte once, in order, followed by the single poll
        // byte.
        QCOMPARE(link.sim.received(), QByteArray("1pB&"));
    }

    void pacedAtTheBaudRate()
    {
        Link link;
        link.sim.setBaud(19200); // 70 bytes take about 36 ms
        // Pacing delivers the frame over time, so the 70 bytes must arrive across several wait
        // polls. The 30 ms bound leaves slack below the roughly 36 ms.
        link.sim.withDash([](SimDash& d) { d.faults.paceAtBaud = true; });
        QVERIFY(link.open());
        QElapsedTimer clock;
        clock.start();
        const PollResult r = link.poll->PollTransaction();
        QCOMPARE(r.end, PollResult::End::Reply);
        QVERIFY(clock.elapsed() >= 30);
        QVERIFY(r.wait.polls > 1);
    }

    void strayByteEndsInATimeOut()
    {
        Link link;
        // One stray byte makes 71 bytes waiting, which ends in a time-out rather than a reply.
        link.sim.withDash([](SimDash& d) { d.faults.strayBytes = 1; });
        QVERIFY(link.open());
        const PollResult r = link.poll->PollTransaction();
        QCOMPARE(r.end, PollResult::End::TimedOut);
        QCOMPARE(r.wait.waiting, 71);
        QCOMPARE(link.view.timeouts, 1);
        // The stray byte is gone with the next command: the link works again.
        QCOMPARE(link.poll->PollTransaction().end, PollResult::End::Reply);
    }

    void silentDashTimesOutAtTheCeiling()
    {
        Link link;
        // With a silent dash the wait ends at its time ceiling. The elapsed time must be at least
        // LiveCeiling and less than a second beyond it.
        link.sim.withDash([](SimDash& d) { d.faults.silent = true; });
        QVERIFY(link.open());
        QElapsedTimer clock;
        clock.start();
        const PollResult r = link.poll->PollTransaction();
        QCOMPARE(r.end, PollResult::End::TimedOut);
        QCOMPARE(r.wait.end, WaitResult::End::Ceiling);
        QVERIFY(clock.elapsed() >= WaitLimits::LiveCeiling.count());
        QVERIFY(clock.elapsed() < WaitLimits::LiveCeiling.count() + 1000);
        QCOMPARE(link.view.timeouts, 1);
    }

    void cablePulledDuringAWait()
    {
        Link link;
        link.sim.withDash([](SimDash& d) { d.faults.silent = true; });
        QVERIFY(link.open());
        // The cable is pulled 50 ms into the wait, from the event loop the wait spins.
        QTimer::singleShot(50, [&] { link.sim.pullCable(); });
        const PollResult r = link.poll->PollTransaction();
        // Either the driver reports the hang-up (the port closes) or the wait reaches its ceiling.
        QVERIFY(r.end == PollResult::End::PortClosed || r.end == PollResult::End::TimedOut);
        QCOMPARE(link.view.replied, 0);
    }

    // The session against the simulated dash: greeting, a poll, the updater's lending and its
    // hand-back, goodbye; the dash sees exactly these bytes in this order.
    void sessionLendsAndTakesBackTheLink()
    {
        DashSimulator sim;
        DeviceMap devices;
        QString error;
        QVERIFY2(SimulatedCom1::start(sim, devices, &error), qPrintable(error));
        QtSerialPort port(devices);
        SimulatedCom1::setUp(port);
        AppState state;
        state.MSComm1 = &port;
        DashSession session(state, port);
        // Against a fresh simulator the connect must report a first open.
        QVERIFY(session.connectDash().firstOpen);
        session.pollTimer().stop(); // the test runs the exchanges itself
        QCOMPARE(session.pollTransaction().end, PollResult::End::Reply);
        QVERIFY(session.lend(BorrowingWindow::Updater));
        // Lending to the updater writes to the dash. Waiting for 4 received bytes lets the lending
        // reach the memory handler before it is checked.
        QVERIFY(sim.waitForReceived(4, 2000));
        bool engaged = false;
        // withDash gives the lambda the simulated dash, so the handler's state is read there.
        sim.withDash([&](SimDash& d) { engaged = d.handler<EcuMemory>()->engaged(); });
        QVERIFY(engaged);
        session.handBack(BorrowingWindow::Updater);
        QVERIFY(session.disconnectDash());
        QVERIFY(sim.waitForReceived(7, 2000));
        // The literal is split so the hex escape stops at its two digits instead of taking the hex
        // digit d that follows.
        QCOMPARE(sim.received(), QByteArray("*\xFC&\xFD\xFC"
                                            "dq"));
        QVERIFY(!state.Connected);
    }
};

QTEST_GUILESS_MAIN(TestLivePollOverPty)
#include "TestLivePollOverPty.moc"
