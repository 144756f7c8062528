// The read-back check after a burn: its verdict, its reasons and what the window is shown.
#include "core/link/BlockVerify.h"
#include "support/ProgRig.h"
#include <QTest>

namespace {
// The bytes burned into block n (1..8): a different run of values in each block.
ConfigImage::Block burnedBlock(int n)
{
    ConfigImage::Block b;
    for (int i = 0; i < 256; ++i)
        b[size_t(i)] = std::uint8_t((n * 37 + i * 3) & 0xFF);
    return b;
}
} // namespace

class TestBlockVerify : public QObject {
    Q_OBJECT
private slots:
    void verdict_data()
    {
        QTest::addColumn<int>("changedBlock"); // the dash holds one byte other than burned (0: none)
        QTest::addColumn<int>("changedByte");
        QTest::addColumn<int>("badSumBlock"); // its checksum byte is off (0: none)
        QTest::addColumn<int>("silentBlock"); // never answers (0: none)
        QTest::addColumn<QByteArray>("reason"); // empty: verified
        QTest::addColumn<QByteArray>("line"); // the Text1 line of the block that went wrong
        QTest::newRow("all eight equal") << 0 << 0 << 0 << 0 << QByteArray() << QByteArray();
        QTest::newRow("block 3 byte 77 differs")
            << 3 << 77 << 0 << 0 << QByteArray("block 3 differs from the image at byte 77")
            << QByteArray("Block Verify ERROR !!!!!! START~3 Byte # = 77\r\n");
        QTest::newRow("last byte of block 8 differs")
            << 8 << 255 << 0 << 0 << QByteArray("block 8 differs from the image at byte 255")
            << QByteArray("Block Verify ERROR !!!!!! START~8 Byte # = 255\r\n");
        QTest::newRow("block 5 bad checksum") << 0 << 0 << 5 << 0 << QByteArray("block 5 read back with a bad checksum")
                                              << QByteArray(" Error CHECKSUM BAD !!!! PC chk= ");
        QTest::newRow("block 6 silent") << 0 << 0 << 0 << 6 << QByteArray("block 6 was not read back: no reply")
                                        << QByteArray("VERifYeeprom_ECU_msComm = Timed out FAIL !!! 80000\r\n");
    }
    void verdict()
    {
        QFETCH(int, changedBlock);
        QFETCH(int, changedByte);
        QFETCH(int, badSumBlock);
        QFETCH(int, silentBlock);
        QFETCH(QByteArray, reason);
        QFETCH(QByteArray, line);
        ProgRig rig;
        ConfigImage::Blocks burned;
        for (int n = 1; n <= 8; ++n)
            burned[size_t(n - 1)] = burnedBlock(n);
        rig.port.setResponder([&](const QByteArray& request) {
            const int n = std::uint8_t(request.at(0)) - 0xE0;
            if (n < 1 || n > 8 || n == silentBlock)
                return QByteArray();
            const ConfigImage::Block b = burnedBlock(n);
            QByteArray data(reinterpret_cast<const char*>(b.data()), 256);
            if (n == changedBlock)
                data[changedByte] = char(data[changedByte] ^ 0x40);
            return blockReply(data, request.at(0), n == badSumBlock ? 3 : 0);
        });
        QList<ByteText> reasons;
        ProgrammingLink link(rig.app, &rig.listener);
        const bool good = BlockVerify{link, reasons, "image"}.all("HEADER\r\n", burned);

        QCOMPARE(good, reason.isEmpty());
        QCOMPARE(reasons.value(0), reason);
        QCOMPARE(reasons.size(), reason.isEmpty() ? 0 : 1);
        QVERIFY(rig.panes.LogText_Verify.text().startsWith("HEADER\r\n\r\nProgram Details\r\nSTART~1\r\n"));
        QVERIFY(rig.panes.enabled(ProgPanes::Button::READecu_EEPROM));
        const QByteArray& log = rig.panes.Text1.text();
        QVERIFY(line.isEmpty() || log.contains(line));
        // Every block read back whole and equal is said to be so; after a silent block nothing
        // more is asked.
        for (int n = 1; n <= 8; ++n) {
            const bool equal = n != changedBlock && (silentBlock == 0 || n < silentBlock);
            QCOMPARE(log.contains("Verify Program Block START~" + QByteArray::number(n) + " = O.K. !!!!!!\r\n"), equal);
        }
    }
};

QTEST_GUILESS_MAIN(TestBlockVerify)
#include "TestBlockVerify.moc"
