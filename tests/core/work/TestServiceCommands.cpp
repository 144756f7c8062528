/*
 * Exercises ServiceCommands against UpdaterRig's simulated dash and ECU, checking the updater's
 * buffers and counters, the LinkFail flag and the text each command leaves in the panes.
 * DeCode_ARRAY fills IO_Buf with eight 258-byte frames and Write_ARRAY checks those frames and
 * copies them into IOmem_Buf, so each write test depends on what the read before it left.
 * Command10 and Command11 step an index through both buffers, the numbered commands send single
 * requests, and READ_ECUscreens reaches the screen snapshot.
 */
#include "support/UpdaterRig.h"
#include <QTest>

namespace {

// Copies n bytes starting at from out of any container with data(), such as the updater's byte
// arrays, so slices compare as QByteArray; from plus n must stay inside the container.
QByteArray buf(const auto& buffer, int from, int n)
{
    return QByteArray(reinterpret_cast<const char*>(buffer.data()) + from, n);
}

// Map block 1 all zero but its first byte, 5: the checksum is 5 as well.
void smallFirstBlock(EcuMemory& ecu)
{
    for (int i = 0; i < 256; ++i)
        ecu.setMap(1, i, 0);
    ecu.setMap(1, 0, 5);
}

} // namespace

class TestServiceCommands : public QObject {
    Q_OBJECT
private slots:
    void decodeArrayFramesTheEightBlocks()
    {
        UpdaterRig rig;
        smallFirstBlock(rig.ecu());
        QVERIFY(rig.service.DeCode_ARRAY());

        // Eight frames of 258 bytes, 256 map bytes then two more, give 2064, which the pane also
        // shows as 810 in hex.
        QCOMPARE(rig.app.updater.byteNo, 2064);
        QVERIFY(rig.panes.Text1.text().endsWith(
            "PCcmd= 232 ECUcmd=232\r\n\r\nDeCode HEX byteNo= 810 ASC byteNo= 2064\r\n\r\n"));
        QVERIFY(!rig.app.prog.LinkFail);
        for (int n = 1; n <= 8; ++n) {
            // Frame n starts at (n - 1) * 258, so block 2 starts at 258 and block 8 at 1806, which
            // is the x70E in the log heading.
            const int at = (n - 1) * 258;
            QCOMPARE(buf(rig.app.updater.IO_Buf, at, 256), rig.ecu().mapBlock(n));
            QCOMPARE(rig.app.updater.IO_Buf[size_t(at + 257)], std::uint8_t(0)); // the block number, not the echo
        }
        // Byte 256, right after the first block's data, holds that block's checksum, 5 from
        // smallFirstBlock.
        QCOMPARE(rig.app.updater.IO_Buf[256], std::uint8_t(5));

        const QByteArray& text = rig.panes.LogText.text();
        QCOMPARE(text.count("Block #0\t"), 8);
        // The log addresses each block from x800 in steps of x100, so block 8 starts at xF00 and
        // its last row is xFF0.
        QVERIFY(text.startsWith("Block #0\tbyteNo =x0\r\nx800\t05\t00\t"));
        QVERIFY(text.contains("\r\nx8F0\t00\t"));
        QVERIFY(
            text.contains("00\t\r\nCheckSum BYTE = 5 CMD BYTE = E1 Write BLKno Byte = 0\r\nCheckSum GOOD = 5\r\n\r\n"));
        QVERIFY(text.contains("Block #0\tbyteNo =x102\r\nx900\t"));
        QVERIFY(text.contains("Block #0\tbyteNo =x70E\r\nxF00\t"));
        QVERIFY(text.contains("\r\nxFF0\t"));
        QVERIFY(!text.contains("x1000"));
        QCOMPARE(text.count("\r\nx"), 8 * 16); // the head line, then CR LF between rows only
        QVERIFY(!text.contains("\t\r\nCheckSum GOOD"));
        QVERIFY(rig.saveOffered());
        QVERIFY(!rig.burnOffered()); // a dump holds no map sections

        // Write_ARRAY right after: every frame checks out and is copied.
        QVERIFY(rig.service.Write_ARRAY());
        QVERIFY(!rig.app.prog.LinkFail);
        // Write_ARRAY copies the frames whole, the two bytes after each block's data included.
        QCOMPARE(buf(rig.app.updater.IOmem_Buf, 0, 2064), buf(rig.app.updater.IO_Buf, 0, 2064));
        QVERIFY(rig.panes.Text1.text().endsWith("Write_Array UBound(MAXbuf) =4096\r\n"
                                                " WriTe HEX byteNo= 810 ASC byteNo= 2064\r\n   ASC BLKno= 7\r\n\r\n"));
        const QByteArray& verify = rig.panes.LogText_Verify.text();
        QCOMPARE(verify.count("CheckSum GOOD = "), 8);
        QVERIFY(verify.startsWith("Block #0\tbyteNo =x0\r\nx800\t05\t"));
        QVERIFY(
            verify.contains("CheckSum BYTE = 5  READ BLKno Byte =0 BLKno address =257\r\nCheckSum GOOD = 5\r\n\r\n"));
        QVERIFY(verify.contains("Block #7\tbyteNo =x70E\r\nxF00\t"));
    }

