// The session without a window: connect, disconnect, lending the port and taking it back, a
// pulled cable, closing; the bytes each step puts on the line.
#include "core/link/DashSession.h"
#include "core/link/LinkBytes.h"
#include "core/port/ScriptedPort.h"
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Registering the enum lets QTest::addColumn and QFETCH carry it in the data-driven tests.
Q_DECLARE_METATYPE(BorrowingWindow)

namespace {

// These single bytes are compared against what the port wrote. theBytesHaveTheirValues pins
// LinkBytes to the same 252 and 253.
const QByteArray kLiveLink(1, char(252));
const QByteArray kEngineSide(1, char(253));

// The members are declared state, port, session, so both references exist before the session is
// built. The constructor body then points the state at the same scripted port.
struct Fixture {
    AppState state;
    ScriptedPort port;
    DashSession session{state, port};
    Fixture() { state.MSComm1 = &port; }
    // Clearing the written bytes after connecting means each test sees only the bytes of the step
    // it checks.
    void connectNow()
    {
        QVERIFY(session.connectDash());
        port.clearWritten();
    }
};

// A 70-byte live frame.
QByteArray frame()
{
    // Sixty-four spaces, one 0x80 byte and five zero bytes make the 70 bytes.
    QByteArray f(64, ' ');
    f += char(0x80);
    f += QByteArray(5, '\0');
    return f;
}

} // namespace

class TestDashSession : public QObject {
    Q_OBJECT
private slots:
    // Every later comparison of written bytes relies on these values.
    void theBytesHaveTheirValues()
    {
        QCOMPARE(LinkBytes::Hello, '*');
        QCOMPARE(std::uint8_t(LinkBytes::LiveLink), 252);
        QCOMPARE(std::uint8_t(LinkBytes::EngineSide), 253);
        QCOMPARE(LinkBytes::Goodbye, 'q');
        QCOMPARE(LinkBytes::Reboot, '!');
        QCOMPARE(LinkBytes::BackFromEngineSide, 'd');
    }

    void connectGreetsThenTakesTheLiveLink()
    {
        Fixture f;
        const DashSession::ConnectResult first = f.session.connectDash();
        QVERIFY(first);
        QVERIFY(first.firstOpen);
        // A first open greets with '*' and then asks for the live link with 252.
        QCOMPARE(f.port.writes(), (QList<QByteArray>{"*", kLiveLink}));
        QVERIFY(f.state.Connected);
        QVERIFY(f.session.pollTimer().isActive());
        QCOMPARE(f.session.pollTimer().interval(), DashSession::PollInterval);
        // The port is left in binary mode and wakes on every single byte.
        QCOMPARE(f.port.inputMode(), SerialPort::InputMode::Binary);
        QCOMPARE(f.port.readLength(), 1);
        QCOMPARE(f.port.receiveThreshold(), 1);

        // Connecting again reopens the port and only takes the live link.
        f.port.clearWritten();
        // A second connect skips the greeting and writes only 252. The open count of 2 shows the
        // port was opened again.
        const DashSession::ConnectResult again = f.session.connectDash();
        QVERIFY(again);
        QVERIFY(!again.firstOpen);
        QCOMPARE(f.port.written(), kLiveLink);
        QCOMPARE(f.port.opens(), 2);
        QVERIFY(f.state.Connected);
    }

    // A program that drives the dash itself opens without the greeting or a poll, as a window
    // that borrowed the port; the updater's side first, and the goodbye when it closes.
    void openLentSendsNoGreeting_data()
    {
        QTest::addColumn<BorrowingWindow>("who");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("programmer") << BorrowingWindow::Programmer << QByteArray();
        QTest::newRow("updater") << BorrowingWindow::Updater << kEngineSide;
    }
    void openLentSendsNoGreeting()
    {
        QFETCH(BorrowingWindow, who);
        QFETCH(QByteArray, sent);
        Fixture f;
        // The port starts in text mode, so the check below shows that openLent switches it to
        // binary.
        f.port.setInputMode(SerialPort::InputMode::Text);
        QVERIFY(f.session.openLent(who));
        QCOMPARE(f.port.written(), sent);
        QVERIFY(f.state.Connected);
        QVERIFY(f.state.PollPaused);
        QVERIFY(!f.session.pollTimer().isActive());
        QCOMPARE(f.port.inputMode(), SerialPort::InputMode::Binary);
        f.session.closeLink();
        // Closing after openLent still ends with the goodbye 'q', and the port is left shut.
        QVERIFY(f.port.written().endsWith('q'));
        QVERIFY(!f.port.portOpen());

        f.port.clearWritten();
        // When the open fails, nothing is written and both Connected and PollPaused end false.
        f.port.failNextOpen(QStringLiteral("Com1 is not available"));
        QVERIFY(!f.session.openLent(who));
        QVERIFY(f.port.written().isEmpty());
        QVERIFY(!f.state.Connected);
        QVERIFY(!f.state.PollPaused);
    }

