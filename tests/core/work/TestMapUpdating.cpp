/*
 * Drives the map and flash updater against a simulated dash through UpdaterRig. It checks what
 * goes out on the port and what lands in the text panes, IO_Buf, files and backups, and which
 * buttons are offered afterwards. Each slot builds its own rig and may arm a fault on the
 * simulated unit or dash. It then calls updating actions in order (read, add note, save, open,
 * burn, restore) and compares the recorded bytes and text with exact values. Burn, save and
 * addNote tests first call readMap so LogText and IO_Buf hold a map. Answers, file names and note
 * inputs are queued on rig.prompts before the call that takes them.
 */
#include "core/config/FlashText.h"
#include "core/config/MapFile.h"
#include "core/work/BackupCatalogue.h"
#include "sim/ConfigMemory.h"
#include "support/UpdaterRig.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Text1 must begin with this after a clean flash read; it is compared with startsWith, so every
// CR/LF pair has to match exactly.
const QByteArray kSetupPass = "EEprom_CMD to ECU=250 <-----> PASS. \r\nCMD back from ECU= 250 nTimer= 1\r\n\r\n";

// Builds the five bytes expected before each flash block request: 0xFA, then 0xB0 plus the block
// number, then three fixed bytes. For block 5 the second byte is 0xB5. The explicit length 3 is
// needed because that literal starts with a zero byte; without it nothing would be appended.
QByteArray setupBytes(int block) { return QByteArray("\xFA") + char(0xB0 + block) + QByteArray("\x00\x1F\x20", 3); }