    // What the map read leaves in IO_Buf fails the first frame's checksum, so LinkFail is set and
    // byteNo stops at 258, one frame (102 in hex).
    void writeArrayAfterMapReadStopsAtTheFirstBlock()
    {
        UpdaterRig rig;
        rig.updating.readMap();
        rig.service.Write_ARRAY();
        QVERIFY(rig.app.prog.LinkFail);
        QCOMPARE(rig.app.updater.byteNo, 258);
        const QByteArray& verify = rig.panes.LogText_Verify.text();
        QCOMPARE(verify.count("Block #"), 1);
        QVERIFY(verify.contains("CheckSum BAD !!!! PC= "));
        QVERIFY(rig.panes.Text1.text().endsWith(" WriTe HEX byteNo= 102 ASC byteNo= 258\r\n   ASC BLKno= 7\r\n\r\n"));
    }

    void decodeArrayFailures()
    {
        UpdaterRig rig;
        // Block 3 fails its checksum, so three frames (774 bytes) are counted and logged and
        // LinkFail is set.
        rig.ecu().faults.badChecksumMapBlock = 3;
        rig.service.DeCode_ARRAY();
        QVERIFY(rig.app.prog.LinkFail);
        QCOMPARE(rig.app.updater.byteNo, 3 * 258); // the blocks after the bad one are skipped
        QCOMPARE(rig.panes.LogText.text().count("Block #"), 3);
        QVERIFY(rig.panes.LogText.text().contains("CheckSum BAD !!!! PC= "));

        rig.dash.faults.silent = true;
        rig.service.DeCode_ARRAY();
        QVERIFY(rig.panes.Text1.text().startsWith("READ array = Timed out FAIL !!! 80000\r\n"));
        QVERIFY(rig.panes.LogText.isEmpty());
        // The last byte written is the block request, logged elsewhere as CMD BYTE E1; no retry
        // follows it.
        QCOMPARE(rig.port.written().right(1), QByteArray("\xE1")); // one request, then nothing more

        rig.port.setPortOpen(false);
        rig.service.DeCode_ARRAY();
        QVERIFY(rig.panes.Text1.text().startsWith("form1.MSComm1.PortOpen = False"));
        QCOMPARE(rig.panes.LogText.text(), QByteArray(" NO CONNECTION"));
    }