    void aRefusedPortLeavesTheSessionNotConnected_data()
    {
        QTest::addColumn<bool>("connectedBefore");
        QTest::newRow("first connect") << false;
        QTest::newRow("reconnect") << true;
    }
    void aRefusedPortLeavesTheSessionNotConnected()
    {
        QFETCH(bool, connectedBefore);
        Fixture f;
        if (connectedBefore)
            f.connectNow();
        // PollPaused is set beforehand to show that the refused open clears it.
        f.state.PollPaused = true;
        f.port.failNextOpen(QStringLiteral("Com1 is not available"), QStringLiteral("permission denied"));
        const DashSession::ConnectResult r = f.session.connectDash();
        QVERIFY(!r);
        // The second reason given to failNextOpen is the one reported in the result.
        QCOMPARE(r.port.reason, QStringLiteral("permission denied"));
        QVERIFY(f.port.written().isEmpty());
        QVERIFY(!f.port.portOpen());
        QVERIFY(!f.state.Connected);
        QVERIFY(!f.state.PollPaused);
        QVERIFY(!f.session.pollTimer().isActive());
    }

    void disconnectSaysGoodbyeOnlyWhenOpen()
    {
        Fixture f;
        // Disconnecting with nothing open returns false and sends no goodbye.
        QVERIFY(!f.session.disconnectDash());
        QVERIFY(f.port.written().isEmpty());

        f.connectNow();
        f.state.PollPaused = true;
        // A pending command and a paused poll are both cleared by the disconnect.
        f.state.PendingCommand = "1";
        QVERIFY(f.session.disconnectDash());
        QCOMPARE(f.port.written(), QByteArray("q"));
        QVERIFY(!f.port.portOpen());
        QVERIFY(!f.state.Connected);
        QVERIFY(!f.state.PollPaused);
        QVERIFY(f.state.PendingCommand.isEmpty());
        QVERIFY(!f.session.pollTimer().isActive());
    }

    void lendAndHandBack_data()
    {
        QTest::addColumn<BorrowingWindow>("who");
        QTest::addColumn<QByteArray>("sentOnLend");
        QTest::addColumn<QByteArray>("sentOnHandBack");
        QTest::addColumn<int>("intervalAfter");
        QTest::newRow("programmer") << BorrowingWindow::Programmer << QByteArray() << QByteArray() << 150;
        QTest::newRow("viewer") << BorrowingWindow::Viewer << QByteArray() << QByteArray() << 150;
        // Only the updater changes the line. It sends 253 on lend, then 252 followed by 'd' on
        // hand-back, and the poll then runs at 2000 ms instead of 150.
        QTest::newRow("updater") << BorrowingWindow::Updater << kEngineSide << (kLiveLink + "d") << 2000;
    }
    void lendAndHandBack()
    {
        QFETCH(BorrowingWindow, who);
        QFETCH(QByteArray, sentOnLend);
        QFETCH(QByteArray, sentOnHandBack);
        QFETCH(int, intervalAfter);
        Fixture f;
        f.connectNow();
        // The mode is set to text so the check below can tell whether lend switched it. Only the
        // updater's lend moves it to binary.
        f.port.setInputMode(SerialPort::InputMode::Text);
        QVERIFY(f.session.lend(who));
        QCOMPARE(f.port.written(), sentOnLend);
        QVERIFY(f.state.PollPaused);
        QVERIFY(!f.session.pollTimer().isActive());
        QCOMPARE(f.port.inputMode(),
                 who == BorrowingWindow::Updater ? SerialPort::InputMode::Binary : SerialPort::InputMode::Text);

        f.port.clearWritten();
        f.session.handBack(who);
        QCOMPARE(f.port.written(), sentOnHandBack);
        QVERIFY(!f.state.PollPaused);
        QVERIFY(f.session.pollTimer().isActive());
        QCOMPARE(f.session.pollTimer().interval(), intervalAfter);
    }

