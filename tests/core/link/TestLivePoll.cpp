/*
 * Drives LivePoll against a ScriptedPort, which scripts what the dash answers and on which wait
 * poll, and a RecordingView that logs each notification. PollTransaction and SendCommand write one
 * command, using the poll byte when the pending command is empty. They drop stale input, wait for
 * a 70-byte frame, and report through the view before returning a PollResult. The tests cover
 * decoding the frame into LiveReply and AppState, and the guards that drop nested or untimely
 * transactions. They also cover time-outs, the colour and lamp helpers, and whenIdle, which holds
 * other port users back until the transaction has ended.
 */
#include "core/link/LivePoll.h"
#include "core/port/ScriptedPort.h"
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(DisplayColour)

namespace {

// Records what the window would be told, in order.
class RecordingView : public LivePollView {
public:
    // Events keep the order of the calls, and the tests compare them as a whole list.
    QStringList events;
    QList<LiveReply> replies;
    int timeouts = 0;
    // Runs inside pollTimedOut, so a test can act as the window does in a time-out, for example by
    // closing the port.
    std::function<void()> onTimeout;
    void pollSent() override { events << QStringLiteral("sent"); }
    void pollReplied(const LiveReply& reply) override
    {
        events << QStringLiteral("replied");
        replies << reply;
    }
    void pollTimedOut() override
    {
        events << QStringLiteral("timeout");
        ++timeouts;
        if (onTimeout)
            onTimeout();
    }
};

// A 70-byte frame with four lines, the status bytes and a filler.
QByteArray frame(const QByteArray& text, int status = 0x80, int page = 0, int row = 0, int flags = 0)
{
    // The text is cut or space-padded to 64 bytes, four lines of 16. Then come status, page, row
    // and flags, plus two zero bytes, 70 bytes in all, the length the poll reads.
    QByteArray f = text.left(64);
    f.append(64 - f.size(), ' ');
    f += char(status);
    f += char(page);
    f += char(row);
    f += char(flags);
    f += '\0';
    f += '\0';
    return f;
}

struct Fixture {
    AppState state;
    ScriptedPort port;
    RecordingView view;
    // Built last among the members, since members initialise in declaration order and LivePoll
    // takes both state and view.
    LivePoll poll{state, &view};
    Fixture()
    {
        // The port must be attached and open before a transaction, or PollTransaction ends with
        // NotOpen.
        state.MSComm1 = &port;
        port.setPortOpen(true);
    }
};

} // namespace

class TestLivePoll : public QObject {
    Q_OBJECT
private slots:
    void emptyPendingCommandSendsThePollCommand()
    {
        Fixture f;
        f.port.replyNext(frame("RPM 7250"));
        const PollResult r = f.poll.PollTransaction();
        // With no pending command the poll byte is written. Read length and receive threshold are
        // set to the 70-byte frame, and both the pending command and the busy flag are clear
        // afterwards.
        QCOMPARE(f.port.written(), QByteArray("\x26"));
        QCOMPARE(r.end, PollResult::End::Reply);
        QCOMPARE(f.view.events, (QStringList{"sent", "replied"}));
        QCOMPARE(f.port.readLength(), 70);
        QCOMPARE(f.port.receiveThreshold(), 70);
        QVERIFY(f.state.PendingCommand.isEmpty());
        QVERIFY(!f.state.TransactionBusy);
        // Each line is 16 bytes, so the eight-character text comes back with eight trailing
        // spaces.
        QCOMPARE(r.reply.lines[0], QByteArray("RPM 7250        "));
    }

    void bytesBeforeTheCommandAreDiscarded()
    {
        Fixture f;
        // Bytes already waiting before the command are thrown away, so the reply is taken from the
        // fresh frame only.
        f.port.arrive("stale bytes from an earlier frame");
        f.port.replyNext(frame("fresh"));
        QCOMPARE(f.poll.PollTransaction().end, PollResult::End::Reply);
        QCOMPARE(f.view.replies.first().lines[0], QByteArray("fresh           "));
    }