    // IO_Buf takes indexes 0 to 4096 and IOmem_Buf 0 to 5000; values print in hex without leading
    // zeros (FE, C3, 7, and 0 for an untouched byte), and an index outside a buffer prints that
    // buffer's range instead.
    void inspector_data()
    {
        QTest::addColumn<int>("incN");
        QTest::addColumn<QByteArray>("ioBuf");
        QTest::addColumn<QByteArray>("iomemBuf");
        QTest::addColumn<int>("next");
        QTest::newRow("254") << 254 << QByteArray("FE") << QByteArray("EF") << 255;
        QTest::newRow("last of IO_Buf") << 4096 << QByteArray("C3") << QByteArray("0") << 4097;
        QTest::newRow("past IO_Buf") << 4097 << QByteArray("out of range (0 to 4096)") << QByteArray("0") << 4098;
        QTest::newRow("last of IOmem_Buf") << 5000 << QByteArray("out of range (0 to 4096)") << QByteArray("7") << 5001;
        QTest::newRow("past both") << 5001 << QByteArray("out of range (0 to 4096)")
                                   << QByteArray("out of range (0 to 5000)") << 5002;
        QTest::newRow("16-bit wrap") << 32767 << QByteArray("out of range (0 to 4096)")
                                     << QByteArray("out of range (0 to 5000)") << -32768;
        QTest::newRow("negative") << -1 << QByteArray("out of range (0 to 4096)")
                                  << QByteArray("out of range (0 to 5000)") << 0;
    }
    void inspector()
    {
        QFETCH(int, incN);
        QFETCH(QByteArray, ioBuf);
        QFETCH(QByteArray, iomemBuf);
        QFETCH(int, next);
        UpdaterRig rig;
        rig.app.updater.IO_Buf[254] = 0xFE;
        rig.app.updater.IO_Buf[4096] = 0xC3;
        rig.app.updater.IOmem_Buf[254] = 0xEF;
        rig.app.updater.IOmem_Buf[5000] = 7;
        // Command10 puts incN at 254; the other rows set it directly.
        if (incN == 254)
            rig.service.Command10();
        else
            rig.app.updater.incN = std::int16_t(incN);
        // Command11 prints both buffers at incN and then adds one; incN is 16-bit, so 32767 wraps
        // to -32768 and -1 steps to 0.
        rig.service.Command11();
        const QByteArray n = QByteArray::number(incN);
        QCOMPARE(rig.panes.Text1.text(), "incN =" + n + " IO_Buf(incN)= " + ioBuf + "\r\nincN =" + n +
                                             " IOmem_Buf(incN)= " + iomemBuf + "\r\n\r\n");
        QCOMPARE(int(rig.app.updater.incN), next);
    }

