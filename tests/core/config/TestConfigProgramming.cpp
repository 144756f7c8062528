/*
 * Drives the configuration workflows through a scripted port that the simulated dash answers:
 * reading the eight blocks into an image, burning an edited image back, adding notes, and saving
 * and opening. Rig connects the port's responder to the dash and fixes the clock so the image
 * header never varies. It fills every block with values below 0xC1, so data bytes can be told
 * apart from command bytes in what the PC wrote. Tests inspect panes, prompts, bar values and
 * written bytes afterwards. Most burn tests call read() first so the panes hold an image to send,
 * and dash fault fields are set before the step they should disturb.
 */
#include "support/ProgRig.h"
#include "support/RecordingPrompts.h"
#include "core/config/ConfigProgramming.h"
#include "sim/ConfigMemory.h"
#include "sim/SimDash.h"
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Button = ProgPanes::Button;
using Colour = ProgPanes::Colour;

namespace {

// The workflows on a scripted port answered by the simulated dash.
struct Rig : ProgRig {
    SimDash dash;
    RecordingPrompts prompts;
    // config is declared after dash and prompts, so both are constructed before it receives them.
    ConfigProgramming config{app, panes, prompts};
    // When set, tamper gets each chunk the PC sent plus the dash's answer, and returns the answer
    // the PC actually receives.
    std::function<QByteArray(const QByteArray&, QByteArray)> tamper; // changes the dash's answer

    Rig()
    {
        // Every write on the port is answered at once by the simulated dash.
        port.setResponder([this](const QByteArray& b) {
            const QByteArray out = dash.feed(b);
            return tamper ? tamper(b, out) : out;
        });
        // A fixed clock keeps the Date Created line the same on every run, so readGood can compare
        // the header byte for byte.
        config.now = [] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); };
        // Values are (b * 37 + i * 11) % 190, so at most 189, below 0xC1 (193); dataBytesSent
        // depends on this.
        for (int b = 1; b <= 8; ++b)
            for (int i = 0; i < 256; ++i)
                memory().set(b, i, quint8((b * 37 + i * 11) % 190));
    }
    ConfigMemory& memory() { return *dash.handler<ConfigMemory>(); }
    // The dash's memory holds no value that looks like a command byte (0xC1 and up), so the
    // data bytes of the block writes are the bytes below 0xC1 that the PC sent.
    int dataBytesSent() const
    {
        int n = 0;
        for (char c : port.written())
            n += quint8(c) < 0xC1;
        return n;
    }
};

QByteArray replaceValue(QByteArray text, int block, int index, int value)
{
    // Starts at the section's start marker and steps past its line end to reach value 0.
    const qsizetype start = text.indexOf("START~" + QByteArray::number(block));
    qsizetype at = text.indexOf("\r\n", start) + 2;
    // Each tab moves on by one value: index 17 passes the sixteen tabs of the first line and one
    // more, landing straight on value 17.
    for (int i = 0; i < index; ++i)
        at = text.indexOf('\t', at) + 1;
    // For index 16, the sixteenth tab is the last one on its line, so at sits on CR LF and is
    // stepped over to reach value 16.
    while (text[at] == '\r' || text[at] == '\n')
        ++at;
    // Three characters are replaced, matching the zero-padded fields a read writes; 187 and 999
    // both fit.
    text.replace(at, 3, QByteArray::number(value).rightJustified(3, '0'));
    return text;
}

} // namespace