    void replyTexts_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("atPoll");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QByteArray>("summary");

        // The dump gives each of the 70 bytes as three decimal digits and a comma.
        QByteArray zeros70;
        for (int i = 0; i < 70; ++i)
            zeros70 += "000,";
        // In the summary, n is the wait poll the reply came on, and asc is the numeric code of the
        // command byte sent: 38 for the poll byte, 127 for the delete command.
        QTest::newRow("seventy zero bytes")
            << QByteArray(70, '\0') << qint64(1) << QByteArray() << zeros70 << QByteArray("  n=1 Chk=0  CMD asc=38");

        // 273 = 0x41 + 0xD0 (byte 65 the status, the rest zero): Chk = 273 mod 256 = 17.
        QByteArray sum273(70, '\0');
        sum273[0] = 0x41;
        sum273[64] = char(0xD0);
        QByteArray dump273 = "065,";
        // The loop starts at position 2 because byte 1 (0x41, shown as 065) is already written.
        // Position 65 is the status byte 0xD0, shown as 208.
        for (int i = 2; i <= 70; ++i)
            dump273 += i == 65 ? "208," : "000,";
        QTest::newRow("answered on the third poll")
            << sum273 << qint64(3) << QByteArray() << dump273 << QByteArray("  n=3 Chk=17  CMD asc=38");
        QTest::newRow("delete key") << QByteArray(70, '\0') << qint64(2) << QByteArray("\x7f") << zeros70
                                    << QByteArray("  n=2 Chk=0  CMD asc=127");
    }
    void replyTexts()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qint64, atPoll);
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, dump);
        QFETCH(QByteArray, summary);
        Fixture f;
        f.port.replyNext(reply, atPoll);
        const PollResult r = command.isEmpty() ? f.poll.PollTransaction() : f.poll.SendCommand(command);
        QCOMPARE(r.end, PollResult::End::Reply);
        QCOMPARE(r.reply.dump, dump);
        QCOMPARE(r.reply.summary, summary);
        // refs is the first 65 bytes (the text plus the status byte) followed by CR LF.
        QCOMPARE(r.reply.refs, reply.left(65) + "\r\n");
        // Compared as unsigned, so 0xD0 reads as 208 and not as a negative char.
        QCOMPARE(r.reply.StatusByte, int(std::uint8_t(reply[64])));
    }

    void replyStoresTheStatusBytes()
    {
        Fixture f;
        // With status 0xA0 and flags 0x01, the reply must report both recording and a red display.
        // The page and row codes are copied to AppState and to the display's LastPageCode.
        f.port.replyNext(frame("x", 0xA0, 17, 9, 0x01));
        f.poll.PollTransaction();
        QCOMPARE(f.state.StatusByte, 0xA0);
        QCOMPARE(f.state.PageCode, 17);
        QCOMPARE(f.state.RowCode, 9);
        QCOMPARE(f.state.FlagsByte, 1);
        const LiveReply& r = f.view.replies.first();
        QVERIFY(r.recording);
        QVERIFY(r.redDisplay);
        QVERIFY(r.pageRow.pages && r.pageRow.rows && r.pageRow.overlay);
        QCOMPARE(f.poll.display().LastPageCode, 17);
        QVERIFY(f.poll.display().data(6));
    }

    // A key pressed while the reply is awaited sends nothing and is not sent later either; a
    // timer tick in that moment does nothing.
    void commandDuringAWaitIsDropped()
    {
        Fixture f;
        f.port.replyNext(frame("first"), 5);
        PollResult inner, tick;
        // The zero-delay timer fires only once the outer wait spins the event loop. The reply is
        // scripted for poll 5, so the outer transaction is still waiting when both calls run.
        QTimer::singleShot(0, &f.port, [&] {
            inner = f.poll.SendCommand("1");
            tick = f.poll.PollTransaction();
        });
        QCOMPARE(f.poll.PollTransaction().end, PollResult::End::Reply);
        QCOMPARE(inner.end, PollResult::End::Dropped);
        QCOMPARE(tick.end, PollResult::End::Dropped);
        // Only the outer poll byte was written, and the dropped "1" was not queued.
        QCOMPARE(f.port.written(), QByteArray("&"));
        f.port.replyNext(frame("second"));
        f.poll.PollTransaction();
        // The next transaction writes just another poll byte, proving the dropped key never went
        // out later.
        QCOMPARE(f.port.written(), QByteArray("&&"));
    }

    void commandWhileClosedIsDropped()
    {
        Fixture f;
        // With the port closed, SendCommand drops the key and leaves PendingCommand empty.
        // PollTransaction then returns NotOpen without telling the view anything.
        f.port.setPortOpen(false);
        QCOMPARE(f.poll.SendCommand("1").end, PollResult::End::Dropped);
        QVERIFY(f.state.PendingCommand.isEmpty());
        const PollResult r = f.poll.PollTransaction(); // Resume or a tick while not connected
        QCOMPARE(r.end, PollResult::End::NotOpen);
        QVERIFY(!f.state.TransactionBusy);
        QVERIFY(f.view.events.isEmpty());
        f.port.setPortOpen(true);
        QVERIFY(f.port.written().isEmpty());
    }

    // During a log upload the port carries the log: neither keys nor ticks may empty its queue.
    void nothingIsSentDuringAnUpload()
    {
        Fixture f;
        // With UploadActive set, both calls drop without writing or reading, so all 10 arrived
        // bytes stay in the input buffer for the upload.
        f.state.UploadActive = true;
        f.port.arrive("\x02page text");
        QCOMPARE(f.poll.SendCommand("1").end, PollResult::End::Dropped);
        QCOMPARE(f.poll.PollTransaction().end, PollResult::End::Dropped);
        QVERIFY(f.port.written().isEmpty());
        QCOMPARE(f.port.inBufferCount(), 10);
        QVERIFY(!f.state.TransactionBusy);
        f.state.UploadActive = false;
        f.port.replyNext(frame("x"));
        QCOMPARE(f.poll.SendCommand("1").end, PollResult::End::Reply);
    }

    // A disconnect inside the wait clears TransactionBusy, yet the transaction is still on the
    // stack: nothing may start another one there.
    void disconnectInsideAWaitKeepsTheGuard()
    {
        Fixture f;
        // The dash answers nothing, so the outer wait keeps spinning until the timer callback
        // runs.
        f.port.silenceNext();
        PollResult inner;
        QTimer::singleShot(0, &f.port, [&] {
            f.state.TransactionBusy = false;
            f.state.PendingCommand.clear();
            inner = f.poll.PollTransaction();
            // Closing the port after the inner call makes the outer wait end with PortClosed
            // rather than a time-out.
            f.port.setPortOpen(false);
        });
        const PollResult r = f.poll.PollTransaction();
        QCOMPARE(inner.end, PollResult::End::Dropped);
        QCOMPARE(r.end, PollResult::End::PortClosed);
        QCOMPARE(f.view.events, QStringList{"sent"}); // nothing read, nothing drawn
        QVERIFY(!f.poll.inTransaction());
    }

    void displayColour_data()
    {
        QTest::addColumn<DisplayColour>("before");
        QTest::addColumn<int>("status");
        QTest::addColumn<DisplayColour>("after");
        // Bit 5 is 0x20: 0xA0 and 0x20 have it, 0x80 and 0x00 do not, and bit 7 plays no part.
        // DarkGrey ignores the bit either way.
        QTest::newRow("bit 5 turns blue red") << DisplayColour::Blue << 0xA0 << DisplayColour::Red;
        QTest::newRow("bit 5 keeps red") << DisplayColour::Red << 0x20 << DisplayColour::Red;
        QTest::newRow("clear bit turns red blue") << DisplayColour::Red << 0x80 << DisplayColour::Blue;
        QTest::newRow("clear bit keeps blue") << DisplayColour::Blue << 0x00 << DisplayColour::Blue;
        QTest::newRow("grey stays grey with bit 5") << DisplayColour::DarkGrey << 0x20 << DisplayColour::DarkGrey;
        QTest::newRow("grey stays grey without") << DisplayColour::DarkGrey << 0x00 << DisplayColour::DarkGrey;
    }
    void displayColour()
    {
        QFETCH(DisplayColour, before);
        QFETCH(int, status);
        QFETCH(DisplayColour, after);
        QCOMPARE(displayColourAfter(before, status), after);
    }

    // Over several replies: red only from a reply with bit 5, blue again only from one without.
    void displayColourFollowsReplies()
    {
        Fixture f;
        DisplayColour lcd = DisplayColour::Blue;
        QList<DisplayColour> seen;
        // Trace: 0x80 keeps blue, 0xA0 turns it red, 0xA0 keeps red, 0x80 turns it blue, and 0x20
        // turns it red again.
        for (int status : {0x80, 0xA0, 0xA0, 0x80, 0x20}) {
            f.port.replyNext(frame("x", status));
            const PollResult r = f.poll.PollTransaction();
            lcd = displayColourAfter(lcd, r.reply.StatusByte);
            seen << lcd;
        }
        QCOMPARE(seen, (QList<DisplayColour>{DisplayColour::Blue, DisplayColour::Red, DisplayColour::Red,
                                             DisplayColour::Blue, DisplayColour::Red}));
    }

    void lampsToggle()
    {
        // Green and Red swap, and any other lamp colour is returned unchanged.
        QCOMPARE(toggledLamp(LampColour::Green), LampColour::Red);
        QCOMPARE(toggledLamp(LampColour::Red), LampColour::Green);
        QCOMPARE(toggledLamp(LampColour::Other), LampColour::Other);
    }

    void loggerMenus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("loadAll");
        QTest::addColumn<bool>("loadLast");
        QTest::addColumn<bool>("rec");
        // Status bit 7 (0x80) offers the logger menus, and flags bit 0 withdraws the two load
        // menus while leaving REC start/stop. 0xFE leaves bit 0 clear, so with 0xA0 all three stay
        // on.
        QTest::newRow("logger offered, idle") << 0x80 << 0x00 << true << true << true;
        QTest::newRow("logger offered, recording") << 0x80 << 0x01 << false << false << true;
        QTest::newRow("not offered") << 0x00 << 0x00 << false << false << false;
        QTest::newRow("not offered, recording") << 0x20 << 0x01 << false << false << false;
        QTest::newRow("other flag bits ignored") << 0xA0 << 0xFE << true << true << true;
    }
    void loggerMenus()
    {
        QFETCH(int, status);
        QFETCH(int, flags);
        QFETCH(bool, loadAll);
        QFETCH(bool, loadLast);
        QFETCH(bool, rec);
        Fixture f;
        f.port.replyNext(frame("x", status, 0, 0, flags));
        const LoggerMenus m = f.poll.PollTransaction().reply.menus;
        QCOMPARE(m.LoadLOG, loadAll);
        QCOMPARE(m.LoadlastLOG, loadLast);
        QCOMPARE(m.RECstartStop, rec);
    }

    void timeOuts_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("atPoll");
        // Three ways to time out: no reply at all, 71 bytes (one more than a frame), or a full
        // frame that arrives only on the last allowed poll.
        QTest::newRow("silent dash") << QByteArray() << qint64(1);
        QTest::newRow("71 bytes waiting") << QByteArray(71, 'x') << qint64(1);
        QTest::newRow("complete on the last poll") << QByteArray(70, 'x') << WaitLimits::LivePollLimit;
    }
    void timeOuts()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qint64, atPoll);
        Fixture f;
        if (reply.isEmpty())
            f.port.silenceNext();
        else
            f.port.replyNext(reply, atPoll);
        // The window disconnects in the time-out: the not-connected screen clears the flags.
        f.view.onTimeout = [&] {
            f.port.setPortOpen(false);
            f.state.TransactionBusy = false;
            f.state.PendingCommand.clear();
        };
        const PollResult r = f.poll.PollTransaction();
        QCOMPARE(r.end, PollResult::End::TimedOut);
        // In each row the wait uses all LivePollLimit polls before it gives up.
        QCOMPARE(r.wait.polls, WaitLimits::LivePollLimit);
        QCOMPARE(f.view.timeouts, 1);
        QCOMPARE(f.view.events, (QStringList{"sent", "timeout"}));
        QVERIFY(!f.state.TransactionBusy);
        QVERIFY(f.state.PendingCommand.isEmpty());
        QCOMPARE(f.poll.PollTransaction().end, PollResult::End::NotOpen); // a late tick sends nothing
        QCOMPARE(f.view.timeouts, 1);
    }

    void replyOnTheLastPollButOneCounts()
    {
        Fixture f;
        // Arriving one poll before the limit still counts as a reply. The summary's n shows that
        // poll as 5999999.
        f.port.replyNext(QByteArray(70, 'x'), WaitLimits::LivePollLimit - 1);
        const PollResult r = f.poll.PollTransaction();
        QCOMPARE(r.end, PollResult::End::Reply);
        QVERIFY(r.reply.summary.startsWith("  n=5999999 "));
    }

    // Another user of the port asked for during a wait starts when the transaction has ended,
    // after the reply is drawn, in the order asked; when idle it starts at once.
    void portUsersWaitForTheTransaction()
    {
        // The reply comes on poll 4, which gives the timer callback a chance to queue two deferred
        // actions during the wait.
        Fixture f;
        f.port.replyNext(frame("x"), 4);
        QStringList order;
        QTimer::singleShot(0, &f.port, [&] {
            f.poll.whenIdle([&] {
                order << QStringLiteral("viewer");
                // Checked inside the deferred action: both the transaction guard and
                // TransactionBusy are already released here.
                QVERIFY(!f.state.TransactionBusy);
                QVERIFY(!f.poll.inTransaction());
            });
            f.poll.whenIdle([&] { order << QStringLiteral("programmer"); });
            order << QStringLiteral("asked");
        });
        f.poll.PollTransaction();
        QCOMPARE(order, (QStringList{"asked", "viewer", "programmer"}));
        QCOMPARE(f.view.events, (QStringList{"sent", "replied"}));
        // Both deferred actions have run, so nothing is left queued.
        QCOMPARE(f.poll.deferredCount(), 0);

        // When idle, whenIdle runs the action before it returns.
        f.poll.whenIdle([&] { order << QStringLiteral("now"); });
        QCOMPARE(order.last(), QStringLiteral("now"));
    }

    void deferredActionMayRunATransaction()
    {
        Fixture f;
        // Two replies are queued: the first for the outer poll on its third wait poll, the second
        // for the command sent from inside a deferred action.
        f.port.replyNext(frame("one"), 3);
        f.port.replyNext(frame("two"));
        bool later = false;
        QTimer::singleShot(0, &f.port, [&] {
            f.poll.whenIdle([&] { QCOMPARE(f.poll.SendCommand("2").end, PollResult::End::Reply); });
            f.poll.whenIdle([&] { later = true; });
        });
        f.poll.PollTransaction();
        // The deferred command runs a whole transaction of its own after the outer one, and the
        // deferred action after it still runs.
        QCOMPARE(f.port.written(), QByteArray("&2"));
        QVERIFY(later);
    }

    void deferredActionRunsAfterATimeOut()
    {
        Fixture f;
        f.port.silenceNext();
        QStringList order;
        f.view.onTimeout = [&] {
            order << QStringLiteral("timeout");
            f.port.setPortOpen(false);
        };
        // The action is deferred during the silent wait and runs only after the view has handled
        // the time-out.
        QTimer::singleShot(0, &f.port, [&] { f.poll.whenIdle([&] { order << QStringLiteral("dialog"); }); });
        f.poll.PollTransaction();
        QCOMPARE(order, (QStringList{"timeout", "dialog"}));
    }
};

QTEST_GUILESS_MAIN(TestLivePoll)
#include "TestLivePoll.moc"