    void echoedCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("16 bytes") << 1
                                  << QByteArray("\xF9"
                                                "1234567890123456\x01\x14\xC6");
        QTest::newRow("4 bytes") << 2 << QByteArray("\xFA\x01\x14\x1F\x20\xC7");
        // The length is given because the bytes include a zero, where the const char* constructor
        // would stop.
        QTest::newRow("Setup BLK address") << 3 << QByteArray("\xFA\xC0\x00\x1F\x20", 5);
        QTest::newRow("dec Epage") << 4 << QByteArray("\xEF");
        QTest::newRow("inc Epage") << 5 << QByteArray("\xED");
        QTest::newRow("MASS Erase") << 8 << QByteArray("\xC1\xC3");
    }
    void echoedCommands()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, sent);
        UpdaterRig rig;
        rig.panes.Text1.set("old");
        rig.panes.setText1Colour(ProgPanes::Colour::Red);
        // LinkFail starts set to show which commands clear it and which send regardless of it.
        rig.app.prog.LinkFail = true;
        // Member-function pointers indexed by the row's command number; slots 0, 6 and 7 are never
        // chosen by a row.
        bool (ServiceCommands::*commands[])() = {nullptr,
                                                 &ServiceCommands::Command1,
                                                 &ServiceCommands::Command2,
                                                 &ServiceCommands::Command3,
                                                 &ServiceCommands::Command4,
                                                 &ServiceCommands::Command5,
                                                 nullptr,
                                                 nullptr,
                                                 &ServiceCommands::Command8};
        QVERIFY((rig.service.*commands[command])());
        QCOMPARE(rig.port.written(), sent);
        const bool arms = command <= 3; // 1 to 3 clear LinkFail; 4, 5 and 8 send without waiting while it is set
        QCOMPARE(rig.app.prog.LinkFail, !arms);
        if (arms) {
            QVERIFY(rig.panes.Text1.text().startsWith("EEprom_CMD to ECU=" + QByteArray::number(quint8(sent[0])) +
                                                      " <-----> PASS. \r\nCMD back from ECU= "));
            QCOMPARE(rig.panes.text1Colour(), ProgPanes::Colour::Blue);
        } else {
            // Command 8 clears Text1 while 4 and 5 leave it as it was.
            QCOMPARE(rig.panes.Text1.text(), command == 8 ? QByteArray() : QByteArray("old"));
        }
        if (command == 3)
            QCOMPARE(rig.ecu().page(), 0xC0);

        // With the port closed nothing goes out and Text1 says why.
        rig.port.setPortOpen(false);
        rig.port.clearWritten();
        rig.app.prog.LinkFail = false;
        QVERIFY((rig.service.*commands[command])());
        QCOMPARE(rig.panes.Text1.text(), QByteArray("<- No Connection to Dash ->"));
        QVERIFY(!rig.app.prog.LinkFail);
    }

    void massEraseAndEpage()
    {
        UpdaterRig rig;
        rig.service.Command5();
        rig.service.Command5();
        rig.service.Command4();
        // Two increments and one decrement net one step up from the starting e-page, giving 1.
        QCOMPARE(rig.ecu().epage(), 1);
        QCOMPARE(rig.panes.Text1.text().count(" <-----> PASS. "), 3);
        // MASS Erase asks first: No sends nothing and leaves the map.
        const QByteArray map = rig.ecu().mapBlock(4);
        rig.port.clearWritten();
        rig.prompts.answers = {BoxAnswer::No};
        QVERIFY(rig.service.Command8());
        QCOMPARE(rig.prompts.boxes.size(), 1);
        QVERIFY(rig.prompts.boxes[0].text.contains(QStringLiteral("engine will not run")));
        QCOMPARE(rig.port.written(), QByteArray());
        QCOMPARE(rig.ecu().mapBlock(4), map);
        QCOMPARE(rig.panes.Text1.text(), QByteArray("MASS Erase cancelled: nothing was sent.\r\n"));
        // Yes erases.
        rig.service.Command8();
        QCOMPARE(rig.prompts.boxes.size(), 2);
        // An erased block reads back as 256 bytes of 0xFF.
        QCOMPARE(rig.ecu().mapBlock(4), QByteArray(256, '\xFF'));
        QVERIFY(rig.panes.Text1.text().endsWith(
            "EEprom_CMD to ECU=195 <-----> PASS. \r\nCMD back from ECU= 195 nTimer= 1\r\n\r\n"));
    }

    void ramReadAndRawBlockRead()
    {
        UpdaterRig rig;
        rig.panes.LogText_Verify.set("old");
        // Command6's report replaces the old LogText_Verify contents rather than being appended to
        // them.
        rig.service.Command6();
        QVERIFY(rig.panes.LogText_Verify.text().startsWith("\r\nProgram Details\r\nSTART~1\r\n"));
        QVERIFY(rig.panes.LogText_Verify.text().endsWith("<CheckSum GOOD>\r\n"));
        QVERIFY(rig.panes.Text1.text().startsWith("CHECKSUM GOOD & PCcmd= 196 ECUcmd=196\r\n"));

        // Command7 sends its request without reading the answer; waitForBytes lets the answer land
        // so READ_Buffer can count the 1026 bytes waiting.
        rig.service.Command7();
        rig.port.waitForBytes(1); // the reply comes in while nobody waits for it
        rig.service.READ_Buffer();
        QCOMPARE(rig.panes.Text_ID.text(), QByteArray(" Count= 1026"));
        // The next exchange throws the waiting bytes away.
        rig.service.Command5();
        // Only the tail with the echo and its timer is compared.
        QCOMPARE(rig.panes.Text1.text().right(33), QByteArray("CMD back from ECU= 237 nTimer= 1\r\n\r\n").right(33));
        QCOMPARE(rig.port.inBufferCount(), 0);
    }

    void readScreensOnTheEngineSide()
    {
        UpdaterRig rig;
        // The service's snapshot takes the same fixed clock, so its date header is predictable.
        rig.service.snapshot().now = [] { return QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)); };
        QVERIFY(rig.service.READ_ECUscreens());
        const QByteArray& text = rig.panes.Text_ID.text();
        QVERIFY(text.startsWith("Quarvelin Setup Screens Ver 1.0 \r\n\r\nDate Created -\tSaturday, March 14, 2026"));
        QCOMPARE(text.count("PAGE No."), 32);
        QCOMPARE(rig.panes.message(), QByteArray("<- Quarvelin Dash Screens ->"));
        QCOMPARE(rig.bars.last(), 32);
    }
};

QTEST_GUILESS_MAIN(TestServiceCommands)
#include "TestServiceCommands.moc"