    void thePauseButtonLendsInByteInput()
    {
        Fixture f;
        f.connectNow();
        f.port.setInputMode(SerialPort::InputMode::Text);
        // With the second argument true, even the programmer's lend switches to binary input, and
        // it still sends nothing.
        QVERIFY(f.session.lend(BorrowingWindow::Programmer, true));
        QCOMPARE(f.port.inputMode(), SerialPort::InputMode::Binary);
        QVERIFY(f.port.written().isEmpty());
    }

    void notConnectedNothingIsLentOrSent()
    {
        Fixture f;
        // Every kind of window is refused while not connected, and the poll is not marked paused.
        for (BorrowingWindow who : {BorrowingWindow::Programmer, BorrowingWindow::Viewer, BorrowingWindow::Updater})
            QVERIFY(!f.session.lend(who));
        QVERIFY(!f.state.PollPaused);
        QVERIFY(f.port.written().isEmpty());

        // The viewer's hand-back leaves a session that is not connected stopped.
        f.session.handBack(BorrowingWindow::Viewer);
        QVERIFY(!f.session.pollTimer().isActive());
        // The updater's sends nothing on a closed port but still slows the poll.
        f.session.handBack(BorrowingWindow::Updater);
        QVERIFY(f.port.written().isEmpty());
        QCOMPARE(f.session.pollTimer().interval(), 2000);
        f.session.reboot();
        QVERIFY(f.port.written().isEmpty());
    }

    void resumeRunsOneExchangeAndRestartsThePoll()
    {
        Fixture f;
        f.connectNow();
        QVERIFY(f.session.lend(BorrowingWindow::Programmer));
        // The queued frame answers the single exchange that resume runs. That exchange puts '&' on
        // the line.
        f.port.replyNext(frame());
        f.session.resume();
        QCOMPARE(f.port.written(), QByteArray("&"));
        QVERIFY(!f.state.PollPaused);
        QVERIFY(f.session.pollTimer().isActive());
    }

    void rebootGoesOutWithoutAnExchange()
    {
        Fixture f;
        f.connectNow();
        f.session.reboot();
        QCOMPARE(f.port.written(), QByteArray("!"));
        // No poll takes place, so '!' is the only byte written.
        QCOMPARE(f.port.polls(), 0);
    }

    void aPulledCableDropsTheLink()
    {
        Fixture f;
        f.connectNow();
        QSignalSpy dropped(&f.session, &DashSession::linkDropped);
        // Pulling the cable emits linkDropped once with the port's reason. The goodbye is not
        // written.
        f.port.pullCable(QStringLiteral("the device was removed"));
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped[0][0].toString(), QStringLiteral("the device was removed"));
        QVERIFY(!f.state.Connected);
        QVERIFY(!f.session.pollTimer().isActive());
        QVERIFY(f.port.written().isEmpty());
        // A new connect works as a first one.
        QVERIFY(f.session.connectDash().firstOpen);
    }

    void actionsWaitForTheRunningExchange()
    {
        Fixture f;
        f.connectNow();
        // The exchange's reply is queued so that pollTransaction is still running when the
        // zero-delay timer fires.
        f.port.replyNext(frame(), 5);
        QStringList order;
        // The timer fires inside the running exchange. deferWhileBusy returns true and queues the
        // action, so "asked" comes before "deferred".
        QTimer::singleShot(0, [&] {
            QVERIFY(f.session.deferWhileBusy([&] { order << QStringLiteral("deferred"); }));
            order << QStringLiteral("asked");
        });
        f.session.pollTransaction();
        order << QStringLiteral("exchange over");
        QCOMPARE(order, (QStringList{"asked", "deferred", "exchange over"}));
        // Once the exchange is over, deferWhileBusy returns false.
        QVERIFY(!f.session.deferWhileBusy([&] { order << QStringLiteral("now"); }));
    }

    void closingSaysGoodbyeOnlyWhenOpen()
    {
        // The same close is checked both connected and never connected. Only the open case writes
        // 'q'.
        for (bool open : {true, false}) {
            Fixture f;
            if (open)
                f.connectNow();
            f.session.closeLink();
            QCOMPARE(f.port.written(), open ? QByteArray("q") : QByteArray());
            QVERIFY(!f.port.portOpen());
            QVERIFY(!f.state.Connected);
            QVERIFY(!f.session.pollTimer().isActive());
        }
    }
};

QTEST_MAIN(TestDashSession)
#include "TestDashSession.moc"
