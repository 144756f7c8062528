/*
 * Checks the simulated dash's configuration memory through SimDash::feed, which returns the dash's
 * reply to the bytes given. One test burns a block into a file and reads it back from a second
 * dash opened on the same file. Another arms each fault switch in turn and sees the reply change.
 * The last checks that snapshot request bytes get their own short replies rather than a 70-byte
 * live frame.
 */
#include "sim/ConfigMemory.h"
#include "sim/SimDash.h"
#include <QTemporaryDir>
#include <QTest>

namespace {
// Frames a burn: a fixed two-byte lead, a byte of 0xF0 plus the block number (0xF4 for block 4),
// the data, then a fixed two-byte tail.
QByteArray burnBlock(int n, const QByteArray& data)
{
    return QByteArray("\xC1\xC3") + char(0xF0 + n) + data + "\xC1\xC2";
}
} // namespace

class TestConfigMemory : public QObject {
    Q_OBJECT
private slots:
    // Every byte of a burn is echoed; the burned block survives a restart with the same file.
    void burnSurvivesRestart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("memory.bin");
        QByteArray data(256, '\x42');
        data[7] = '\x07';
        {
            SimDash dash;
            QVERIFY(dash.handler<ConfigMemory>()->setFile(path));
            const QByteArray sent = burnBlock(4, data);
            QCOMPARE(dash.feed(sent), sent);
            QCOMPARE(dash.handler<ConfigMemory>()->block(4), data);
            QCOMPARE(dash.handler<ConfigMemory>()->block(1), QByteArray(256, '\xFF')); // erased
        }
        SimDash again;
        QVERIFY(again.handler<ConfigMemory>()->setFile(path));
        const QByteArray reply = again.feed(QByteArray("\xE4"));
        QCOMPARE(reply.size(), 258);
        QCOMPARE(reply.left(256), data);
        // The checksum is the low byte of the data's sum: 255 × 0x42 + 7 = 16837, and 16837 & 0xFF
        // = 197.
        QCOMPARE(quint8(reply[256]), quint8((0x42 * 255 + 7) & 0xFF));
        QCOMPARE(reply[257], '\xE4');
    }

    void faults()
    {
        SimDash dash;
        ConfigMemory& m = *dash.handler<ConfigMemory>();
        m.faults.badChecksumBlock = 2;
        const QByteArray good = dash.feed(QByteArray("\xE1")), bad = dash.feed(QByteArray("\xE2"));
        int sum = 0;
        for (char c : bad.left(256))
            sum += quint8(c);
        QCOMPARE(quint8(bad[256]), quint8((sum + 1) & 0xFF));
        QCOMPARE(good.size(), 258);

        m.faults.wrongCommandEcho = 0xC1;
        QVERIFY(dash.feed(QByteArray("\xC1")) != QByteArray("\xC1"));
        m.faults.wrongDataByte = 1;
        // The echo leads with the command byte, so data byte 1 sits at index 2 and the other 255
        // bytes come back unchanged.
        const QByteArray echo = dash.feed(QByteArray("\xF1") + QByteArray(256, 'a'));
        QCOMPARE(echo.size(), 257);
        QVERIFY(echo[2] != 'a');
        QCOMPARE(echo.count('a'), 255);

        // With silentFrom two exchanges ahead, the next FE is still answered and every exchange
        // after it gets nothing.
        m.faults.silentFrom = m.exchanges() + 2;
        QCOMPARE(dash.feed(QByteArray("\xFE")).size(), 51);
        QVERIFY(dash.feed(QByteArray("\xFE")).isEmpty());
        QVERIFY2(dash.feed(QByteArray("\xE1")).isEmpty(), "silent from that exchange on");
    }

    void snapshotBytesAreNotLiveCommands()
    {
        SimDash dash;
        QCOMPARE(dash.feed(QByteArray("$")).size(), 30);
        QCOMPARE(dash.feed(QByteArray("}")).size(), 30);
        QCOMPARE(dash.feed(QByteArray("{")).mid(25, 2), QByteArray("02"));
        QCOMPARE(dash.feed(QByteArray("&")).size(), 70);
    }
};

QTEST_GUILESS_MAIN(TestConfigMemory)
#include "TestConfigMemory.moc"
