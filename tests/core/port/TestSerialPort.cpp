/*
 * Checks the port layer on its own: how settings strings are parsed and read back, the ranges of
 * port number and handshaking, per-byte receive notifications, clearing the input queue, and
 * exchange. exchange sends a request and polls for a reply of a given length until a poll limit.
 * ScriptedPort supplies the bytes: arrive queues input at once, replyNext answers the next write
 * in chunks that each arrive at a given poll, and silenceNext leaves it unanswered.
 */
#include "core/port/ScriptedPort.h"
#include "core/port/WaitForReply.h"
#include <QTest>
#include <QTimer>

class TestSerialPort : public QObject {
    Q_OBJECT
private slots:
    void settingsStrings_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("readBack");
        QTest::newRow("design value") << QByteArray("500000,n,8,1") << true << QByteArray("500000,n,8,1");
        // Parity letters are taken in either case and read back in lower case.
        QTest::newRow("upper-case parity") << QByteArray("115200,E,8,1") << true << QByteArray("115200,e,8,1");
        // 1.5 stop bits are kept as written.
        QTest::newRow("one and a half") << QByteArray("115200,n,8,1.5") << true << QByteArray("115200,n,8,1.5");
        QTest::newRow("mark, 4 bits, 2 stop") << QByteArray("19200,M,4,2") << true << QByteArray("19200,m,4,2");
        QTest::newRow("space odd") << QByteArray("38400,s,7,1") << true << QByteArray("38400,s,7,1");
        // A refused row must leave a message and the settings exactly as before. From these rows,
        // data bits run 4 to 8, stop bits are 1, 1.5 or 2, and speed must be a non-negative
        // number.
        QTest::newRow("empty parity") << QByteArray("115200,,8,1") << false << QByteArray();
        QTest::newRow("bad parity") << QByteArray("115200,x,8,1") << false << QByteArray();
        QTest::newRow("3 data bits") << QByteArray("115200,n,3,1") << false << QByteArray();
        QTest::newRow("9 data bits") << QByteArray("115200,n,9,1") << false << QByteArray();
        QTest::newRow("stop bits 3") << QByteArray("115200,n,8,3") << false << QByteArray();
        QTest::newRow("empty speed") << QByteArray(",n,8,1") << false << QByteArray();
        QTest::newRow("speed text") << QByteArray("fast,n,8,1") << false << QByteArray();
        QTest::newRow("negative speed") << QByteArray("-9600,n,8,1") << false << QByteArray();
        QTest::newRow("three fields") << QByteArray("9600,n,8") << false << QByteArray();
        QTest::newRow("empty") << QByteArray() << false << QByteArray();
    }
    void settingsStrings()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(QByteArray, readBack);
        ScriptedPort port;
        // The default is kept to show that a refused string changes nothing.
        const QByteArray before = port.settings();
        const PortResult r = port.setSettings(text);
        QCOMPARE(r.ok, ok);
        if (ok) {
            QCOMPARE(port.settings(), readBack);
        } else {
            QVERIFY(!r.message.isEmpty());
            QCOMPARE(port.settings(), before);
        }
    }

    void portNumberAndFlow()
    {
        ScriptedPort port;
        // Port numbers 1 to 16 are taken and 0 and 17 refused; handshaking 4 is refused and 3
        // taken.
        QVERIFY(!port.setCommPort(0));
        QVERIFY(!port.setCommPort(17));
        QVERIFY(port.setCommPort(16));
        QVERIFY(!port.setHandshaking(4));
        QVERIFY(port.setHandshaking(3));
        QVERIFY(port.setPortOpen(true));
        QVERIFY2(!port.setCommPort(2), "the number changes only while closed");
        QCOMPARE(port.commPort(), 16);
    }

    // Text input with threshold 1: every byte has its own notification and read, in order.
    void oneNotificationPerByte()
    {
        ScriptedPort port;
        port.setPortOpen(true);
        port.setInputMode(SerialPort::InputMode::Text);
        port.setReadLength(1);
        port.setReceiveThreshold(1);
        QByteArray got;
        // Each received signal reads one byte, since the read length is 1, and got collects the
        // bytes in arrival order.
        connect(&port, &SerialPort::received, this, [&] { got += port.input(); });
        // The literal is split because a hex escape runs on through every hex digit: written as
        // one piece, \x02AB would be one escape, not the bytes 0x02, A, B. The explicit length of
        // 4 keeps all four bytes.
        port.arrive(QByteArray("\x02"
                               "AB\x03",
                               4));
        QCOMPARE(got, QByteArray("\x02"
                                 "AB\x03",
                                 4));
        QCOMPARE(port.inBufferCount(), 0);
    }

    void clearInputEmptiesQueue()
    {
        ScriptedPort port;
        port.setPortOpen(true);
        port.arrive("stray bytes");
        // A read length of 3 set just before shows that clearInput drops all 11 queued bytes, not
        // one read's worth.
        port.setReadLength(3);
        port.clearInput();
        QCOMPARE(port.inBufferCount(), 0);
    }

    void waitCounts_data()
    {
        QTest::addColumn<qint64>("atPoll");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<qint64>("polls");
        QTest::newRow("third poll") << qint64(3) << qint64(80000) << true << qint64(3);
        QTest::newRow("last poll but one") << qint64(79999) << qint64(80000) << true << qint64(79999);
        // A byte that arrives on the limit poll itself counts as missing. With a limit of 80000,
        // the byte at poll 79999 completes the reply, the byte at poll 80000 does not, and polls
        // stops at the limit.
        QTest::newRow("on the last poll is missing") << qint64(80000) << qint64(80000) << false << qint64(80000);
        QTest::newRow("live poll limit") << qint64(6000000) << qint64(6000000) << false << qint64(6000000);
    }
    void waitCounts()
    {
        QFETCH(qint64, atPoll);
        QFETCH(qint64, limit);
        QFETCH(bool, complete);
        QFETCH(qint64, polls);
        ScriptedPort port;
        port.setPortOpen(true);
        // The reply is 69 bytes at poll 1 and one more byte at poll atPoll, the 70 that exchange
        // asks for.
        port.replyNext({{QByteArray(69, 'a'), 1}, {QByteArray(1, 'z'), atPoll}});
        const WaitResult r = exchange(port, "&", 70, limit, WaitLimits::LiveCeiling);
        QCOMPARE(r.complete(), complete);
        QCOMPARE(r.polls, polls);
    }

    void strayByteTimesOut()
    {
        ScriptedPort port;
        port.setPortOpen(true);
        // 71 bytes where 70 are wanted: a reply longer than asked for is not complete, and the
        // wait runs out with 71 waiting.
        port.replyNext(QByteArray(71, 'x'));
        const WaitResult r = exchange(port, "&", 70, WaitLimits::LivePollLimit, WaitLimits::LiveCeiling);
        QVERIFY(r.timedOut());
        QCOMPARE(r.waiting, 71);
    }

    void bytesBeforeTheRequestAreDiscarded()
    {
        ScriptedPort port;
        port.setPortOpen(true);
        // These bytes arrive before the request; exchange drops them, so input() holds only the
        // reply.
        port.arrive("old");
        port.replyNext("ok");
        const WaitResult r = exchange(port, "?", 2, WaitLimits::ProgPollLimit, WaitLimits::ProgCeiling);
        QVERIFY(r.complete());
        QCOMPARE(port.input(), QByteArray("ok"));
    }

    void closingThePortEndsTheWait()
    {
        ScriptedPort port;
        port.setPortOpen(true);
        port.silenceNext();
        // The timer can fire only while exchange runs the event loop during its wait. It closes
        // the port mid-wait, and the wait must end as PortClosed rather than run on to the poll
        // limit.
        QTimer::singleShot(0, &port, [&] { port.setPortOpen(false); });
        const WaitResult r = exchange(port, "&", 70, WaitLimits::LivePollLimit, WaitLimits::LiveCeiling);
        QCOMPARE(r.end, WaitResult::End::PortClosed);
    }
};

QTEST_GUILESS_MAIN(TestSerialPort)
#include "TestSerialPort.moc"