// Gives the whole file, or an empty array when it cannot be opened, so a missing file and an empty
// file compare the same.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; WriteOnly on a QFile truncates, so a
// longer old file is replaced, not partly overwritten.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Copies n bytes of IO_Buf starting at from. Callers keep from + n inside the buffer; the tests
// read up to 4097 bytes and write index 4096.
QByteArray ioBuf(const AppState& app, int from, int n)
{
    return QByteArray(reinterpret_cast<const char*>(app.updater.IO_Buf.data()) + from, n);
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data supplies the rows that QFETCH reads
// in the slot of the same name without the suffix.
class TestMapUpdating : public QObject {
    Q_OBJECT
private slots:
    // Reads all 32 flash blocks and checks the port traffic, the decimal listing in LogText, the
    // hex dump appended to LogText_Verify, and the status log in Text1.
    void flashTextAndDump()
    {
        UpdaterRig rig;
        // Three known bytes in block 2 give fixed points: 10 prints as 010 in the listing and A in
        // the dump, 5 as 005 and 5, 255 as 255 and FF at the sixteenth place.
        rig.ecu().setFlash(2, 0, 10);
        rig.ecu().setFlash(2, 1, 5);
        rig.ecu().setFlash(2, 15, 255);
        // Earlier text in the dump pane shows that the read appends to it rather than replacing
        // it.
        rig.panes.LogText_Verify.set("earlier text\r\n");
        QVERIFY(rig.updating.readFlash());

        QByteArray expectWritten;
        // Blocks are asked for in order 0 to 31, each by its setup bytes and then 0xE9, and
        // nothing else is written.
        for (int n = 0; n < 32; ++n)
            expectWritten += setupBytes(n) + "\xE9";
        QCOMPARE(rig.port.written(), expectWritten);

        const QByteArray& text = rig.panes.LogText.text();
        // Every block gets its own header and a good checksum line, 32 of each.
        QCOMPARE(text.count("\r\nProgram Details\r\n"), 32);
        QCOMPARE(text.count("\t<CheckSum GOOD>\r\n"), 32);
        for (int n = 0; n < 32; ++n) {
            QVERIFY(text.contains("START~ " + QByteArray::number(n) + "\r\n"));
            QVERIFY(text.contains("END~ " + QByteArray::number(n) + "\r\nCheckSum File="));
        }
        // The blank after the tilde: none of the map markers.
        for (int n = 1; n <= 8; ++n)
            QVERIFY(!text.contains("START~" + QByteArray::number(n)));
        // Listing values are three-digit zero-padded decimals, each followed by a TAB; the first
        // block's first values come from the simulator's default flash.
        QVERIFY(text.startsWith("\r\nProgram Details\r\nSTART~ 0\r\n081\t086\t075\t"));
        // Block 2 is found by its marker so the checks below look only from its section onward.
        const qsizetype at = text.indexOf("START~ 2\r\n");
        QVERIFY(text.mid(at).startsWith("START~ 2\r\n010\t005\t"));
        QVERIFY(text.mid(at).contains("\t255\t\r\n")); // the 16th value closes its line after its TAB

        // The dump: 32 x 64 lines after the earlier text, each of 16 values.
        const QByteArray& dump = rig.panes.LogText_Verify.text();
        QVERIFY(dump.startsWith("earlier text\r\n"));
        // 14 is the length of "earlier text\r\n". Splitting the rest on LF leaves a CR at the end
        // of each line and one empty piece after the last LF, which takeLast removes.
        QList<QByteArray> lines = dump.mid(14).split('\n');
        QCOMPARE(lines.takeLast(), QByteArray());
        // 2048 lines = 32 blocks × 64 lines; at 16 values a line that is 1024 bytes a block, the
        // MAXbuf size named in the checksum message.
        QCOMPARE(lines.size(), 2048);
        for (const QByteArray& line : std::as_const(lines))
            QCOMPARE(line.count('\t'), 16);
        QVERIFY(lines[128].startsWith("A\t5\t"));
        QVERIFY(lines[128].endsWith("FF\t\r"));
        // Index 2047 is the last line of block 31, which the simulator leaves all 0xFF.
        QCOMPARE(lines[2047], QByteArray("FF\t").repeated(16) + "\r"); // an erased block

        QVERIFY(rig.panes.Text1.text().startsWith(kSetupPass));
        // 233 is the 0xE9 request sent for each block; each of the 32 echoes is logged with a good
        // checksum.
        QCOMPARE(rig.panes.Text1.text().count("PCcmd= 233 ECUcmd=233\r\nCHECKSUM was GOOD\r\n\r\n"), 32);
        QCOMPARE(rig.panes.text1Colour(), ProgPanes::Colour::Blue);
        QVERIFY(!rig.app.prog.LinkFail);
        QVERIFY(rig.bars.isEmpty()); // the flash read leaves Bar32 alone
        QVERIFY(rig.saveOffered());
        QVERIFY(!rig.burnOffered()); // a flash text holds no map to burn
    }

    // Two ways for block 5 to fail: a silent unit leaves 0 bytes waiting, and an over-long reply
    // leaves 1027, the count the failure text must report.
    void flashTimeOutAtBlock5_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("waiting");
        QTest::newRow("no reply") << true << 0;
        QTest::newRow("one byte too many") << false << 1027;
    }
    void flashTimeOutAtBlock5()
    {
        QFETCH(bool, silent);
        QFETCH(int, waiting);
        UpdaterRig rig;
        (silent ? rig.ecu().faults.silentFlashBlock : rig.ecu().faults.longFlashReply) = 5;
        rig.updating.readFlash();

        QVERIFY(rig.app.prog.LinkFail);
        // No listing is written when a block times out, though the earlier blocks were read.
        QVERIFY(rig.panes.LogText.isEmpty());
        QCOMPARE(rig.panes.text1Colour(), ProgPanes::Colour::Red);
        QVERIFY(rig.panes.Text1.text().endsWith("readFLASH_ECU_msComm = Timed out FAIL !!! 80000\r\n"
                                                "NO DATA BACK from ECU= Timed out FAIL !!!\r\ninBufferCount was " +
                                                QByteArray::number(waiting) + "\r\nEEprom_CMD was to ECU=233\r\n\r\n"));
        // After the timeout, blocks 6 to 31 still get their setup bytes but no 0xE9 request, so
        // the written bytes end with block 5's setup and request and then the bare setups.
        QByteArray tail;
        for (int n = 6; n < 32; ++n)
            tail += setupBytes(n);
        QVERIFY(rig.port.written().endsWith(setupBytes(5) + "\xE9" + tail));
        QCOMPARE(rig.panes.LogText_Verify.text().count('\n'), 5 * 64); // the blocks before stay in the dump
    }

    // saveAtEnd is whether Save is offered after the read: a bad block followed by good ones still
    // offers it, a bad last block does not.
    void flashBadChecksum_data()
    {
        QTest::addColumn<int>("badBlock");
        QTest::addColumn<bool>("saveAtEnd");
        QTest::newRow("block 3, later blocks good") << 3 << true;
        QTest::newRow("last block") << 31 << false;
    }
    void flashBadChecksum()
    {
        QFETCH(int, badBlock);
        QFETCH(bool, saveAtEnd);
        UpdaterRig rig;
        rig.ecu().faults.badChecksumFlashBlock = badBlock;
        rig.updating.readFlash();
        const QByteArray& text = rig.panes.LogText.text();
        QCOMPARE(text.count("<CheckSum BAD !!!!!>"), 1);
        // The section starts at the bad block's marker; the line after its END~ line is the
        // checksum line that must carry the bad mark.
        const QByteArray section = text.mid(text.indexOf("START~ " + QByteArray::number(badBlock) + "\r\n"));
        // Splitting on LF leaves the CR, hence the \r in the suffix; value(1) gives an empty array
        // when no second line exists, so the check fails instead of crashing.
        QVERIFY(section.mid(section.indexOf("END~")).split('\n').value(1).endsWith("\t<CheckSum BAD !!!!!>\r"));
        // A bad checksum resets the progress bar once to 0, and the bar gets no other value during
        // the flash read.
        QCOMPARE(rig.bars, QList<int>{0});
        // A bad checksum is not a link failure, but Text1 still turns red.
        QVERIFY(!rig.app.prog.LinkFail);
        QCOMPARE(rig.panes.text1Colour(), ProgPanes::Colour::Red);
        QVERIFY(
            rig.panes.Text1.text().contains("\r\n CMD out was = 233 ECUcmd=233\r\n Error CHECKSUM BAD !!!! PC chk= "));
        QVERIFY(rig.panes.Text1.text().contains(" ECU chk MAXbuf(1024)= "));
        QCOMPARE(rig.saveOffered(), saveAtEnd);
    }

    // After a failure inside a block nothing goes out until the user says the unit was switched
    // off and on. Declined, a burn of the map text offers Burn again; a restore leaves it off.
    void declinedRestartSendsNothing_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("burnOffered");
        QTest::newRow("burn") << false << true;
        QTest::newRow("restore") << true << false;
    }
    void declinedRestartSendsNothing()
    {
        QFETCH(bool, restore);
        QFETCH(bool, burnOffered);
        UpdaterRig rig;
        rig.updating.readMap();
        QVERIFY(rig.panes.enabled(ProgPanes::Button::SENDecu_FILE));
        // holdOutput(4) puts the port in the state left by a failure inside block 4; heldBlock
        // must still report 4 after the user declines.
        rig.port.holdOutput(4);
        rig.port.clearWritten();
        // The single queued No declines the switch-off-and-on question.
        rig.prompts.answers = {BoxAnswer::No};
        // Both actions return true here although nothing is sent.
        QVERIFY(restore ? rig.updating.restoreBackup() : rig.updating.burn());
        QVERIFY(rig.port.written().isEmpty());
        QCOMPARE(rig.port.heldBlock(), 4);
        QCOMPARE(rig.panes.message(), QByteArray("<- Nothing sent: switch the dash off and on first ->"));
        QCOMPARE(rig.panes.enabled(ProgPanes::Button::SENDecu_FILE), burnOffered);
        QVERIFY(!rig.panes.busy());
    }

    void flashReadWithClosedPortSendsNothing()
    {
        UpdaterRig rig;
        rig.port.setPortOpen(false);
        // "old" is set first so that isEmpty proves the read cleared LogText even though it sent
        // nothing.
        rig.panes.LogText.set("old");
        rig.updating.readFlash();
        QCOMPARE(rig.panes.Text1.text(), QByteArray("form1.MSComm1.PortOpen = False"));
        QVERIFY(rig.panes.LogText.isEmpty());
        QVERIFY(rig.port.written().isEmpty());
    }

    void mapReadCapturesIntoIoBuf()
    {
        UpdaterRig rig;
        // Block 3 will answer with a bad checksum, yet its bytes are still expected in IO_Buf.
        rig.ecu().faults.badChecksumMapBlock = 3;
        rig.updating.readMap();
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(ioBuf(rig.app, (n - 1) * 256, 256), rig.ecu().mapBlock(n)); // block 3 captured too
        // byteNo counts the bytes captured: 8 × 256 = 2048.
        QCOMPARE(rig.app.updater.byteNo, 2048);
        const QByteArray& text = rig.panes.LogText.text();
        QVERIFY(text.startsWith("Quarvelin Vek Flash Ver 1.0 \r\n\r\nDate Created -\tSaturday, March 14, 2026   "
                                "03:09:26 pm \r\n\r\nDash Description= "));
        // The log names block 1 by its request 225 (0xE1) and block 3 by 227 (0xE3), the same E1
        // to E8 requests seen at the start of a burn.
        QVERIFY(rig.panes.Text1.text().contains("PCcmd= 225 ECUcmd=225\r\nCHECKSUM was GOOD\r\n\r\n"));
        QVERIFY(
            rig.panes.Text1.text().contains("\r\n CMD out was = 227 ECUcmd=227\r\n Error CHECKSUM BAD !!!! PC chk= "));
        QVERIFY(
            !rig.panes.Text1.text().contains(" PCcmd= ")); // the closing line of the configuration read is not written
        QVERIFY(rig.panes.message().contains("CheckSum BAD in block 3"));
        QVERIFY(rig.saveOffered() && rig.burnOffered());
        QVERIFY(!rig.panes.imageColours());

        // Again, with the unit's map changed: byteNo restarts and IO_Buf holds the latest read.
        rig.ecu().faults.badChecksumMapBlock = 0;
        // 255 - i makes block 1 differ from its first read, so the second capture can be told
        // apart.
        for (int i = 0; i < 256; ++i)
            rig.ecu().setMap(1, i, std::uint8_t(255 - i));
        rig.updating.readMap();
        // 2048 again, not 4096: each read starts counting at 0.
        QCOMPARE(rig.app.updater.byteNo, 2048);
        QCOMPARE(ioBuf(rig.app, 0, 256), rig.ecu().mapBlock(1));
        QCOMPARE(rig.panes.message(), QByteArray("<- Read Dash MAP O.K. ->"));
        // A clean read ends with the progress bar at 32.
        QCOMPARE(rig.bars.last(), 32);
        QVERIFY(rig.panes.Text_ID.text().endsWith("Program Details\r\n"));
        QCOMPARE(rig.panes.caption(), QStringLiteral("Quarvelin Flash"));
    }

    void mapReadTimeOutSaysWhichBlock()
    {
        UpdaterRig rig;
        // A silent dash fails the very first block, which the message names.
        rig.dash.faults.silent = true;
        rig.updating.readMap();
        QVERIFY(rig.panes.LogText.isEmpty());
        QVERIFY(rig.panes.Text1.text().contains("READeeprom_ECU_msComm = Timed out FAIL !!! 80000\r\n"));
        QCOMPARE(rig.panes.messageColour(), ProgPanes::Colour::Red);
        QVERIFY(rig.panes.message().contains("Block 1 (START~1) did not answer"));
        // Nothing was captured, so byteNo stays 0.
        QCOMPARE(rig.app.updater.byteNo, 0);
        // Read is enabled again so the user can retry.
        QVERIFY(rig.panes.enabled(ProgPanes::Button::READecu_EEPROM));
    }

    void mapFileIsExactlyIoBuf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("car.KXM");
        // A 10000-byte file is written first, so a size of 4097 afterwards shows the save
        // truncates it.
        QVERIFY(writeBytes(path, QByteArray(10000, '\xAA'))); // an older, longer file
        UpdaterRig rig;
        rig.updating.readMap();
        // Byte 4096 is the last of the 4097 saved; a known value there shows the saved range
        // reaches it.
        rig.app.updater.IO_Buf[4096] = 0x5C;
        rig.prompts.saveNames << path;
        rig.updating.saveMap();
        const QByteArray saved = fileBytes(path);
        QCOMPARE(saved.size(), 4097);
        QCOMPARE(saved, ioBuf(rig.app, 0, 4097));
        QCOMPARE(rig.panes.caption(), QStringLiteral("Quarvelin Flash  - ") + path);
        // A successful save shows no message box.
        QVERIFY(rig.prompts.boxes.isEmpty());

        // Before any read the image is all zeros.
        UpdaterRig fresh;
        fresh.prompts.saveNames << dir.filePath("zero.KXM");
        fresh.updating.saveMap();
        // A rig that has read nothing still saves 4097 bytes, all zero.
        QCOMPARE(fileBytes(dir.filePath("zero.KXM")), QByteArray(4097, '\0'));
    }

    // A map file has no room for notes: they go beside it, and come back when it is opened.
    void mapNotesBesideTheMapFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("car.KXM");
        UpdaterRig rig;
        rig.updating.readMap();
        rig.prompts.inputs = {QStringLiteral("fuel map 2"), QStringLiteral("after the rain")};
        // Each addNote takes the next queued input and puts its note first, so the file lists
        // "after the rain" before "fuel map 2".
        rig.updating.addNote();
        rig.updating.addNote();
        QVERIFY(rig.updating.hasUnsavedMap());
        rig.prompts.saveNames << path;
        rig.updating.saveMap();
        QVERIFY(!rig.updating.hasUnsavedMap());
        const QByteArray notes = "NOTES: after the rain\r\n\r\nNOTES: fuel map 2\r\n\r\n";
        // Notes go beside the map as its path plus .notes.txt, each as "NOTES: " and its text
        // followed by two CR/LF pairs.
        QCOMPARE(fileBytes(path + ".notes.txt"), notes);
        QCOMPARE(fileBytes(path), ioBuf(rig.app, 0, 4097)); // the map file itself is unchanged
        QCOMPARE(rig.panes.message(), QByteArray("<- MAP saved, notes beside it in car.KXM.notes.txt ->"));

        UpdaterRig other;
        other.prompts.openNames << path;
        other.updating.openMap();
        // Opening shows the notes and then the listing of the file plus one zero byte, 4098 values
        // in all, as openListsTheFile checks.
        QCOMPARE(other.panes.LogText.text(), notes + FlashText::listing(fileBytes(path) + QByteArray(1, '\0')));
        QVERIFY(other.panes.Text_ID.text().startsWith(notes));
        QCOMPARE(other.panes.message(), QByteArray("<- Notes read from car.KXM.notes.txt ->"));

        // A map saved without notes over it takes the old notes away: they told of another map.
        UpdaterRig plain;
        plain.updating.readMap();
        plain.prompts.saveNames << path;
        plain.updating.saveMap();
        // The old notes file is removed, and without asking.
        QVERIFY(!QFile::exists(path + ".notes.txt"));
        QVERIFY(plain.prompts.boxes.isEmpty());
    }

    void mapFileSaveFailureLeavesTheOldFile()
    {
        QTemporaryDir dir;
        UpdaterRig rig;
        // A folder that does not exist makes the write fail.
        rig.prompts.saveNames << dir.filePath("missing/folder/car.KXM");
        rig.updating.saveMap();
        // The failure beeps once and shows one question box with a non-empty detail.
        QCOMPARE(rig.prompts.beeps, 1);
        QCOMPARE(rig.prompts.boxes.size(), 1);
        QCOMPARE(rig.prompts.boxes[0].icon, BoxIcon::Question);
        QCOMPARE(rig.prompts.boxes[0].text, QStringLiteral(" CANCEL Saving file. "));
        QVERIFY(!rig.prompts.boxes[0].detail.isEmpty());

        rig.updating.saveMap(); // a cancelled dialog writes nothing and says nothing
        QCOMPARE(rig.prompts.boxes.size(), 1);
    }

    void openListsTheFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("a map file") << 4097;
        QTest::newRow("short") << 100;
        QTest::newRow("longer than a map") << 5000;
        QTest::newRow("empty") << 0;
    }
    void openListsTheFile()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath("open.KXM");
        QByteArray bytes;
        for (int i = 0; i < size; ++i)
            bytes += char((i * 7 + 3) & 0xFF);
        QVERIFY(writeBytes(path, bytes));
        UpdaterRig rig;
        // A mark in IO_Buf[0] shows that Open leaves the buffer alone.
        rig.app.updater.IO_Buf[0] = 0x42;
        rig.prompts.openNames << path;
        rig.updating.openMap();

        const QList<QByteArray> values = rig.panes.LogText.text().split(',');
        QCOMPARE(values.size(), 4099); // 4098 values, each followed by ","
        QCOMPARE(values.last(), QByteArray());
        for (int i = 0; i < 4098; ++i)
            QCOMPARE(values[i], i < size ? FlashText::hex(std::uint8_t(bytes[i])) : QByteArray("0"));
        // Text1 gives the count 4097 whatever the size, with byte 4 in FlashText::hex form
        // between, or "0" when the file has 4 bytes or fewer.
        const QByteArray byte4 = size > 4 ? FlashText::hex(std::uint8_t(bytes[4])) : QByteArray("0");
        QCOMPARE(rig.panes.Text1.text(), "Finshed = 4097 end = " + byte4 + "4097");
        QCOMPARE(rig.panes.caption(), QStringLiteral("Quarvelin Flash  - ") + path);
        QVERIFY(rig.saveOffered());
        QVERIFY(!rig.burnOffered()); // a listing holds no map sections
        QCOMPARE(rig.app.updater.IO_Buf[0], std::uint8_t(0x42)); // Open never changes IO_Buf

        // Save writes IO_Buf, not what was opened.
        rig.prompts.saveNames << path;
        rig.updating.saveMap();
        // Save writes 4097 bytes of IO_Buf over the opened file.
        QCOMPARE(fileBytes(path), ioBuf(rig.app, 0, 4097));
    }

    void openFailureIsReported()
    {
        UpdaterRig rig;
        rig.prompts.openNames << QStringLiteral("/nonexistent/map.KXM");
        rig.updating.openMap();
        QCOMPARE(rig.prompts.boxes.value(0).text, QStringLiteral(" CANCEL opening file. "));
        QVERIFY(rig.panes.LogText.isEmpty());
        // Save stays off since nothing was opened.
        QVERIFY(!rig.saveOffered());
    }

    void burnAfterMapReadWritesAndVerifies()
    {
        UpdaterRig rig;
        rig.updating.readMap();
        // The 2048 map bytes as read, kept to compare with the unit after the burn.
        const QByteArray read = ioBuf(rig.app, 0, 2048);
        rig.prompts.inputs << QStringLiteral("base map, track day");
        rig.updating.addNote();
        // The note goes to the top of LogText and Text_ID, ahead of the listing header.
        QVERIFY(rig.panes.LogText.text().startsWith("NOTES: base map, track day\r\n\r\nQuarvelin Vek Flash"));
        QVERIFY(rig.panes.Text_ID.text().startsWith("NOTES: base map, track day\r\n\r\n"));
        QCOMPARE(rig.prompts.inputPrompts, QStringList{QStringLiteral("Insert Notes in Program Maps")});
        for (int n = 1; n <= 8; ++n) // another map in the unit now
            for (int i = 0; i < 256; ++i)
                rig.ecu().setMap(n, i, 7);
        // Bar values and port bytes from the read are cleared so only the burn's are checked.
        rig.bars.clear();
        rig.port.clearWritten();
        QVERIFY(rig.updating.burn());

        QByteArray unit;
        for (int n = 1; n <= 8; ++n)
            unit += rig.ecu().mapBlock(n);
        // The unit ends up with exactly what was read, so the note at the head of LogText is not
        // burned as data.
        QCOMPARE(unit, read);
        // The unit's map is kept first: a map file of the eight blocks it held.
        QVERIFY(rig.port.written().startsWith("\xFE\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xC1\xC3\xF1"));
        const BurnReview& review = rig.reviewer.reviews.value(0);
        QCOMPARE(QFileInfo(review.backup).fileName(), QStringLiteral("2026-03-14_15-09-26_QD4-2026-000731.KXM"));
        QFile backup(review.backup);
        QVERIFY(backup.open(QIODevice::ReadOnly));
        // The backup is 4097 bytes, the size of a saved map file: the 2048 bytes of 7 the unit
        // held, then zeros.
        QCOMPARE(backup.readAll(), QByteArray(2048, '\x07') + QByteArray(4097 - 2048, '\0'));
        // One change for each read byte that was not already 7 in the unit.
        QCOMPARE(review.changes.size(), 2048 - int(read.count('\x07')));
        QCOMPARE(review.what, QByteArray("E.C.U."));
        QVERIFY(rig.panes.LogText_Verify.text().startsWith("Quarvelin Vek Flash Ver 1.0 \r\n\r\nDate Created -\t"));
        QCOMPARE(rig.panes.LogText_Verify.text().count("<CheckSum GOOD>"), 8);
        QCOMPARE(rig.panes.Text1.text().count(" = O.K. !!!!!!\r\n"), 8);
        QVERIFY(rig.panes.Text1.text().endsWith("Programming O.K."));
        QCOMPARE(rig.panes.message(), QByteArray("<- Programming O.K. ->"));
        QCOMPARE(rig.bars, (QList<int>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20, 26, 32}));
        QCOMPARE(rig.panes.caption(), QStringLiteral("Quarvelin Flash"));
        QVERIFY(rig.burnOffered());
        QCOMPARE(rig.prompts.beeps, 0);
    }

    void burnRefusesWhatItCannotParse_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("after a flash read") << "flash";
        QTest::newRow("after Open") << "open";
        QTest::newRow("section 5 damaged") << "damaged";
    }
    void burnRefusesWhatItCannotParse()
    {
        QFETCH(QString, before);
        QTemporaryDir dir;
        UpdaterRig rig;
        if (before == "flash") {
            rig.updating.readFlash();
        } else if (before == "open") {
            QVERIFY(writeBytes(dir.filePath("m.KXM"), QByteArray(4097, '\x01')));
            rig.prompts.openNames << dir.filePath("m.KXM");
            rig.updating.openMap();
        } else {
            rig.updating.readMap();
            QByteArray text = rig.panes.LogText.text();
            // 9 is the length of "START~5\r\n", so at points to the first value of section 5; 999
            // is above any byte value.
            const qsizetype at = text.indexOf("START~5\r\n") + 9;
            text.replace(at, 3, "999");
            rig.panes.LogText.set(text);
        }
        // Burn is already not offered before the attempt.
        QVERIFY(!rig.burnOffered());
        // Block 5 is kept to show the unit is left as it was.
        const QByteArray map = rig.ecu().mapBlock(5);
        rig.port.clearWritten();
        rig.updating.burn();
        QVERIFY(rig.port.written().isEmpty()); // not one block of a text it could not read
        QCOMPARE(rig.ecu().mapBlock(5), map);
        QCOMPARE(rig.prompts.beeps, 1);
        QVERIFY(rig.panes.message().startsWith("<- BURN stopped: section "));
        QVERIFY(rig.panes.Text1.text().contains("Nothing was sent to the E.C.U."));
        QVERIFY(!rig.burnOffered());
    }

    void burnWithEmptyTextSendsNothing()
    {
        UpdaterRig rig;
        // With an empty LogText and an open port the burn sends nothing and writes nothing to
        // Text1.
        rig.updating.burn();
        QVERIFY(rig.port.written().isEmpty());
        QVERIFY(rig.panes.Text1.isEmpty());

        // With the port closed the burn gives the no-connection notice in Text1 and in the red
        // message line.
        rig.port.setPortOpen(false);
        rig.updating.burn();
        QCOMPARE(rig.panes.Text1.text(), QByteArray("<- No Connection to Dash ->"));
        QCOMPARE(rig.panes.message(), QByteArray("<- No Connection to Dash ->"));
        QCOMPARE(rig.panes.messageColour(), ProgPanes::Colour::Red);
    }

    // One burn sequence with the configuration: whatever the unit does not take as sent stops
    // the burn at once, in red, naming the backup that restores it.
    void burnStops_data()
    {
        // -1 disarms a fault; wrongEcho is the command whose echo comes back altered.
        QTest::addColumn<int>("wrongEcho");
        QTest::addColumn<int>("wrongData");
        QTest::addColumn<bool>("silentAfterBackup");
        QTest::addColumn<QByteArray>("tail"); // the last bytes sent
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("wrong command echo")
            << 0xC2 << -1 << false << QByteArray("\xC1\xC2") << QByteArray("FAIL: command 194 came back as 152\r\n");
        QTest::newRow("wrong data echo")
            << -1 << 30 << false << QByteArray()
            << QByteArray("FAIL: block 3: data byte 30 came back wrong; the rest of the block was not sent\r\n");
        // The dash answers the identity and the eight block reads, then goes silent, so the first
        // command after the backup, 193 (0xC1), gets no echo.
        QTest::newRow("unit silent after the backup")
            << -1 << -1 << true << QByteArray("\xE8\xC1") << QByteArray("FAIL: no echo for command 193\r\n");
    }
    void burnStops()
    {
        QFETCH(int, wrongEcho);
        QFETCH(int, wrongData);
        QFETCH(bool, silentAfterBackup);
        QFETCH(QByteArray, tail);
        QFETCH(QByteArray, reason);
        UpdaterRig rig;
        rig.updating.readMap();
        rig.ecu().faults.wrongCommandEcho = wrongEcho;
        // wrongDataBlock is set in every row; rows whose wrongDataByte is -1 expect no data-echo
        // failure.
        rig.ecu().faults.wrongDataBlock = 3;
        rig.ecu().faults.wrongDataByte = wrongData;
        if (silentAfterBackup) {
            rig.dash.faults.after = 9; // the identity and the eight blocks
            rig.dash.faults.silent = true;
        }
        rig.port.clearWritten();
        rig.updating.burn();
        const QByteArray& log = rig.panes.Text1.text();
        QVERIFY2(log.contains(reason), log.right(300).constData());
        QVERIFY(log.endsWith("Programming FAIL !!!!"));
        QVERIFY(rig.panes.message().startsWith("Programming FAIL !!!!"));
        QVERIFY(rig.panes.message().endsWith("burn the backup to restore it"));
        QCOMPARE(rig.panes.messageColour(), ProgPanes::Colour::Red);
        QCOMPARE(rig.panes.text1Colour(), ProgPanes::Colour::Red);
        // The failed burn leaves the bar at 0.
        QCOMPARE(rig.panes.bar(), 0);
        if (wrongData >= 0) // block 3 stopped after its 31st byte
            QCOMPARE(rig.port.written().size(), 9 + 2 + 2 * 259 + 1 + 31);
        else
            QVERIFY(rig.port.written().endsWith(tail));
        // lastBurn records the failure for callers that check the outcome afterwards.
        QCOMPARE(rig.updating.lastBurn().outcome, BurnJob::Outcome::Failed);
    }

    // A unit that does not answer the backup read gets no write at all.
    void silentUnitGetsNoWrite()
    {
        UpdaterRig rig;
        rig.updating.readMap();
        rig.dash.faults.silent = true;
        rig.port.clearWritten();
        rig.updating.burn();
        // Only the single 0xFE backup request goes out; with no answer, no map byte follows it.
        QCOMPARE(rig.port.written(), QByteArray("\xFE"));
        QCOMPARE(rig.panes.message(),
                 QByteArray("<- BURN FAIL: no backup of the E.C.U. could be read, nothing was sent ->"));
        // The outcome is NoBackup, not Failed, since nothing was written.
        QCOMPARE(rig.updating.lastBurn().outcome, BurnJob::Outcome::NoBackup);
    }

    // Restore Backup burns a map backup (its first 2048 bytes) through the same review.
    void restoreMapBackup()
    {
        UpdaterRig rig;
        rig.updating.readMap();
        QByteArray before;
        for (int n = 1; n <= 8; ++n)
            before += rig.ecu().mapBlock(n);
        for (int i = 0; i < 256; ++i) // the unit holds another block 4 now
            rig.ecu().setMap(4, i, 1);
        // This burn writes the read map back and saves a backup of the unit with block 4 all ones.
        rig.updating.burn();
        QCOMPARE(rig.panes.message(), QByteArray("<- Programming O.K. ->"));
        // Block 2 is changed to all 3s after that backup was taken.
        for (int i = 0; i < 256; ++i)
            rig.ecu().setMap(2, i, 3);
        // The restore takes the backup named by the first review.
        rig.prompts.openNames = {rig.reviewer.reviews.value(0).backup};
        QVERIFY(rig.updating.restoreBackup());
        QCOMPARE(rig.panes.message(), QByteArray("<- Programming O.K. ->"));
        QByteArray after;
        for (int n = 1; n <= 8; ++n)
            after += rig.ecu().mapBlock(n);
        QCOMPARE(after.mid(3 * 256, 256), QByteArray(256, '\x01')); // block 4 as the backup held it
        // Block 1 is the same before and after.
        QCOMPARE(after.left(256), before.left(256));
        // The expected count is 512 less the bytes of the read map's blocks 2 and 4 that already
        // equal 3 and 1 respectively.
        QCOMPARE(rig.reviewer.reviews.value(1).changes.size(),
                 256 * 2 - int(before.mid(256, 256).count('\x03')) - int(before.mid(768, 256).count('\x01')));
    }

    void engineSideOnlyBetween253And252()
    {
        QTemporaryDir dir;
        SimDash dash;
        // The dash holds a configuration memory and an engine-side memory; config is block 1 of
        // the former.
        EcuMemory& ecu = *dash.handler<EcuMemory>();
        const QByteArray config = dash.handler<ConfigMemory>()->block(1);
        // The two block 1s must differ, or the checks below could not tell which side answered.
        QVERIFY(config != ecu.mapBlock(1));
        QCOMPARE(dash.feed(0xE1).left(256), config);
        QVERIFY(dash.feed(0xE9).isEmpty()); // no flash outside the engine-control side
        // 253 turns block requests to the engine side; 252 at the end turns them back.
        dash.feed(253);
        QVERIFY(ecu.engaged());
        QCOMPARE(dash.feed(0xE1).left(256), ecu.mapBlock(1));
        QCOMPARE(dash.feed(0xFE).size(), 51); // the identity and the screens stay with the dash
        // '$' is also answered by the dash side, with 30 bytes.
        QCOMPARE(dash.feed('$').size(), 30);

        // A map block burned on the engine side is kept in the unit's file.
        QVERIFY(ecu.setFile(dir.filePath("ecu.bin")));
        QByteArray block(256, '\0');
        for (int i = 0; i < 256; ++i)
            block[i] = char(255 - i);
        // Burning block 1 is 0xF1, the 256 data bytes, then 0xC1 0xC2; the simulator echoes all
        // 259 bytes.
        QCOMPARE(dash.feed("\xF1" + block + "\xC1\xC2"), "\xF1" + block + "\xC1\xC2");
        // A second simulator loading the same file sees the burned block.
        SimDash again;
        QVERIFY(again.handler<EcuMemory>()->setFile(dir.filePath("ecu.bin")));
        QCOMPARE(again.handler<EcuMemory>()->mapBlock(1), block);

        dash.feed(252);
        QVERIFY(!ecu.engaged());
        QCOMPARE(dash.feed(0xE1).left(256), config);
    }

    void commandsWaitTheirTurn()
    {
        // A command asked for while another waits on the unit is refused: nothing else uses
        // the port in the middle of an exchange.
        UpdaterRig rig;
        int refused = 0;
        bool asked = false;
        // Text1 changes while readFlash is under way and the rig is busy; the handler tries the
        // other three commands once only, guarded by asked, so later or nested changes do not
        // repeat them.
        QObject::connect(&rig.panes.Text1, &ByteTextModel::changed, [&] {
            if (asked || !rig.panes.busy())
                return;
            asked = true;
            refused += !rig.updating.readMap();
            refused += !rig.updating.burn();
            refused += !rig.service.DeCode_ARRAY();
        });
        rig.updating.readFlash();
        // All three are refused, each with one beep.
        QCOMPARE(refused, 3);
        QCOMPARE(rig.prompts.beeps, 3);
        // Busy is cleared once the read ends.
        QVERIFY(!rig.panes.busy());
    }

    // A map burn takes only a map file, as a map read saves it: a configuration image is named
    // as such, any other size is refused with what was expected; nothing goes to the unit.
    void mapBurnTakesOnlyAMap_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // A configuration header padded to 4097 bytes, so the size alone cannot reject it.
        QByteArray config = "Quarvelin VE-Zodi Config Ver 1.0 \r\n\r\nDate Created -\tx\r\n";
        config.append(4097 - config.size(), 'x');
        QTest::newRow("configuration image") << config << QStringLiteral("F.KXM is a configuration image, not a map");
        QTest::newRow("4096 bytes") << QByteArray(4096, '\x01')
                                    << QStringLiteral("F.KXM holds 4096 bytes: a map file holds 4097, as a map read "
                                                      "saves it");
        QTest::newRow("4098 bytes") << QByteArray(4098, '\x01')
                                    << QStringLiteral("F.KXM holds 4098 bytes: a map file holds 4097, as a map read "
                                                      "saves it");
        // 10 × 1024 × 1024 = 10485760, the exact count the refusal must name.
        QTest::newRow("10 MB") << QByteArray(10 * 1024 * 1024, '\x02')
                               << QStringLiteral("F.KXM holds 10485760 bytes: a map file holds 4097, as a map read "
                                                 "saves it");
    }
    void mapBurnTakesOnlyAMap()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        UpdaterRig rig;
        QTemporaryDir dir;
        QFile f(dir.filePath("F.KXM"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        rig.updating.burnMapFile(f.fileName());
        QVERIFY(rig.port.written().isEmpty());
        QCOMPARE(rig.prompts.boxes.value(0).detail, reason);
        // The same reason is kept on lastBurn as Latin-1 bytes.
        QCOMPARE(rig.updating.lastBurn().reasons, QList<QByteArray>{reason.toLatin1()});
        // No backup is made for a refused file.
        QVERIFY(QDir(rig.backups.path()).entryList(QDir::Files).isEmpty());
    }

    // A map backup carries its label beside it: restore with nothing named finds the unit's own.
    void mapBackupIsLabelled()
    {
        UpdaterRig rig;
        rig.updating.readMap();
        QByteArray before;
        for (int n = 1; n <= 8; ++n)
            before += rig.ecu().mapBlock(n);
        // A TAB is put after the section 2 marker in the listing before the burn.
        rig.panes.LogText.set(QByteArray(rig.panes.LogText.text()).replace("START~2\r\n", "START~2\r\n\t"));
        for (int i = 0; i < 256; ++i)
            rig.ecu().setMap(2, i, 9);
        rig.updating.burn();
        const QString backup = rig.reviewer.reviews.value(0).backup;
        // The loaded entry is checked for truth before its label is read.
        const auto entry = BackupCatalogue::load(backup);
        QVERIFY(entry);
        QCOMPARE(entry->label.kind, BackupKind::Map);
        QCOMPARE(entry->label.dashId, QByteArray("QD4-2026-000731"));
        QVERIFY(entry->label.known());
        QCOMPARE(entry->label.why, QByteArray("before the burn of the map text"));
        // The label is also written into the notes beside the backup.
        QVERIFY(MapFile::readNotes(backup).startsWith("NOTES: Backup\tQD4-2026-000731\tmap\t"));
        // A configuration backup named to the map restore is refused before a byte is sent.
        rig.port.clearWritten();
        QTemporaryDir dir;
        // The file holds the current map text under a .KXC name, yet the restore must call it a
        // configuration backup and send nothing.
        QFile cfg(dir.filePath("c.KXC"));
        QVERIFY(cfg.open(QIODevice::WriteOnly));
        cfg.write(rig.panes.LogText.text());
        cfg.close();
        rig.updating.restoreNamed(cfg.fileName());
        QVERIFY(rig.port.written().isEmpty());
        QCOMPARE(rig.panes.message(),
                 QByteArray("<- RESTORE stopped: c.KXC is a configuration backup, not a map backup ->"));
    }
};

// Runs the test class with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestMapUpdating)
#include "TestMapUpdating.moc"