class TestConfigProgramming : public QObject {
    Q_OBJECT
private slots:
    void readGood()
    {
        Rig rig;
        QVERIFY(rig.config.read());
        const QByteArray& text = rig.panes.LogText.text();
        QVERIFY(text.startsWith("Quarvelin VE-Zodi Config Ver 1.0 \r\n\r\nDate Created -\tSaturday, March 7, 2026   "
                                "02:05:09 pm \r\n\r\nDash Description= QUARVELIN DASH 4\r\n Setup Type= VE-ZODI 2\r\n"
                                "  Program Type= PRG 1.20\r\n   Dash ID= QD4-2026-000731 \r\n\r\nProgram Details\r\n"
                                "START~1\r\n"));
        // One GOOD tag per block, and the text ends on the last block's checksum line.
        QCOMPARE(text.count("<CheckSum GOOD>"), 8);
        QVERIFY(text.endsWith("<CheckSum GOOD>\r\n"));
        QCOMPARE(rig.panes.message(), QByteArray("<- Read Dash Config O.K. ->"));
        QCOMPARE(rig.panes.messageColour(), Colour::Blue);
        // The last eight bar values rise by 4 per block up to 32.
        QCOMPARE(rig.bars.mid(rig.bars.size() - 8), (QList<int>{4, 8, 12, 16, 20, 24, 28, 32}));
        QVERIFY(rig.panes.enabled(Button::save) && rig.panes.enabled(Button::SENDecu_FILE));
        QVERIFY(rig.panes.enabled(Button::READecu_EEPROM));
        const QByteArray summary = text.left(text.indexOf("START~1"));
        // Text_ID gets everything ahead of START~1, and Text1 ends with the same text.
        QCOMPARE(rig.panes.Text_ID.text(), summary);
        QVERIFY(rig.panes.Text1.text().endsWith(summary));
        // The read writes these nine bytes and nothing else; commandsRefusedWhileBusy compares
        // against the same bytes.
        QCOMPARE(rig.port.written(), QByteArray("\xFE\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8"));
        QVERIFY(!rig.panes.busy());
    }

