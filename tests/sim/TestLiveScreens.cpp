/*
 * Drives the simulated dash's live-screen handler one byte at a time and reads the 70-byte frame
 * it answers. The frame holds four 16-character text lines, followed by status, page, row and flag
 * bytes. The tests check several things. Each command gets exactly one frame. Connection bytes and
 * the bytes of other handlers are left unanswered or refused. The screens change with the keys.
 * Programming mode moves through pages and rows and edits values. Recording toggles, and a reboot
 * brings the start-up screen back.
 */
#include "sim/LiveScreens.h"
#include "sim/SimDash.h"
#include <QTest>

namespace {

struct Frame {
    QByteArray bytes;
    QByteArray line(int i) const { return bytes.mid(i * 16, 16); }
    int status() const { return std::uint8_t(bytes[64]); }
    int page() const { return std::uint8_t(bytes[65]); }
    int row() const { return std::uint8_t(bytes[66]); }
    int flags() const { return std::uint8_t(bytes[67]); }
};

// Feeds the keys one byte at a time and keeps only the last reply, so the frame shows the state
// after every key has been applied.
Frame send(SimDash& dash, const QByteArray& keys)
{
    QByteArray out;
    for (char c : keys)
        out = dash.feed(std::uint8_t(c));
    return {out};
}

} // namespace

class TestLiveScreens : public QObject {
    Q_OBJECT
private slots:
    void everyCommandIsAnsweredByOneFrame_data()
    {
        QTest::addColumn<QByteArray>("command");
        // Thirty-three command bytes. The tab and delete bytes get readable row names because
        // QTest prints the row name.
        for (const char* c : {"&", "1", "2", "3", "4", "5",    "h",  "i", "[", "]", "H", "p", "A", "B", "C",  "D", "<",
                              ">", "=", "-", "+", "c", "\x7f", "\t", "a", "d", "e", "f", "o", "w", "~", "\\", "R"})
            QTest::newRow(c[0] == '\t' ? "tab" : c[0] == 0x7f ? "delete" : c) << QByteArray(c);
    }
    void everyCommandIsAnsweredByOneFrame()
    {
        QFETCH(QByteArray, command);
        // A fresh dash for each row, so no command's state carries into the next.
        SimDash dash;
        QCOMPARE(dash.feed(command).size(), 70);
    }

    void connectionBytesAreSilent()
    {
        SimDash dash;
        // Each of these bytes must produce an empty reply.
        for (int b : {int('*'), 252, 253, int('q'), int('!')})
            QVERIFY(dash.feed(std::uint8_t(b)).isEmpty());
    }

    // Bytes of other areas are left to their handlers: the snapshot requests and the programming
    // and upload commands.
    void otherAreasBytesAreNotTaken()
    {
        SimDash dash;
        auto* live = dash.handler<LiveScreens>();
        QVERIFY(live);
        // accepts() is asked directly, so a byte that another handler would answer still fails
        // here if LiveScreens claims it.
        for (int b : {int('$'), int('{'), int('}'), 0xC1, 0xCE, 0xCF, 0xE1, 0xF1, 0xFE, 2, 3, 4})
            QVERIFY2(!live->accepts(std::uint8_t(b)), qPrintable(QString::number(b)));
    }

