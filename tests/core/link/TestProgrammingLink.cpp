/*
 * Checks ProgrammingLink's serial exchanges against the scripted port, panes and application state
 * that ProgRig wires together: single-byte command echoes, 256-byte block writes, checksummed
 * block reads and verifies, and the dash identity read. Each test builds a fresh rig, queues
 * replies as deliveries of bytes at a given poll count, runs one link call and compares the bytes
 * written, the lines shown in Text1 or the logs, and the shared LinkFail flag. A LinkFail set by a
 * time-out persists in rig.app and makes later calls skip their exchanges, so the order of calls
 * within a test matters.
 */
#include "core/link/LinkLog.h"
#include "core/work/PanesListener.h"
#include "support/ProgRig.h"
#include <QTest>

using Outcome = EchoResult::Outcome;

class TestProgrammingLink : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs the scripted reply with the Text1 line it must produce and whether it sets
    // LinkFail.
    void commandEcho_data()
    {
        QTest::addColumn<QList<ScriptedPort::Delivery>>("reply");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("linkFail");
        // A single echo of the sent byte before the limit passes, and nTimer reports the poll it
        // came on (3); 0xC1 is logged as 193.
        QTest::newRow("echo at poll 3")
            << QList<ScriptedPort::Delivery>{{"\xC1", 3}}
            << QByteArray("EEprom_CMD to ECU=193 <-----> PASS. CMD back from ECU= 193 nTimer= 3\r\n") << false;
        // A wrong byte is a plain failure: it is logged but does not set LinkFail.
        QTest::newRow("wrong echo") << QList<ScriptedPort::Delivery>{{"\x07", 1}}
                                    << QByteArray(
                                           "CMD FAIL!!!! to ECU=193 FAIL!!! Byte_EEprom from ECU= 7 nTimer= 1\r\n")
                                    << false;
        // Only a time-out sets LinkFail; across these rows the trailing number equals the count of
        // bytes delivered (0, 2, 1).
        QTest::newRow("silence") << QList<ScriptedPort::Delivery>{}
                                 << QByteArray("eepromCMD Fail(nTimer =80000) = Timed out FAIL !!! 0\r\n") << true;
        // Exactly one byte must be waiting, so two echoed bytes count as a time-out, not a pass.
        QTest::newRow("two bytes instead of one")
            << QList<ScriptedPort::Delivery>{{"\xC1\xC1", 1}}
            << QByteArray("eepromCMD Fail(nTimer =80000) = Timed out FAIL !!! 2\r\n") << true;
        // A reply arriving on poll 80000 is already too late; the limit accepts polls up to 79999.
        QTest::newRow("echo at the last poll")
            << QList<ScriptedPort::Delivery>{{"\xC1", 80000}}
            << QByteArray("eepromCMD Fail(nTimer =80000) = Timed out FAIL !!! 1\r\n") << true;
    }
    void commandEcho()
    {
        QFETCH(QList<ScriptedPort::Delivery>, reply);
        QFETCH(QByteArray, line);
        QFETCH(bool, linkFail);
        ProgRig rig;
        ProgrammingLink link(rig.app, &rig.listener);
        // Replies are queued before the call because the link polls the port synchronously inside
        // eepromCMD.
        rig.port.replyNext(reply);
        link.eepromCMD(0xC1);
        // The command is written exactly once, whatever the echo.
        QCOMPARE(rig.port.written(), QByteArray("\xC1"));
        QCOMPARE(rig.panes.Text1.text(), line);
        QCOMPARE(rig.app.prog.LinkFail, linkFail);
    }

    void blockWrite_data()
    {
        QTest::addColumn<int>("wrongAt"); // data byte echoed wrong, -1 none
        QTest::addColumn<int>("silentAt"); // data byte never echoed, -1 none
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("sent");
        QTest::addColumn<bool>("linkFail");
        // Every echo comes on poll 2 except byte 100's on poll 7, so the reported nTimer is the
        // slowest echo, not the last one.
        QTest::newRow("all echoed, slowest at poll 7")
            << -1 << -1 << QByteArray("* FINISHED 256 LOOP *  nTimer= 7\r\n\r\n") << 256 << false;
        // A wrong echo at byte 5 stops the loop after 6 bytes (indices 0 to 5) without setting
        // LinkFail.
        QTest::newRow("byte 5 echoed wrong")
            << 5 << -1 << QByteArray("IOmemBuf(A) <> Byte_EEprom = FAIL !!!\r\n") << 6 << false;
        // A missing echo at byte 9 stops after 10 writes, reports A=9 and sets LinkFail.
        QTest::newRow("byte 9 not echoed")
            << -1 << 9 << QByteArray("WRITE_to_eepromECU = Timed out FAIL!!! InBuf = 0 A=9\r\n") << 10 << true;
    }
    void blockWrite()
    {
        QFETCH(int, wrongAt);
        QFETCH(int, silentAt);
        QFETCH(QByteArray, text);
        QFETCH(int, sent);
        QFETCH(bool, linkFail);
        ProgRig rig;
        ProgrammingLink link(rig.app, &rig.listener);
        // The block holds a known counting pattern so that each expected echo and the written
        // prefix can be derived from it.
        const QByteArray data = counting(100);
        ConfigImage::Block block;
        std::copy(data.begin(), data.end(), block.begin());
        for (int a = 0; a < 256; ++a) {
            // One scripted response per data byte; wrongAt sends the bitwise complement so the
            // echo can never match.
            if (a == silentAt)
                rig.port.silenceNext();
            else
                rig.port.replyNext(QByteArray(1, char(a == wrongAt ? ~data[a] : data[a])), a == 100 ? 7 : 2);
        }
        const WriteResult r = link.WRITE_to_eepromECU(block);
        QCOMPARE(rig.panes.Text1.text(), text);
        QCOMPARE(rig.port.written(), data.left(sent));
        // Counting writes proves the link sends one byte at a time and waits for its echo rather
        // than sending the block at once.
        QCOMPARE(rig.port.writes().size(), sent); // one byte per write, each after the last echo
        QCOMPARE(rig.app.prog.LinkFail, linkFail);
        // allEchoed is true only when no byte was wrong or silent.
        QCOMPARE(r.allEchoed(), wrongAt < 0 && silentAt < 0);
    }

    // The section a block read appends, and the debug lines of a good block.
    void blockReadGood()
    {
        ProgRig rig;
        ProgrammingLink link(rig.app, &rig.listener);
        // Save starts disabled so the test can show that a good main read enables it.
        rig.panes.setEnabled(ProgPanes::Button::save, false);
        rig.port.replyNext(blockReply(counting(), 0xE9));
        const BlockResult r = link.READeeprom_ECU_msComm(0xE1, "START~1", "END~1");
        QVERIFY(r.good());
        // The section is a blank line, a header, the start marker, 16 lines of 16 tab-separated
        // three-digit values, then the end marker and the checksum line.
        QByteArray expected = "\r\nProgram Details\r\nSTART~1\r\n";
        for (int line = 0; line < 16; ++line) {
            for (int k = 0; k < 16; ++k)
                expected += QByteArray::number(line * 16 + k).rightJustified(3, '0') + '\t';
            expected += "\r\n";
        }
        // The data bytes 0 to 255 sum to 32640; 32640 & 0xFF is 128, which is both the file and
        // ECU checksum here.
        expected += "END~1\r\nCheckSum File=128\tCheckSum ECU=128\t<CheckSum GOOD>\r\n";
        QCOMPARE(rig.panes.LogText.text(), expected);
        // Text1 reports the sent command 0xE1 as 225 and the ECU's 0xE9 as 233; the two need not
        // match for a good read.
        QCOMPARE(rig.panes.Text1.text(),
                 QByteArray("CHECKSUM GOOD & PCcmd= 225 ECUcmd=233\r\n\r\n PCcmd= 225 ECUcmd=233\r\n"));
        // The result keeps the full unmasked sum, not the 8-bit checksum.
        QCOMPARE(r.sum, 32640);
        QVERIFY(rig.panes.enabled(ProgPanes::Button::save));
        QVERIFY(rig.panes.enabled(ProgPanes::Button::SENDecu_FILE));
        QVERIFY(rig.panes.imageColours());
        QCOMPARE(rig.port.written(), QByteArray("\xE1"));
    }

    void blockReadBadChecksum()
    {
        ProgRig rig;
        ProgrammingLink link(rig.app, &rig.listener);
        // A nonzero progress bar shows that a failed verify resets it to 0.
        rig.panes.setBar(12);
        // The third argument shifts the ECU checksum, giving 133 against the file's 128.
        rig.port.replyNext(blockReply(counting(), 0xE2, 5));
        const BlockResult r = link.VERifYeeprom_ECU_msComm(0xE2, "START~2", "END~2");
        QCOMPARE(r.outcome, BlockResult::Outcome::BadChecksum);
        QVERIFY(
            rig.panes.LogText_Verify.text().endsWith("CheckSum File=128\tCheckSum ECU=133\t<CheckSum BAD !!!!!>\r\n"));
        // A verify writes only to LogText_Verify; the main image text is untouched.
        QVERIFY(rig.panes.LogText.isEmpty());
        QCOMPARE(
            rig.panes.Text1.text(),
            QByteArray(
                " Error CHECKSUM BAD !!!! PC chk=  128 ECU chk MAXbuf(256)= 133\r\n\r\n PCcmd= 226 ECUcmd=226\r\n"));
        QVERIFY(!rig.panes.enabled(ProgPanes::Button::save));
        QVERIFY(!rig.panes.enabled(ProgPanes::Button::SENDecu_FILE));
        QVERIFY2(!rig.panes.imageColours(), "the verify read changes no colour");
        QCOMPARE(rig.panes.bar(), 0);
        // A bad checksum is a data failure, not a link failure, so later exchanges still run.
        QVERIFY(!rig.app.prog.LinkFail);
    }

    // Receive discipline: exactly n bytes at one poll before the limit, stale bytes dropped.
    void blockReadDiscipline_data()
    {
        QTest::addColumn<QList<ScriptedPort::Delivery>>("reply");
        QTest::addColumn<QByteArray>("stale");
        QTest::addColumn<bool>("good");
        const QByteArray block = blockReply(counting(), 0xE3);
        // The reply is 258 bytes; the last one arriving on poll 79999 is in time.
        QTest::newRow("258th byte at poll 79999")
            << QList<ScriptedPort::Delivery>{{block.left(257), 1}, {block.right(1), 79999}} << QByteArray() << true;
        QTest::newRow("258th byte at poll 80000")
            << QList<ScriptedPort::Delivery>{{block.left(257), 1}, {block.right(1), 80000}} << QByteArray() << false;
        // One extra byte makes the count wrong, which is treated as a time-out.
        QTest::newRow("259 bytes between two polls")
            << QList<ScriptedPort::Delivery>{{block + 'x', 2}} << QByteArray() << false;
        // Bytes already waiting before the request are discarded, so the good read's log still
        // begins at 000.
        QTest::newRow("bytes waiting before the request")
            << QList<ScriptedPort::Delivery>{{block, 1}} << QByteArray("late reply") << true;
    }
    void blockReadDiscipline()
    {
        QFETCH(QList<ScriptedPort::Delivery>, reply);
        QFETCH(QByteArray, stale);
        QFETCH(bool, good);
        ProgRig rig;
        ProgrammingLink link(rig.app, &rig.listener);
        rig.panes.LogText.set("earlier text");
        // Queued before the reply to stand in for leftovers from an earlier exchange.
        rig.port.arrive(stale);
        rig.port.replyNext(reply);
        const BlockResult r = link.READeeprom_ECU_msComm(0xE3, "START~3", "END~3");
        QCOMPARE(r.good(), good);
        QCOMPARE(rig.app.prog.LinkFail, !good);
        if (good) {
            // A good read appends its section after existing LogText; it does not replace it.
            QVERIFY(rig.panes.LogText.text().startsWith("earlier text\r\nProgram Details\r\nSTART~3\r\n000\t001\t"));
        } else {
            QCOMPARE(rig.panes.Text1.text(), QByteArray("READeeprom_ECU_msComm = Timed out FAIL !!! 80000\r\n"));
            QVERIFY2(rig.panes.LogText.isEmpty(), "a time-out of the main read empties the image");
        }
    }

    void verifyTimeoutKeepsVerifyText()
    {
        ProgRig rig;
        ProgrammingLink link(rig.app, &rig.listener);
        rig.panes.LogText.set("image");
        rig.panes.LogText_Verify.set("verify so far");
        // No reply at all, so the verify runs to the poll limit.
        rig.port.silenceNext();
        QCOMPARE(link.VERifYeeprom_ECU_msComm(0xE4, "START~4", "END~4").outcome, BlockResult::Outcome::TimedOut);
        QCOMPARE(rig.panes.Text1.text(), QByteArray("VERifYeeprom_ECU_msComm = Timed out FAIL !!! 80000\r\n"));
        // A verify time-out leaves both logs as they were, unlike a main-read time-out, which
        // empties LogText.
        QCOMPARE(rig.panes.LogText_Verify.text(), QByteArray("verify so far"));
        QCOMPARE(rig.panes.LogText.text(), QByteArray("image"));
        QVERIFY(rig.app.prog.LinkFail);
    }

    void blockReadPortClosed()
    {
        ProgRig rig;
        ProgrammingLink link(rig.app, &rig.listener);
        rig.panes.LogText.set("image");
        rig.panes.Text1.set("old lines\r\n");
        // With the port closed the read is refused before anything is sent, Text1 is overwritten
        // rather than appended, and the image is cleared.
        rig.port.setPortOpen(false);
        QCOMPARE(link.READeeprom_ECU_msComm(0xE1, "START~1", "END~1").outcome, BlockResult::Outcome::PortClosed);
        QCOMPARE(rig.panes.Text1.text(), QByteArray("form1.MSComm1.PortOpen = False"));
        QVERIFY(rig.panes.LogText.isEmpty());
    }

    // After a time-out: commands still go out unlogged, no data bytes, no block reads.
    void linkFailSkips()
    {
        ProgRig rig;
        ProgrammingLink link(rig.app, &rig.listener);
        // The responder echoes every write, so any skipped exchange shows up only as bytes missing
        // from written().
        rig.port.setResponder([](const QByteArray& b) { return b; });
        rig.app.prog.LinkFail = true;
        // With LinkFail already set, the command byte is still written but reported as Skipped and
        // not logged.
        QCOMPARE(link.eepromCMD(0xF2).outcome, Outcome::Skipped);
        QCOMPARE(link.WRITE_to_eepromECU({}).outcome, WriteResult::Outcome::Skipped);
        QCOMPARE(link.READeeprom_ECU_msComm(0xE2, "START~2", "END~2").outcome, BlockResult::Outcome::Skipped);
        QCOMPARE(link.VERifYeeprom_ECU_msComm(0xE2, "START~2", "END~2").outcome, BlockResult::Outcome::Skipped);
        // Only the 0xF2 command reached the port; the write and both reads sent nothing.
        QCOMPARE(rig.port.written(), QByteArray("\xF2"));
        QVERIFY(rig.panes.Text1.isEmpty());
        QVERIFY(rig.app.prog.LinkFail);
    }

    // The exchanges are values: with nobody listening they still return what came back.
    void noListener()
    {
        ProgRig rig;
        // Built without a listener: results are still returned while no pane is written.
        ProgrammingLink link(rig.app);
        // The data starts from 3 and the ECU checksum is shifted by 1, so the read reports
        // BadChecksum.
        rig.port.replyNext(blockReply(counting(3), 0xE5, 1));
        const BlockResult r = link.READeeprom_ECU_msComm(0xE5, "START~5", "END~5");
        QCOMPARE(r.outcome, BlockResult::Outcome::BadChecksum);
        QCOMPARE(r.reply.left(256), counting(3));
        // The ECU checksum is the PC checksum plus one, wrapped to 8 bits.
        QCOMPARE(r.dashSum(), (r.pcSum() + 1) & 0xFF);
        QCOMPARE(r.ecuCmd(), 0xE5);
        QVERIFY(rig.panes.Text1.isEmpty());
        QVERIFY(rig.panes.LogText.isEmpty());
    }

    // A second listener (dashctl's verbose lines) hears the same lines the window's Text1 shows.
    void linesForAnotherListener_data()
    {
        QTest::addColumn<bool>("updater");
        QTest::newRow("programmer") << false;
        QTest::newRow("updater") << true;
    }
    void linesForAnotherListener()
    {
        QFETCH(bool, updater);
        ProgRig rig;
        UpdaterPanes upanes;
        UpdaterPanesListener uListener(upanes);
        // The window listener is either the programmer's or the updater's; the LinkLog style below
        // is chosen to match it.
        LinkListener* shown = updater ? static_cast<LinkListener*>(&uListener) : &rig.listener;
        const ByteTextModel& text1 = updater ? upanes.Text1 : rig.panes.Text1;
        ByteText printed;
        LinkLog verbose(updater ? LinkLog::Style::Updater : LinkLog::Style::Programmer,
                        [&](const ByteText& line) { printed += line; });
        ProgrammingLink link(rig.app, shown);
        // The extra listener receives the same events as the window's; its output is collected in
        // printed.
        link.addListener(&verbose);
        // The sequence covers a good echo, a wrong echo, a good read, a bad-checksum verify and
        // finally a silent command that sets LinkFail.
        rig.port.replyNext(QByteArray("\xC1"));
        link.eepromCMD(0xC1);
        rig.port.replyNext(QByteArray("\x07"));
        link.eepromCMD(0xC3);
        rig.port.replyNext(blockReply(counting(), 0xE1));
        link.READeeprom_ECU_msComm(0xE1, "START~1", "END~1");
        rig.port.replyNext(blockReply(counting(), 0xE2, 9));
        link.VERifYeeprom_ECU_msComm(0xE2, "START~2", "END~2");
        rig.port.silenceNext();
        link.eepromCMD(0xC2);
        QVERIFY(text1.text().contains("CHECKSUM GOOD & PCcmd= 225"));
        // Byte-for-byte equality shows LinkLog formats every event exactly as the chosen panes
        // listener does.
        QCOMPARE(printed, text1.text());
        QCOMPARE(rig.app.prog.LinkFail, true);
    }

    void identity()
    {
        ProgRig rig;
        ProgrammingLink link(rig.app, &rig.listener);
        int led1 = 0, led2 = 0, stopped = 0;
        // The callbacks count calls so the test can tell which side effects each identity read
        // triggers.
        link.toggleLed1 = [&] { ++led1; };
        link.toggleLed2 = [&] { ++led2; };
        link.stopPollTimer = [&] { ++stopped; };
        // The reply carries the four identity fields back to back plus CRLF, arriving on poll 4.
        rig.port.replyNext(QByteArray("Race Dash Mk II SETUP-A01PROG 3.7DASH-0000-ABCD-1") + "\r\n", 4);
        QVERIFY(link.READ_DashID());
        QCOMPARE(rig.port.written(), QByteArray("\xFE"));
        // The fields are cut by position, so the description keeps its trailing space.
        QCOMPARE(rig.app.prog.DashDescription, QByteArray("Race Dash Mk II "));
        QCOMPARE(rig.app.prog.SetupType, QByteArray("SETUP-A01"));
        QCOMPARE(rig.app.prog.ProgramType, QByteArray("PROG 3.7"));
        QCOMPARE(rig.app.prog.DashID, QByteArray("DASH-0000-ABCD-1"));
        QCOMPARE(led1, 1);
        QCOMPARE(led2, 1);

        // A failed read keeps the previous identity and stops the main window's poll.
        rig.port.replyNext(QByteArray(50, 'x'));
        // Fifty bytes of filler fail the read: the stored identity is kept and the poll timer is
        // stopped once.
        QVERIFY(!link.READ_DashID());
        QCOMPARE(rig.app.prog.DashID, QByteArray("DASH-0000-ABCD-1"));
        QCOMPARE(stopped, 1);
        // The second LED toggles only on a successful read; the failure writes nothing to Text1
        // and leaves LinkFail clear.
        QCOMPARE(led2, 1);
        QVERIFY(rig.panes.Text1.isEmpty());
        QVERIFY(!rig.app.prog.LinkFail);
    }
};

// Runs every private slot under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestProgrammingLink)
#include "TestProgrammingLink.moc"