    // A bad block is named instead of a clean "O.K."; the buttons follow the last block read.
    void readBadChecksum_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<bool>("buttons");
        QTest::newRow("block 3") << 3 << true;
        QTest::newRow("block 8") << 8 << false;
    }
    void readBadChecksum()
    {
        QFETCH(int, block);
        QFETCH(bool, buttons);
        Rig rig;
        // The fault is set before the read, so the bad checksum shows up in the read itself.
        rig.memory().faults.badChecksumBlock = block;
        rig.config.read();
        QCOMPARE(rig.panes.LogText.text().count("<CheckSum BAD !!!!!>"), 1);
        QCOMPARE(rig.panes.message(), "<- Read Dash Config FAIL: CheckSum BAD in block " + QByteArray::number(block) + " ->");
        QCOMPARE(rig.panes.messageColour(), Colour::Red);
        QCOMPARE(rig.panes.bar(), 0);
        // Save and send follow the last block's checksum alone: a bad block 3 leaves them on and a
        // bad block 8 turns them off. Read stays on so the read can be retried.
        QCOMPARE(rig.panes.enabled(Button::save), buttons);
        QCOMPARE(rig.panes.enabled(Button::SENDecu_FILE), buttons);
        QVERIFY(rig.panes.enabled(Button::READecu_EEPROM));
    }

    void readTimeout()
    {
        Rig rig;
        // silentFrom counts the dash's answers; from the sixth answer on the dash gives none.
        rig.memory().faults.silentFrom = 6; // identity, blocks 1-4, then nothing
        rig.config.read();
        // A read that stops part way shows none of the blocks it did receive.
        QVERIFY(rig.panes.LogText.isEmpty());
        QCOMPARE(rig.panes.message(), QByteArray("<- Read Dash Config FAIL: Block 5 (START~5) did not answer ->"));
        QCOMPARE(rig.panes.messageColour(), Colour::Red);
        QVERIFY(rig.panes.Text1.text().endsWith("READeeprom_ECU_msComm = Timed out FAIL !!! 80000\r\n"));
        QVERIFY(rig.panes.Text_ID.text().contains("Block 5 (START~5) did not answer"));
        // Writing stops with the request that went unanswered.
        QCOMPARE(rig.port.written(), QByteArray("\xFE\xE1\xE2\xE3\xE4\xE5"));
        // The time-out sets LinkFail, while the read button stays enabled for another try.
        QVERIFY(rig.app.prog.LinkFail);
        QVERIFY(rig.panes.enabled(Button::READecu_EEPROM));
        QCOMPARE(rig.panes.bar(), 0);
    }

    void readIdentityTimeoutKeepsOldIdentity()
    {
        Rig rig;
        rig.app.prog.DashID = "OLD-ID";
        // Only the first answer is withheld. The earlier identifier is written into the header
        // instead, and the read still ends O.K.
        rig.port.silenceNext();
        rig.config.read();
        QVERIFY(rig.panes.LogText.text().contains("\r\n   Dash ID= OLD-ID\r\n"));
        QCOMPARE(rig.panes.message(), QByteArray("<- Read Dash Config O.K. ->"));
    }

    void noConnection()
    {
        Rig rig;
        rig.port.setPortOpen(false);
        // Both commands run through the same checks by pointer to member. Text1 is set first so
        // the test shows that each command overwrites it.
        for (auto command : {&ConfigProgramming::read, &ConfigProgramming::burn}) {
            rig.panes.Text1.set("x");
            (rig.config.*command)();
            QCOMPARE(rig.panes.Text1.text(), QByteArray("<- No Connection to Dash ->"));
            QCOMPARE(rig.panes.message(), QByteArray("<- No Connection to Dash ->"));
            QCOMPARE(rig.panes.messageColour(), Colour::Red);
            QCOMPARE(rig.panes.bar(), 0);
        }
        // Nothing was read, so send never becomes enabled.
        QVERIFY(!rig.panes.enabled(Button::SENDecu_FILE));
    }

    // A clean burn: the changed value reaches the dash, every step moves Bar32 as listed.
    void burnGood()
    {
        Rig rig;
        rig.config.read();
        // Value 17 of block 3 is set to 187 in the shown image. Written bytes and bar values are
        // then cleared, so only the burn's own output is checked.
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 3, 17, 187));
        rig.port.clearWritten();
        rig.bars.clear();
        QVERIFY(rig.config.burn());
        // This is the full sequence of bar values the burn sets, in order.
        QCOMPARE(rig.bars, (QList<int>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20, 26, 32}));
        // The change reached the dash's memory, not only the text.
        QCOMPARE(int(rig.memory().at(3, 17)), 187);
        QCOMPARE(rig.panes.message(), QByteArray("<- Programming O.K. ->"));
        QCOMPARE(rig.panes.messageColour(), Colour::Blue);
        const QByteArray& log = rig.panes.Text1.text();
        QVERIFY(log.startsWith("EEprom_CMD to ECU=193 <-----> PASS. CMD back from ECU= 193 nTimer= 1\r\n"
                               "EEprom_CMD to ECU=195 <-----> PASS. CMD back from ECU= 195 nTimer= 1\r\n\r\n"
                               "EEprom_CMD to ECU=241 <-----> PASS. CMD back from ECU= 241 nTimer= 1\r\n"
                               "* FINISHED 256 LOOP *  nTimer= 1\r\n\r\n"));
        QCOMPARE(log.count("* FINISHED 256 LOOP *"), 8);
        for (int n = 1; n <= 8; ++n)
            QVERIFY(log.contains("Verify Program Block START~" + QByteArray::number(n) + " = O.K. !!!!!!\r\n"));
        QVERIFY(log.endsWith("Verify Program Block START~8 = O.K. !!!!!!\r\nProgramming O.K."));
        // 2048 is 8 blocks of 256 data bytes. The count holds because 187 is also below 0xC1.
        QCOMPARE(rig.dataBytesSent(), 2048);
        QVERIFY(rig.panes.LogText_Verify.text().startsWith("Quarvelin VE-Zodi Config Ver 1.0 \r\n\r\nDate Created -\t"));
        QVERIFY(rig.panes.enabled(Button::SENDecu_FILE));
        QVERIFY(rig.panes.enabled(Button::READecu_EEPROM));
        // LogText_Verify holds the image read back after programming.
        QVERIFY2(rig.panes.enabled(Button::save), "the read-back enables save again");
    }

    // Nothing is sent when any section cannot be read, whichever it is.
    void burnRefusesUnreadableSection_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::newRow("value above 255 in block 5") << 5 << QByteArray() << QByteArray("300");
        QTest::newRow("end marker of block 8 missing") << 8 << QByteArray("END~8") << QByteArray("END-8");
        QTest::newRow("start marker of block 2 missing") << 2 << QByteArray("START~2") << QByteArray("START 2");
    }
    void burnRefusesUnreadableSection()
    {
        QFETCH(int, block);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        Rig rig;
        rig.config.read();
        // Block 1 would be written first, so comparing it together with the broken block shows
        // that the burn changed nothing.
        const QByteArray before = rig.memory().block(1) + rig.memory().block(block);
        QByteArray text = rig.panes.LogText.text();
        // An empty from means the first value of the block is replaced by to, which puts 300 into
        // block 5. Otherwise the marker text itself is replaced.
        if (from.isEmpty()) {
            const qsizetype s = text.indexOf("START~" + QByteArray::number(block));
            text.replace(text.indexOf("\r\n", s) + 2, 3, to);
        } else {
            text.replace(from, to);
        }
        rig.panes.LogText.set(text);
        rig.port.clearWritten();
        rig.config.burn();
        QVERIFY2(rig.port.written().isEmpty(), "not even the erase pair goes out");
        QCOMPARE(rig.memory().block(1) + rig.memory().block(block), before);
        QCOMPARE(rig.prompts.beeps, 1);
        QVERIFY(rig.panes.Text1.text().startsWith("Section " + QByteArray::number(block) + " cannot be read: "));
        QVERIFY(rig.panes.message().contains("START~" + QByteArray::number(block)));
        QCOMPARE(rig.panes.messageColour(), Colour::Red);
        QCOMPARE(rig.panes.bar(), 0);
        // Send stays enabled, so the image can be corrected and sent again.
        QVERIFY(rig.panes.enabled(Button::SENDecu_FILE));
    }

    // A data byte that comes back wrong stops the burn: no more data, and it ends FAIL.
    void burnWrongDataEcho()
    {
        Rig rig;
        rig.config.read();
        rig.memory().faults.wrongDataBlock = 2;
        rig.memory().faults.wrongDataByte = 10;
        rig.port.clearWritten();
        rig.config.burn();
        // All 256 bytes of block 1 went out, plus bytes 0..10 of block 2 including the wrong one,
        // and nothing after that.
        QCOMPARE(rig.dataBytesSent(), 256 + 11);
        const QByteArray& log = rig.panes.Text1.text();
        QVERIFY(log.contains("IOmemBuf(A) <> Byte_EEprom = FAIL !!!\r\n"));
        QVERIFY(log.contains("FAIL: block 2: data byte 10 came back wrong; the rest of the block was not sent\r\n"));
        QVERIFY(log.endsWith("Programming FAIL !!!!"));
        QCOMPARE(rig.panes.message(), QByteArray("Programming FAIL !!!!"));
        QCOMPARE(rig.panes.messageColour(), Colour::Red);
        QCOMPARE(rig.panes.bar(), 0);
        // Unlike the faults in burnFailsWithoutTimeout, a wrong data echo sets LinkFail.
        QVERIFY(rig.app.prog.LinkFail);
    }

    // Faults that do not stop the burn still keep it from ending "O.K.".
    void burnFailsWithoutTimeout_data()
    {
        QTest::addColumn<int>("commandEcho");
        QTest::addColumn<int>("badReadBack");
        QTest::addColumn<int>("changedReadBack");
        QTest::addColumn<QByteArray>("reason");
        // In these rows 0 and -1 leave a fault off. This row's reason expects command 243 to come
        // back as 169.
        QTest::newRow("command echoed wrong") << 0xF3 << 0 << 0 << QByteArray("FAIL: command 243 came back as 169\r\n");
        QTest::newRow("read-back with a bad checksum")
            << -1 << 6 << 0 << QByteArray("FAIL: block 6 read back with a bad checksum\r\n");
        QTest::newRow("read-back differs")
            << -1 << 0 << 4 << QByteArray("FAIL: block 4 differs from the image at byte 5\r\n");
    }
    void burnFailsWithoutTimeout()
    {
        QFETCH(int, commandEcho);
        QFETCH(int, badReadBack);
        QFETCH(int, changedReadBack);
        QFETCH(QByteArray, reason);
        Rig rig;
        rig.config.read();
        // The faults are set after the read, so only the burn and its read-back run into them.
        rig.memory().faults.wrongCommandEcho = commandEcho;
        rig.memory().faults.badChecksumBlock = badReadBack;
        if (changedReadBack)
            rig.tamper = [&](const QByteArray& sent, QByteArray out) {
                // tamper treats an answer as block n's read-back when the first byte sent is 0xE0
                // + n and the answer is 258 bytes long. It raises bytes 5 and 256 by one each.
                if (quint8(sent[0]) == 0xE0 + changedReadBack && out.size() == 258) {
                    out[5] = char(out[5] + 1); // a byte that did not take, with a matching checksum
                    out[256] = char(out[256] + 1);
                }
                return out;
            };
        rig.config.burn();
        // All 2048 data bytes still go out and LinkFail stays clear: these faults only decide how
        // the burn ends.
        QCOMPARE(rig.dataBytesSent(), 2048);
        QVERIFY(!rig.app.prog.LinkFail);
        const QByteArray& log = rig.panes.Text1.text();
        QVERIFY2(log.contains(reason), log.right(400).constData());
        QVERIFY(log.endsWith("Programming FAIL !!!!"));
        QCOMPARE(rig.panes.message(), QByteArray("Programming FAIL !!!!"));
        QCOMPARE(rig.panes.bar(), 0);
        if (commandEcho > 0)
            QVERIFY(log.contains("CMD FAIL!!!! to ECU=243 FAIL!!! Byte_EEprom from ECU= 169 nTimer= 1\r\n"));
        if (changedReadBack)
            QVERIFY(log.contains("Block Verify ERROR !!!!!! START~4 Byte # = 5\r\n"));
    }

    // After a time-out the command bytes still go out, unlogged, but no data bytes.
    void burnTimeout()
    {
        Rig rig;
        rig.config.read();
        // exchanges() counts the answers given so far, which sets the silent point relative to the
        // end of the read.
        const qint64 before = rig.memory().exchanges();
        // 2 erase echoes, block 1: command, 256 data, 2; block 2: command, then silence at data 4.
        rig.memory().faults.silentFrom = before + 2 + 259 + 1 + 5;
        rig.port.clearWritten();
        rig.config.burn();
        // Block 1's 256 bytes went out, plus data bytes 0..4 of block 2; byte 4 was sent but got
        // no echo.
        QCOMPARE(rig.dataBytesSent(), 256 + 5);
        const QByteArray& log = rig.panes.Text1.text();
        QVERIFY(log.contains("WRITE_to_eepromECU = Timed out FAIL!!! InBuf = 0 A=4\r\n"));
        QVERIFY(log.contains("FAIL: block 2: no echo for data byte 4\r\n"));
        QCOMPARE(log.count("EEprom_CMD to ECU="), 6);
        // The last 20 bytes written are all 0xC1 or above, so no data byte follows the time-out.
        QCOMPARE(rig.port.written().right(20), QByteArray("\xC1\xC2\xF3\xC1\xC2\xF4\xC1\xC2\xF5\xC1\xC2\xF6\xC1\xC2\xF7\xC1\xC2\xF8\xC1\xC2"));
        QVERIFY(log.endsWith("Programming FAIL !!!!"));
        QCOMPARE(rig.panes.message(), QByteArray("Programming FAIL !!!!"));
        QCOMPARE(rig.panes.bar(), 0);
    }

    void burnEmptyImage()
    {
        Rig rig;
        rig.config.burn();
        // Without a read there is no image, so nothing is written and the message keeps its
        // initial text.
        QVERIFY(rig.port.written().isEmpty());
        QVERIFY(rig.panes.enabled(Button::SENDecu_FILE));
        QCOMPARE(rig.panes.message(), QByteArray("Quarvelin Dash Status"));
    }

    // Nothing else starts while a read waits on the dash.
    void commandsRefusedWhileBusy()
    {
        Rig rig;
        QList<bool> started;
        // The zero-delay timer fires from the event loop the read runs while it waits on the dash,
        // so these calls arrive mid-read.
        QTimer::singleShot(0, [&] {
            QVERIFY(rig.panes.busy());
            started << rig.config.burn() << rig.config.read() << rig.config.openFile() << rig.config.saveFile()
                    << rig.config.addNote();
        });
        QVERIFY(rig.config.read());
        // Each refused command returns false and beeps once. The read still writes the same nine
        // bytes as in readGood, so none of the refused commands wrote anything.
        QCOMPARE(started, (QList<bool>{false, false, false, false, false}));
        QCOMPARE(rig.prompts.beeps, 5);
        QCOMPARE(rig.panes.message(), QByteArray("<- Read Dash Config O.K. ->"));
        QCOMPARE(rig.port.written(), QByteArray("\xFE\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8"));
        QVERIFY(!rig.panes.busy());
    }

    // A failing parse beeps and leaves IOmemBuf updated up to the failing value.
    void sectionIntoIOmemBuf()
    {
        Rig rig;
        rig.config.read();
        // 0xAA marks bytes that the parse did not write.
        rig.app.prog.IOmemBuf.fill(0xAA);
        rig.panes.Text1.clear();
        QVERIFY(rig.config.TextBlock_to_IOmemBuf(2));
        // A good parse copies block 2's values into IOmemBuf and adds only a CR LF to Text1.
        QCOMPARE(int(rig.app.prog.IOmemBuf[9]), int(rig.memory().at(2, 9)));
        QCOMPARE(rig.panes.Text1.text(), QByteArray("\r\n"));
        rig.app.prog.IOmemBuf.fill(0xAA);
        // 999 in value 9 fails the parse: values 0..8 are copied, value 9 keeps its 0xAA, and one
        // beep sounds.
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 2, 9, 999));
        QVERIFY(!rig.config.TextBlock_to_IOmemBuf(2));
        QCOMPARE(int(rig.app.prog.IOmemBuf[8]), int(rig.memory().at(2, 8)));
        QCOMPARE(int(rig.app.prog.IOmemBuf[9]), 0xAA);
        QCOMPARE(rig.prompts.beeps, 1);
        QCOMPARE(rig.panes.Text1.text(), QByteArray("\r\n"));
    }

    void notesStackNewestFirst()
    {
        Rig rig;
        // Without an image, addNote asks for nothing.
        rig.config.addNote();
        QVERIFY2(rig.prompts.inputPrompts.isEmpty(), "no note without an image");
        rig.config.read();
        const QByteArray image = rig.panes.LogText.text();
        const QByteArray summary = rig.panes.Text_ID.text();
        // Three prompts are answered, the second one empty. An empty answer adds no note, so two
        // notes result, newest on top, in both the image and the summary.
        rig.prompts.inputs = {QStringLiteral("first"), QString(), QStringLiteral("second")};
        rig.config.addNote();
        rig.config.addNote();
        rig.config.addNote();
        QCOMPARE(rig.prompts.inputPrompts.value(0), QStringLiteral("Insert Notes in Program Config"));
        const QByteArray notes = "NOTES: second\r\n\r\nNOTES: first\r\n\r\n";
        QCOMPARE(rig.panes.LogText.text(), notes + image);
        QCOMPARE(rig.panes.Text_ID.text(), notes + summary);
    }

    void saveAndOpen()
    {
        Rig rig;
        QTemporaryDir dir;
        const QString path = dir.filePath("race.KXC");
        rig.config.read();
        const QByteArray image = rig.panes.LogText.text();
        rig.prompts.saveNames = {path};
        rig.config.saveFile();
        // After saving the caption reads Config; after opening it reads Configs.
        QCOMPARE(rig.panes.caption(), QStringLiteral("Quarvelin Config  - ") + path);
        rig.config.clear();
        rig.prompts.openNames = {path};
        rig.config.openFile();
        // Opening gives back the saved image plus one CR LF, as ConfigImage's save and read do.
        QCOMPARE(rig.panes.LogText.text(), image + "\r\n");
        QCOMPARE(rig.panes.caption(), QStringLiteral("Quarvelin Configs  - ") + path);
        QCOMPARE(rig.panes.message(), QByteArray("<- Load Config File O.K. ->"));
        QCOMPARE(rig.panes.Text_ID.text(), image.left(image.indexOf("START~1")));
        // After an open, Text1 shows the summary.
        QCOMPARE(rig.panes.Text1.text(), rig.panes.Text_ID.text());
        QVERIFY(rig.panes.enabled(Button::save) && rig.panes.enabled(Button::SENDecu_FILE));
        QVERIFY(rig.prompts.boxes.isEmpty());
    }

    void openWithoutSections()
    {
        Rig rig;
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.KXC");
        QVERIFY(ConfigImage::writeFile(path, "just some text").ok);
        rig.prompts.openNames = {path};
        rig.config.openFile();
        // A file without sections still loads and enables save and send, but it beeps and raises a
        // question box.
        QCOMPARE(rig.panes.LogText.text(), QByteArray("just some text\r\n"));
        QVERIFY(rig.panes.enabled(Button::save) && rig.panes.enabled(Button::SENDecu_FILE));
        QCOMPARE(rig.prompts.beeps, 1);
        QCOMPARE(rig.prompts.boxes.size(), 1);
        QCOMPARE(rig.prompts.boxes[0].text, QStringLiteral(" CANCEL opening file. "));
        QCOMPARE(rig.prompts.boxes[0].icon, BoxIcon::Question);
    }

    void fileErrors()
    {
        Rig rig;
        QTemporaryDir dir;
        rig.prompts.openNames = {dir.filePath("missing.KXC")};
        rig.config.openFile();
        rig.panes.LogText.set("image");
        rig.prompts.saveNames = {dir.filePath("no/folder/x.KXC")};
        rig.config.saveFile();
        QCOMPARE(rig.prompts.beeps, 2);
        QCOMPARE(rig.prompts.boxes.size(), 2);
        QCOMPARE(rig.prompts.boxes[0].text, QStringLiteral(" CANCEL opening file. "));
        QCOMPARE(rig.prompts.boxes[1].text, QStringLiteral(" CANCEL Saving file. "));
        QVERIFY(!rig.prompts.boxes[1].detail.isEmpty());
        // The failed save leaves the image as it was set.
        QCOMPARE(rig.panes.LogText.text(), QByteArray("image"));
        // A cancelled dialog ends the command quietly.
        rig.config.openFile();
        rig.config.saveFile();
        // Both name lists are used up, so both dialogs came back cancelled and the box count is
        // unchanged.
        QCOMPARE(rig.prompts.boxes.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestConfigProgramming)
#include "TestConfigProgramming.moc"