    void screensFollowTheKeys_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QByteArray>("startsWith");
        QTest::addColumn<int>("line");
        QTest::newRow("data 1") << QByteArray("1") << QByteArray("RPM") << 0;
        QTest::newRow("data 1 water") << QByteArray("1") << QByteArray("WATER") << 1;
        QTest::newRow("data 2") << QByteArray("2") << QByteArray("OIL T") << 0;
        QTest::newRow("data 3") << QByteArray("3") << QByteArray("TPS") << 0;
        QTest::newRow("data 4") << QByteArray("4") << QByteArray("LAMBDA") << 0;
        QTest::newRow("timing") << QByteArray("5") << QByteArray("LAP ") << 0;
        QTest::newRow("handset") << QByteArray("h") << QByteArray("HANDSET") << 0;
        QTest::newRow("info") << QByteArray("i") << QByteArray("INFO 1/4") << 0;
        QTest::newRow("info page down") << QByteArray("i]") << QByteArray("INFO 2/4") << 0;
        // Page up from page 1 of 4 wraps to the last page.
        QTest::newRow("info page up wraps") << QByteArray("i[") << QByteArray("INFO 4/4") << 0;
        QTest::newRow("start-up") << QByteArray("3H") << QByteArray("QUARVELIN") << 0;
    }
    void screensFollowTheKeys()
    {
        QFETCH(QByteArray, keys);
        QFETCH(QByteArray, startsWith);
        QFETCH(int, line);
        SimDash dash;
        const Frame f = send(dash, keys);
        QVERIFY2(f.line(line).startsWith(startsWith), f.line(line).constData());
        // Bit 0x20 is set by 'p' in programmingModePagesAndRows, so a clear bit shows that none of
        // these keys entered programming mode.
        QCOMPARE(f.status() & 0x20, 0);
    }

    void liveDataMoves()
    {
        SimDash dash;
        send(dash, "1");
        QSet<QByteArray> seen;
        // Twenty polls of data screen 1 must give more than five distinct first lines, so the
        // values move between frames.
        for (int i = 0; i < 20; ++i)
            seen.insert(send(dash, "&").line(0));
        QVERIFY(seen.size() > 5);
    }

    void programmingModePagesAndRows()
    {
        SimDash dash;
        Frame f = send(dash, "p");
        QVERIFY(f.status() & 0x20);
        QCOMPARE(f.page(), 16);
        QCOMPARE(f.row(), 0);
        QVERIFY(f.line(0).startsWith("P16"));
        // Trace: B moves the row down and A moves it up. Rows stop at 0 and at 15 rather than
        // wrapping: four A's from row 2 give 0, and twenty B's give 15.
        f = send(dash, "BBB");
        QCOMPARE(f.row(), 3);
        f = send(dash, "A");
        QCOMPARE(f.row(), 2);
        f = send(dash, "AAAA");
        QCOMPARE(f.row(), 0);
        f = send(dash, QByteArray(20, 'B'));
        QCOMPARE(f.row(), 15);
        f = send(dash, ">");
        QCOMPARE(f.page(), 17);
        f = send(dash, ">>>>>>>>>>>>>>");
        QCOMPARE(f.page(), 31);
        // After page 31, '>' skips 32–36 and lands on 37. One more '>' wraps to 16, and '<' from
        // 16 goes back to 37.
        f = send(dash, ">");
        QCOMPARE(f.page(), 37);
        f = send(dash, ">");
        QCOMPARE(f.page(), 16);
        f = send(dash, "<");
        QCOMPARE(f.page(), 37);
        f = send(dash, "C");
        QVERIFY(f.line(2).contains("[ADJ]"));
        f = send(dash, "D");
        QVERIFY(f.line(2).contains("[Func]"));
        f = send(dash, "p");
        QCOMPARE(f.status() & 0x20, 0);
        // On leaving, the page is none of the programming pages (16–31 or 37), and the row is
        // above 15.
        QVERIFY(f.page() < 16 || f.page() > 37 || (f.page() >= 32 && f.page() <= 36));
        QVERIFY(f.row() > 15);
    }

    void programmingValues()
    {
        SimDash dash;
        auto* live = dash.handler<LiveScreens>();
        send(dash, "p"); // page code 16, row 0: the first shift light at 6000 rpm
        QCOMPARE(live->value(1, 0), 6000);
        // '=' adds 100 (6000 to 6100), and '-' takes 100 off, so "--" gives 5900.
        Frame f = send(dash, "=");
        QCOMPARE(live->value(1, 0), 6100);
        QVERIFY(f.line(3).contains("6100"));
        send(dash, "--");
        QCOMPARE(live->value(1, 0), 5900);
        send(dash, "+"); // remember this cell
        // B moves to row 1, and delete sets that value to 0. Then 'c' copies the remembered 5900
        // into it.
        send(dash, "B\x7f");
        QCOMPARE(live->value(1, 1), 0);
        send(dash, "c");
        QCOMPARE(live->value(1, 1), 5900);
        // The data fields pick one of twelve channels.
        Frame f4 = send(dash, "BBB");
        QCOMPARE(live->row(), 4);
        QVERIFY(f4.line(3).contains("RPM"));
        f4 = send(dash, "=");
        QVERIFY(f4.line(3).contains("Speed"));
        send(dash, QByteArray(20, '='));
        QCOMPARE(live->value(1, 4), 12);
    }

    void recordingTogglesWhileTheLoggerIsOffered()
    {
        SimDash dash;
        QCOMPARE(send(dash, "R").flags() & 1, 1);
        QCOMPARE(send(dash, "R").flags() & 1, 0);
        // Clearing status bit 0x80 stops 'R' from setting the recording flag, even though the flag
        // was clear before.
        dash.status &= 0x7F;
        QCOMPARE(send(dash, "R").flags() & 1, 0);
    }

    void rebootStartsAgain()
    {
        SimDash dash;
        send(dash, "pR");
        // The reboot byte gets no reply. The next poll shows the start-up screen with the
        // programming bit and the recording flag both clear.
        QVERIFY(dash.feed('!').isEmpty());
        const Frame f = send(dash, "&");
        QCOMPARE(f.status() & 0x20, 0);
        QCOMPARE(f.flags() & 1, 0);
        QVERIFY(f.line(0).startsWith("QUARVELIN"));
    }
};

QTEST_GUILESS_MAIN(TestLiveScreens)
#include "TestLiveScreens.moc"
