/*
 * Runs the configuration workflows of ConfigProgramming (read, burn, restore, open, save and
 * notes) against SimDash, through a port that hands every written chunk to the simulated dash and
 * returns its answer. Rig wires the two together, fixes the clock so backup names are known, and
 * points backups and burns.log at a temporary folder. It also fills the dash's eight 256-byte
 * blocks with a known pattern. Tests edit the image text in LogText and inject faults through
 * memory().faults or the tamper hook. They then check pane text, status message and colour,
 * progress bars, bytes written, the dash's memory, backup files and history lines.
 */
#include "core/base/AppSettings.h"
#include "core/work/BackupCatalogue.h"
#include "core/work/ConfigProgramming.h"
#include "sim/ConfigMemory.h"
#include "sim/SimDash.h"
#include "support/ProgRig.h"
#include "support/RecordingPrompts.h"
#include "support/RecordingReviewer.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    RecordingReviewer reviewer;
    QTemporaryDir backups;
    // Members are built after the ProgRig base and in declaration order, so app, panes and prompts
    // all exist when config is built from them.
    ConfigProgramming config{app, panes, prompts};
    std::function<QByteArray(const QByteArray&, QByteArray)> tamper; // changes the dash's answer

    Rig()
    {
        // Every chunk the port writes goes to the dash. When tamper is set, it gets the chunk and
        // the dash's answer, and what it returns is what the port hands back.
        port.setResponder([this](const QByteArray& b) {
            const QByteArray out = dash.feed(b);
            return tamper ? tamper(b, out) : out;
        });
        // A fixed clock makes the backup names and the Date Created line predictable, as in
        // 2026-03-07_14-05-09.
        config.now = [] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); };
        config.burnOptions().reviewer = &reviewer;
        config.burnOptions().backups = backups.path();
        // reviewSwitchedOff resets this so that the app settings decide instead.
        config.burnOptions().review = true;
        // Worked: block 3, index 17 holds (3*37 + 17*11) % 190 = 298 % 190 = 108. The % 190 keeps
        // every byte at 189 or below, under the 0xC1 that dataBytesSent relies on.
        for (int b = 1; b <= 8; ++b)
            for (int i = 0; i < 256; ++i)
                memory().set(b, i, quint8((b * 37 + i * 11) % 190));
    }
    ConfigMemory& memory() { return *dash.handler<ConfigMemory>(); }
    // The eight blocks in order, the same form backupImage returns, so the two compare directly.
    QByteArray memoryImage()
    {
        QByteArray all;
        for (int n = 1; n <= 8; ++n)
            all += memory().block(n);
        return all;
    }
    // The eight blocks a backup file holds.
    static QByteArray backupImage(const QString& path)
    {
        const ConfigImage::ImageParse p = ConfigImage::parseImage(ConfigImage::readFile(path).text);
        QByteArray all;
        for (const auto& b : p.blocks)
            all += QByteArray(reinterpret_cast<const char*>(b.data()), 256);
        // A file that fails to parse yields an empty array, which then fails any comparison with a
        // real image.
        return p.ok ? all : QByteArray();
    }
    // The lines of burns.log without their time.
    QList<QByteArray> history() const
    {
        // A missing log gives an empty list, which tests use to show that nothing was recorded.
        QFile f(QDir(backups.path()).filePath("burns.log"));
        QList<QByteArray> lines;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n'))
                if (!l.isEmpty())
                    lines.append(l.mid(l.indexOf('\t') + 1).chopped(1));
        return lines;
    }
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

// Puts value, zero-padded to three digits, in place of the index-th value of the section: it finds
// START~block, moves to the following line, steps over index tabs and then over any line ends,
// since the values run across several lines. It expects three-digit values separated by tabs.
QByteArray replaceValue(QByteArray text, int block, int index, int value)
{
    const qsizetype start = text.indexOf("START~" + QByteArray::number(block));
    qsizetype at = text.indexOf("\r\n", start) + 2;
    for (int i = 0; i < index; ++i)
        at = text.indexOf('\t', at) + 1;
    while (text[at] == '\r' || text[at] == '\n')
        ++at;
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
        // One checksum verdict per block, eight in all.
        QCOMPARE(text.count("<CheckSum GOOD>"), 8);
        QVERIFY(text.endsWith("<CheckSum GOOD>\r\n"));
        QCOMPARE(rig.panes.message(), QByteArray("<- Read Dash Config O.K. ->"));
        QCOMPARE(rig.panes.messageColour(), Colour::Blue);
        // Progress rises by 4 with each block read, reaching 32 after the eighth.
        QCOMPARE(rig.bars.mid(rig.bars.size() - 8), (QList<int>{4, 8, 12, 16, 20, 24, 28, 32}));
        QVERIFY(rig.panes.enabled(Button::save) && rig.panes.enabled(Button::SENDecu_FILE));
        QVERIFY(rig.panes.enabled(Button::READecu_EEPROM));
        // The summary is the header up to START~1; it fills Text_ID and closes the log in Text1.
        const QByteArray summary = text.left(text.indexOf("START~1"));
        QCOMPARE(rig.panes.Text_ID.text(), summary);
        QVERIFY(rig.panes.Text1.text().endsWith(summary));
        // Nine bytes go out, one per exchange: the identity request and then the eight block
        // requests.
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
        // Only the named block comes back marked BAD.
        rig.memory().faults.badChecksumBlock = block;
        rig.config.read();
        QCOMPARE(rig.panes.LogText.text().count("<CheckSum BAD !!!!!>"), 1);
        QCOMPARE(rig.panes.message(),
                 "<- Read Dash Config FAIL: CheckSum BAD in block " + QByteArray::number(block) + " ->");
        QCOMPARE(rig.panes.messageColour(), Colour::Red);
        QCOMPARE(rig.panes.bar(), 0);
        // With block 3 bad the read still ends on a good block 8, so the buttons are on; with
        // block 8 bad they stay off.
        QCOMPARE(rig.panes.enabled(Button::save), buttons);
        QCOMPARE(rig.panes.enabled(Button::SENDecu_FILE), buttons);
        QVERIFY(rig.panes.enabled(Button::READecu_EEPROM));
    }

    void readTimeout()
    {
        Rig rig;
        rig.memory().faults.silentFrom = 6; // identity, blocks 1-4, then nothing
        rig.config.read();
        // Nothing goes into LogText when the read stops part way.
        QVERIFY(rig.panes.LogText.isEmpty());
        QCOMPARE(rig.panes.message(), QByteArray("<- Read Dash Config FAIL: Block 5 (START~5) did not answer ->"));
        QCOMPARE(rig.panes.messageColour(), Colour::Red);
        QVERIFY(rig.panes.Text1.text().endsWith("READeeprom_ECU_msComm = Timed out FAIL !!! 80000\r\n"));
        QVERIFY(rig.panes.Text_ID.text().contains("Block 5 (START~5) did not answer"));
        // The request for block 5 went out unanswered, and nothing followed it.
        QCOMPARE(rig.port.written(), QByteArray("\xFE\xE1\xE2\xE3\xE4\xE5"));
        // LinkFail records the failed link in the shared app state.
        QVERIFY(rig.app.prog.LinkFail);
        QVERIFY(rig.panes.enabled(Button::READecu_EEPROM));
        QCOMPARE(rig.panes.bar(), 0);
        // Nothing whole was read: Save stays off, and no empty image goes over a file.
        QVERIFY(!rig.panes.enabled(Button::save));
        QVERIFY(!rig.panes.enabled(Button::SENDecu_FILE));
        QTemporaryDir dir;
        // A save name is queued, so the missing file must come from the refusal to save, not from
        // a cancelled dialog.
        rig.prompts.saveNames = {dir.filePath("keep.KXC")};
        rig.config.saveFile();
        QVERIFY(!QFile::exists(dir.filePath("keep.KXC")));
    }

    void readIdentityTimeoutKeepsOldIdentity()
    {
        Rig rig;
        rig.app.prog.DashID = "OLD-ID";
        // silenceNext leaves only the next exchange, the identity request, unanswered; the blocks
        // still answer.
        rig.port.silenceNext();
        rig.config.read();
        // The header then uses the Dash ID held from before, written without a trailing blank.
        QVERIFY(rig.panes.LogText.text().contains("\r\n   Dash ID= OLD-ID\r\n"));
        QCOMPARE(rig.panes.message(), QByteArray("<- Read Dash Config O.K. ->"));
    }

    void noConnection()
    {
        Rig rig;
        // A closed port. The single queued open name would be used up by a file dialog, so its
        // count after the loop shows that none was shown.
        rig.port.setPortOpen(false);
        rig.prompts.openNames = {QStringLiteral("/never/asked.KXC")};
        using Command = bool (ConfigProgramming::*)();
        // The three commands that talk to the dash are called through member pointers so that each
        // faces the same checks.
        for (Command command : std::initializer_list<Command>{&ConfigProgramming::read, &ConfigProgramming::burn,
                                                              &ConfigProgramming::restoreBackup}) {
            // Text1 is set first so the check shows that the command replaced it.
            rig.panes.Text1.set("x");
            (rig.config.*command)();
            QCOMPARE(rig.panes.Text1.text(), QByteArray("<- No Connection to Dash ->"));
            QCOMPARE(rig.panes.message(), QByteArray("<- No Connection to Dash ->"));
            QCOMPARE(rig.panes.messageColour(), Colour::Red);
            QCOMPARE(rig.panes.bar(), 0);
        }
        QVERIFY(!rig.panes.enabled(Button::SENDecu_FILE));
        QCOMPARE(rig.prompts.openNames.size(), 1); // no backup was asked for
    }

    // A clean burn: the dash's image is kept as a backup first, the review lists exactly the
    // byte that changes, the value reaches the dash and the history says so.
    void burnGood()
    {
        Rig rig;
        rig.config.read();
        const QByteArray before = rig.memoryImage();
        const int old = rig.memory().at(3, 17);
        // Worked: section 3, index 17 holds 108 from the Rig pattern and is set to 187.
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 3, 17, 187));
        // Clearing what the read wrote and the bars it recorded leaves only the burn's own to
        // check.
        rig.port.clearWritten();
        rig.bars.clear();
        QVERIFY(rig.config.burn());
        // Every progress value set during the burn, in order.
        QCOMPARE(rig.bars, (QList<int>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20, 26, 32}));
        QCOMPARE(int(rig.memory().at(3, 17)), 187);
        QCOMPARE(rig.panes.message(), QByteArray("<- Programming O.K. ->"));
        QCOMPARE(rig.panes.messageColour(), Colour::Blue);
        // The backup read, then the burn.
        QVERIFY(rig.port.written().startsWith("\xFE\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xC1\xC3\xF1"));
        QCOMPARE(rig.reviewer.reviews.size(), 1);
        const BurnReview& review = rig.reviewer.reviews[0];
        // Exactly one change: section 3, index 17, from 108 to 187.
        QCOMPARE(review.changes, (QList<ByteChange>{{3, 17, old, 187}}));
        QVERIFY(!review.idMismatch());
        QCOMPARE(review.warnings.size(), 1); // the checksum line of section 3 still states the old sum
        QVERIFY(
            review.warnings[0].startsWith("section 3 was changed by hand after it was read, or the file is damaged"));
        QCOMPARE(review.source, QStringLiteral("the image read from the dash"));
        // The backup holds the dash's bytes as they were before the burn.
        QCOMPARE(rig.backupImage(review.backup), before);
        // The name comes from the fixed clock and the Dash ID that was read.
        QCOMPARE(QFileInfo(review.backup).fileName(), QStringLiteral("2026-03-07_14-05-09_QD4-2026-000731.KXC"));
        const QByteArray& log = rig.panes.Text1.text();
        // Index 17 prints as 18 with hex 0x11, as in the review table.
        QVERIFY(log.contains("1 byte changes.\r\nsection   value  (hex)    old ->  new\r\n      3      18  (0x11)"));
        // The log prints command bytes in decimal: 193, 195 and 241 are 0xC1, 0xC3 and 0xF1, the
        // bytes written after the read.
        QVERIFY(log.contains("EEprom_CMD to ECU=193 <-----> PASS. CMD back from ECU= 193 nTimer= 1\r\n"
                             "EEprom_CMD to ECU=195 <-----> PASS. CMD back from ECU= 195 nTimer= 1\r\n\r\n"
                             "EEprom_CMD to ECU=241 <-----> PASS. CMD back from ECU= 241 nTimer= 1\r\n"
                             "* FINISHED 256 LOOP *  nTimer= 1\r\n\r\n"));
        QCOMPARE(log.count("* FINISHED 256 LOOP *"), 8);
        QVERIFY(log.endsWith("Verify Program Block START~8 = O.K. !!!!!!\r\nProgramming O.K."));
        // 2048 data bytes are eight blocks of 256, so every block is written, not only the changed
        // one.
        QCOMPARE(rig.dataBytesSent(), 2048);
        QVERIFY(
            rig.panes.LogText_Verify.text().startsWith("Quarvelin VE-Zodi Config Ver 1.0 \r\n\r\nDate Created -\t"));
        QVERIFY(rig.panes.enabled(Button::SENDecu_FILE));
        QVERIFY(rig.panes.enabled(Button::READecu_EEPROM));
        // Without the time, a history line holds the Dash ID, source, backup path, outcome and an
        // empty detail.
        QCOMPARE(rig.history(), QList<QByteArray>{"QD4-2026-000731\tthe image read from the dash\t" +
                                                  review.backup.toLatin1() + "\tOK\t"});
    }

    // Cancel at the review: only the backup read went out.
    void cancelSendsOnlyReads()
    {
        Rig rig;
        rig.config.read();
        const QByteArray before = rig.memoryImage();
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 5, 0, 1));
        rig.port.clearWritten();
        // The reviewer answers No to its first review.
        rig.reviewer.answers = {false};
        rig.config.burn();
        // Only the nine read bytes went out, and the dash is unchanged.
        QCOMPARE(rig.port.written(), QByteArray("\xFE\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8"));
        QCOMPARE(rig.memoryImage(), before);
        QCOMPARE(rig.panes.message(), QByteArray("<- BURN cancelled: nothing was sent ->"));
        QCOMPARE(rig.config.lastBurn().outcome, BurnJob::Outcome::Cancelled);
        // The backup taken before the question is kept, and burns.log records the cancel.
        QVERIFY(QFile::exists(rig.reviewer.reviews.value(0).backup));
        QVERIFY(rig.history().value(0).contains("\tCANCELLED\t"));
    }

    // With [Burn] Review=false nobody is asked; the backup is still taken.
    void reviewSwitchedOff()
    {
        Rig rig;
        // With the option unset, Review comes from the app settings file, so false is written
        // there and synced before the burn reads it.
        rig.config.burnOptions().review.reset();
        auto settings = openAppSettings();
        settings->setValue(QStringLiteral("Burn/Review"), false);
        settings->sync();
        rig.config.read();
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 2, 2, 2));
        rig.config.burn();
        // The Burn group is removed again so that later tests do not inherit Review=false.
        settings->remove(QStringLiteral("Burn"));
        settings->sync();
        QVERIFY(rig.reviewer.reviews.isEmpty());
        QCOMPARE(rig.panes.message(), QByteArray("<- Programming O.K. ->"));
        QCOMPARE(int(rig.memory().at(2, 2)), 2);
        // One backup is still kept, and the change list still goes into the log.
        QCOMPARE(QDir(rig.backups.path()).entryList({"*.KXC"}).size(), 1);
        QVERIFY(rig.panes.Text1.text().contains("1 byte changes."));
    }

    // Nothing differs: the review says so and the user may burn anyway. An image from another
    // dash is named in the review.
    void reviewOfSameImageFromAnotherDash()
    {
        Rig rig;
        rig.config.read();
        QByteArray text = rig.panes.LogText.text();
        // Only the header's Dash ID changes. The data equals the dash, so nothing differs, yet the
        // IDs do not match.
        text.replace("   Dash ID= QD4-2026-000731 \r\n", "   Dash ID= QD4-2026-000099 \r\n");
        rig.panes.LogText.set(text);
        rig.config.burn();
        const BurnReview& review = rig.reviewer.reviews.value(0);
        QVERIFY(review.nothingDiffers());
        QVERIFY(review.summary().startsWith("Nothing differs"));
        QVERIFY(review.warnings.isEmpty());
        QVERIFY(review.idMismatch());
        QCOMPARE(
            review.idWarning(),
            QByteArray("WARNING: the image is from Dash ID QD4-2026-000099, the connected dash is QD4-2026-000731."));
        // Neither finding stops the burn.
        QCOMPARE(rig.panes.message(), QByteArray("<- Programming O.K. ->"));
    }

    // The strict parse refuses before a byte is sent; a note naming a marker moves nothing.
    void burnRefusesUnreadableSection_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QByteArray>("error");
        // A letter O in place of a zero makes the value unreadable.
        QTest::newRow("letter in a value") << 5 << QByteArray("value") << QByteArray("O27")
                                           << QByteArray("section 5, line 98: \"O27\" is not a value from 0 to 255");
        QTest::newRow("value of 256") << 4 << QByteArray("value") << QByteArray("256")
                                      << QByteArray("section 4, line 77: \"256\" is not a value from 0 to 255");
        // Putting 001\t001 in place of one value adds a value, so section 2 holds one value too
        // many.
        QTest::newRow("257 values")
            << 2 << QByteArray("value") << QByteArray("001\t001")
            << QByteArray("section 2, line 48: value \"029\" is one too many: a section holds 256 values");
        // An empty replacement removes one value and its tab, four characters, which leaves 255
        // values.
        QTest::newRow("255 values")
            << 7 << QByteArray("value") << QByteArray("")
            << QByteArray("section 7, line 154: only 255 values between START~7 and END~7: a section holds 256");
        QTest::newRow("missing END~8") << 8 << QByteArray("END~8") << QByteArray("END-8")
                                       << QByteArray("section 8, line 158: no END~8 line after START~8");
        // Blanks after the marker mean the line is no marker.
        QTest::newRow("marker with trailing blanks")
            << 3 << QByteArray("START~3\r\n") << QByteArray("START~3  \r\n")
            << QByteArray("section 3, line 53: \"START~3  \": START~3 must stand alone on its line");
    }
    void burnRefusesUnreadableSection()
    {
        QFETCH(int, block);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QByteArray, error);
        Rig rig;
        rig.config.read();
        const QByteArray before = rig.memoryImage();
        QByteArray text = rig.panes.LogText.text();
        if (from == "value") {
            const qsizetype s = text.indexOf("START~" + QByteArray::number(block) + "\r\n");
            qsizetype at = text.indexOf("\r\n", s) + 2;
            // Forty tabs from the line after the marker reach the value to edit; a value is three
            // characters, four with its tab.
            for (int i = 0; i < 40; ++i)
                at = text.indexOf('\t', at) + 1;
            text.replace(at, to.isEmpty() ? 4 : 3, to);
        } else {
            text.replace(from, to);
        }
        rig.panes.LogText.set(text);
        rig.port.clearWritten();
        rig.config.burn();
        QVERIFY2(rig.port.written().isEmpty(), "not even the backup read goes out");
        QCOMPARE(rig.memoryImage(), before);
        // One beep, and no history line, since the burn never started.
        QCOMPARE(rig.prompts.beeps, 1);
        QCOMPARE(rig.panes.Text1.text(), "Cannot burn: " + error + "\r\nNothing was sent to the dash.\r\n");
        QCOMPARE(rig.panes.message(), "<- BURN stopped: " + error + " ->");
        QCOMPARE(rig.panes.messageColour(), Colour::Red);
        QCOMPARE(rig.panes.bar(), 0);
        QVERIFY(rig.panes.enabled(Button::SENDecu_FILE));
        QVERIFY(rig.history().isEmpty());
    }

    // A note that names a marker is no marker: block 1 goes back exactly as it was.
    void noteNamingAMarker()
    {
        Rig rig;
        rig.config.read();
        const QByteArray before = rig.memoryImage();
        // The note names START~1 and holds numbers that could be read as values.
        rig.prompts.inputs = {QStringLiteral("moved START~1 here 0 0")};
        // addNote puts the note at the top of the image, ahead of every section.
        rig.config.addNote();
        rig.config.burn();
        QCOMPARE(rig.panes.message(), QByteArray("<- Programming O.K. ->"));
        // The note adds nothing to section 1, so nothing differs from the dash.
        QVERIFY(rig.reviewer.reviews.value(0).nothingDiffers());
        QCOMPARE(rig.memoryImage(), before);
    }

    // A data byte that comes back wrong stops the burn at once: not one byte more (the dash may
    // still take bytes for the block, so the port holds everything back), FAIL in red, and the
    // status says to switch the dash off and on and that the backup restores the block.
    void burnWrongDataEcho()
    {
        Rig rig;
        rig.config.read();
        // The dash echoes data byte 10 of block 2 wrongly.
        rig.memory().faults.wrongDataBlock = 2;
        rig.memory().faults.wrongDataByte = 10;
        const QByteArray image = rig.memoryImage();
        rig.port.clearWritten();
        rig.config.burn();
        // Block 1 whole, then block 2's bytes 0 to 10, eleven in all: sending stops at the byte
        // whose echo was wrong.
        QCOMPARE(rig.dataBytesSent(), 256 + 11);
        // The last three bytes written are block 2's bytes 8, 9 and 10, so nothing went out after
        // the failing byte.
        QCOMPARE(rig.port.written().right(3), image.mid(256 + 8, 3)); // the last bytes are block 2's
        const QByteArray& log = rig.panes.Text1.text();
        QVERIFY(log.contains("IOmemBuf(A) <> Byte_EEprom = FAIL !!!\r\n"));
        QVERIFY(log.contains("FAIL: block 2: data byte 10 came back wrong; the rest of the block was not sent\r\n"));
        QVERIFY(log.contains(
            "The dash may hold a half-written block 2. Burning the backup 2026-03-07_14-05-09_QD4-2026-000731.KXC"
            " (Restore Backup) restores it.\r\n"));
        QVERIFY(log.endsWith("Programming FAIL !!!!"));
        QCOMPARE(rig.panes.message(), QByteArray("Programming FAIL !!!! Block 2 may be half written: switch the dash "
                                                 "off and on, then burn the backup to restore it"));
        QCOMPARE(rig.panes.messageColour(), Colour::Red);
        QCOMPARE(rig.panes.bar(), 0);
        QVERIFY(rig.history().value(0).endsWith(
            "\tFAIL\tblock 2: data byte 10 came back wrong; the rest of the block was not sent"));
        // The port holds block 2 back, which keeps anything more from reaching a dash that may
        // still be taking data.
        QCOMPARE(rig.port.heldBlock(), 2);
        QVERIFY(log.contains("Block 2 may still be taking data: nothing more was sent. Switch the dash off and on "
                             "before anything else.\r\n"));
    }

    // Every fault ends FAIL; one the dash did not take as sent stops the burn where it is.
    void burnVerdicts_data()
    {
        QTest::addColumn<int>("commandEcho");
        QTest::addColumn<int>("badReadBack");
        QTest::addColumn<int>("changedReadBack");
        QTest::addColumn<int>("dataBytes");
        QTest::addColumn<QByteArray>("reason");
        // -1 in commandEcho means no command fault, and 0 in a read-back column matches no block.
        QTest::newRow("command echoed wrong")
            << 0xF3 << 0 << 0 << 512 << QByteArray("FAIL: command 243 came back as 169\r\n");
        QTest::newRow("read-back with a bad checksum")
            << -1 << 6 << 0 << 2048 << QByteArray("FAIL: block 6 read back with a bad checksum\r\n");
        QTest::newRow("read-back differs")
            << -1 << 0 << 4 << 2048 << QByteArray("FAIL: block 4 differs from the image at byte 5\r\n");
    }
    void burnVerdicts()
    {
        QFETCH(int, commandEcho);
        QFETCH(int, badReadBack);
        QFETCH(int, changedReadBack);
        QFETCH(int, dataBytes);
        QFETCH(QByteArray, reason);
        Rig rig;
        rig.config.read();
        rig.memory().faults.wrongCommandEcho = commandEcho;
        bool writing = false; // the read-back comes after the blocks went out
        rig.tamper = [&](const QByteArray& sent, QByteArray out) {
            // writing turns true at the first chunk that starts with 0xC3 and stays true, so the
            // backup read before it is left alone.
            writing = writing || quint8(sent[0]) == 0xC3;
            // The first byte sent, less 0xE0, is matched against the fault block numbers, and only
            // 258-byte answers are touched.
            const int n = quint8(sent[0]) - 0xE0;
            if (writing && out.size() == 258 && (n == badReadBack || n == changedReadBack)) {
                if (n == changedReadBack)
                    out[5] = char(out[5] + 1); // a byte that did not take, with a matching checksum
                // For badReadBack this is the only byte changed, which the read-back reports as a
                // bad checksum.
                out[256] = char(out[256] + 1);
            }
            return out;
        };
        rig.config.burn();
        QCOMPARE(rig.dataBytesSent(), dataBytes);
        const QByteArray& log = rig.panes.Text1.text();
        QVERIFY2(log.contains(reason), log.right(400).constData());
        QVERIFY(log.endsWith("Programming FAIL !!!!"));
        QVERIFY(rig.panes.message().startsWith("Programming FAIL !!!!"));
        QCOMPARE(rig.panes.bar(), 0);
        // The failed command is the last byte written.
        if (commandEcho > 0) {
            QVERIFY(log.contains("CMD FAIL!!!! to ECU=243 FAIL!!! Byte_EEprom from ECU= 169 nTimer= 1\r\n"));
            QVERIFY(rig.port.written().endsWith("\xC1\xC2\xF3"));
        }
        if (changedReadBack)
            QVERIFY(log.contains("Block Verify ERROR !!!!!! START~4 Byte # = 5\r\n"));
    }

    // A time-out stops the burn: nothing more goes out.
    void burnTimeout()
    {
        Rig rig;
        rig.config.read();
        const qint64 before = rig.memory().exchanges();
        // The backup read (9), 2 erase echoes, block 1: command, 256 data, 2; block 2: command,
        // then silence at data byte 4.
        rig.memory().faults.silentFrom = before + 9 + 2 + 259 + 1 + 5;
        const QByteArray image = rig.memoryImage();
        rig.port.clearWritten();
        rig.config.burn();
        // Block 1 whole and block 2's bytes 0 to 4: byte 4 is sent, but its echo never comes.
        QCOMPARE(rig.dataBytesSent(), 256 + 5);
        // Block 2's command byte and its first five data bytes end the write.
        QCOMPARE(rig.port.written().right(6), "\xF2" + image.mid(256, 5));
        const QByteArray& log = rig.panes.Text1.text();
        QVERIFY(log.contains("WRITE_to_eepromECU = Timed out FAIL!!! InBuf = 0 A=4\r\n"));
        QVERIFY(log.contains("FAIL: block 2: no echo for data byte 4\r\n"));
        QCOMPARE(log.count("EEprom_CMD to ECU="), 6);
        QVERIFY(log.endsWith("Programming FAIL !!!!"));
        QVERIFY(rig.panes.message().startsWith("Programming FAIL !!!! Block 2 may be half written"));
        QCOMPARE(rig.panes.bar(), 0);
    }

    // A dash that does not answer the backup read gets no write.
    void noBackupNoBurn()
    {
        Rig rig;
        rig.config.read();
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 1, 20, 9));
        const QByteArray before = rig.memoryImage();
        rig.memory().faults.silentFrom = rig.memory().exchanges() + 4; // identity, blocks 1 and 2
        rig.port.clearWritten();
        rig.config.burn();
        // The identity request and the requests for blocks 1 to 3; block 3's went unanswered and
        // nothing followed.
        QCOMPARE(rig.port.written(), QByteArray("\xFE\xE1\xE2\xE3"));
        QCOMPARE(rig.memoryImage(), before);
        QVERIFY(rig.reviewer.reviews.isEmpty());
        QCOMPARE(rig.panes.message(),
                 QByteArray("<- BURN FAIL: no backup of the dash could be read, nothing was sent ->"));
        QVERIFY(rig.panes.Text1.text().contains("FAIL: no backup: block 3 did not answer\r\n"));
        // No backup file is left behind.
        QVERIFY(QDir(rig.backups.path()).entryList({"*.KXC"}).isEmpty());
    }

    // A backup that cannot be kept stops the burn after the read: nothing is written.
    void unsavedBackupNoBurn()
    {
        Rig rig;
        // A plain file named plain makes plain/backups impossible to create.
        QFile plain(QDir(rig.backups.path()).filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        rig.config.burnOptions().backups = plain.fileName() + "/backups";
        rig.config.read();
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 1, 20, 9));
        const QByteArray before = rig.memoryImage();
        rig.port.clearWritten();
        rig.config.burn();
        // The backup read ran in full, and then nothing was written.
        QCOMPARE(rig.port.written(), QByteArray("\xFE\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8"));
        QCOMPARE(rig.memoryImage(), before);
        QCOMPARE(rig.panes.message(), QByteArray("<- BURN FAIL: the backup could not be saved, nothing was sent ->"));
        QVERIFY(
            rig.panes.Text1.text().contains("FAIL: the backup could not be saved: cannot create the backups folder "));
        QCOMPARE(rig.config.lastBurn().outcome, BurnJob::Outcome::NoBackup);
    }

    // Restore Backup burns the chosen backup through the same review.
    void restoreBackup()
    {
        Rig rig;
        rig.config.read();
        const QByteArray before = rig.memoryImage();
        // Worked: section 6, index 99 is set to 123 and burned, so the dash now differs from
        // before.
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 6, 99, 123));
        rig.config.burn();
        const QString backup = rig.reviewer.reviews.value(0).backup;
        QVERIFY(rig.memoryImage() != before);
        rig.prompts.openNames = {backup};
        // A later clock gives the second backup a later name.
        rig.config.now = [] { return QDateTime(QDate(2026, 3, 7), QTime(14, 6, 0)); };
        QVERIFY(rig.config.restoreBackup());
        QCOMPARE(rig.memoryImage(), before);
        QCOMPARE(rig.reviewer.reviews.size(), 2);
        // Restoring undoes the one byte the burn changed.
        QCOMPARE(rig.reviewer.reviews[1].changes.size(), 1);
        QCOMPARE(rig.reviewer.reviews[1].source, backup);
        QCOMPARE(rig.panes.message(), QByteArray("<- Programming O.K. ->"));
        // Both burns are recorded.
        QCOMPARE(rig.history().size(), 2);
    }

    void burnEmptyImage()
    {
        Rig rig;
        // LogText is empty, so nothing is sent and the status keeps its starting message.
        rig.config.burn();
        QVERIFY(rig.port.written().isEmpty());
        QVERIFY(rig.panes.enabled(Button::SENDecu_FILE));
        QCOMPARE(rig.panes.message(), QByteArray("Quarvelin Dash Status"));
    }

    // Nothing else starts while a read waits on the dash.
    void commandsRefusedWhileBusy()
    {
        Rig rig;
        QList<bool> started;
        // The timer fires while read is waiting on the dash, which shows the event loop runs
        // during the wait; each command called there must refuse and beep once.
        QTimer::singleShot(0, [&] {
            QVERIFY(rig.panes.busy());
            started << rig.config.burn() << rig.config.read() << rig.config.openFile() << rig.config.saveFile()
                    << rig.config.addNote();
        });
        QVERIFY(rig.config.read());
        QCOMPARE(started, (QList<bool>{false, false, false, false, false}));
        QCOMPARE(rig.prompts.beeps, 5);
        QCOMPARE(rig.panes.message(), QByteArray("<- Read Dash Config O.K. ->"));
        // Only the read's own nine bytes went out.
        QCOMPARE(rig.port.written(), QByteArray("\xFE\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8"));
        QVERIFY(!rig.panes.busy());
    }

    // A failing parse beeps and leaves IOmemBuf updated up to the failing value.
    void sectionIntoIOmemBuf()
    {
        Rig rig;
        rig.config.read();
        // 0xAA marks every byte the parse did not write.
        rig.app.prog.IOmemBuf.fill(0xAA);
        rig.panes.Text1.clear();
        // Section 2 parses fully into IOmemBuf, and index 9 holds the dash's byte.
        QVERIFY(rig.config.TextBlock_to_IOmemBuf(2));
        QCOMPARE(int(rig.app.prog.IOmemBuf[9]), int(rig.memory().at(2, 9)));
        QCOMPARE(rig.panes.Text1.text(), QByteArray("\r\n"));
        rig.app.prog.IOmemBuf.fill(0xAA);
        // 999 at index 9 stops the parse there: index 8 is written, and index 9 keeps 0xAA.
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 2, 9, 999));
        QVERIFY(!rig.config.TextBlock_to_IOmemBuf(2));
        QCOMPARE(int(rig.app.prog.IOmemBuf[8]), int(rig.memory().at(2, 8)));
        QCOMPARE(int(rig.app.prog.IOmemBuf[9]), 0xAA);
        QCOMPARE(rig.prompts.beeps, 1);
        // Text1 gets only a CR LF in both cases; the failure shows as a beep, not as a log line.
        QCOMPARE(rig.panes.Text1.text(), QByteArray("\r\n"));
    }

    void notesStackNewestFirst()
    {
        Rig rig;
        // Without an image addNote asks nothing.
        rig.config.addNote();
        QVERIFY2(rig.prompts.inputPrompts.isEmpty(), "no note without an image");
        rig.config.read();
        const QByteArray image = rig.panes.LogText.text();
        const QByteArray summary = rig.panes.Text_ID.text();
        // The empty second answer adds no note.
        rig.prompts.inputs = {QStringLiteral("first"), QString(), QStringLiteral("second")};
        rig.config.addNote();
        rig.config.addNote();
        rig.config.addNote();
        QCOMPARE(rig.prompts.inputPrompts.value(0), QStringLiteral("Insert Notes in Program Config"));
        // Each note goes on top, so the second one comes first, and Text_ID gets the same lines.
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
        // After a save the caption reads Config; after an open it reads Configs.
        QCOMPARE(rig.panes.caption(), QStringLiteral("Quarvelin Config  - ") + path);
        // clear empties the image before the file is opened again.
        rig.config.clear();
        rig.prompts.openNames = {path};
        rig.config.openFile();
        // Opening adds a CR LF to the end of the text as it was saved.
        QCOMPARE(rig.panes.LogText.text(), image + "\r\n");
        QCOMPARE(rig.panes.caption(), QStringLiteral("Quarvelin Configs  - ") + path);
        QCOMPARE(rig.panes.message(), QByteArray("<- Load Config File O.K. ->"));
        // The summary is again the header up to START~1, shown in both Text_ID and Text1.
        QCOMPARE(rig.panes.Text_ID.text(), image.left(image.indexOf("START~1")));
        QCOMPARE(rig.panes.Text1.text(), rig.panes.Text_ID.text());
        QVERIFY(rig.panes.enabled(Button::save) && rig.panes.enabled(Button::SENDecu_FILE));
        QVERIFY(rig.prompts.boxes.isEmpty());
    }

    void openWithoutSections()
    {
        Rig rig;
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.KXC");
        // A file of plain text with no START~ sections.
        QVERIFY(ConfigImage::writeFile(path, "just some text").ok);
        rig.prompts.openNames = {path};
        rig.config.openFile();
        QCOMPARE(rig.panes.LogText.text(), QByteArray("just some text\r\n"));
        // The text is loaded and the buttons are enabled even so, but one beep and a question box
        // follow.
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
        // Opening a file that does not exist.
        rig.prompts.openNames = {dir.filePath("missing.KXC")};
        rig.config.openFile();
        rig.panes.LogText.set("image");
        // Saving into a folder that does not exist.
        rig.prompts.saveNames = {dir.filePath("no/folder/x.KXC")};
        rig.config.saveFile();
        QCOMPARE(rig.prompts.beeps, 2);
        QCOMPARE(rig.prompts.boxes.size(), 2);
        QCOMPARE(rig.prompts.boxes[0].text, QStringLiteral(" CANCEL opening file. "));
        QCOMPARE(rig.prompts.boxes[1].text, QStringLiteral(" CANCEL Saving file. "));
        QVERIFY(!rig.prompts.boxes[1].detail.isEmpty());
        // The failed open leaves the image untouched, and so does the failed save.
        QCOMPARE(rig.panes.LogText.text(), QByteArray("image"));
        // A cancelled dialog ends the command quietly.
        rig.config.openFile();
        // Both name lists are used up now, so both dialogs return no name and no box is shown.
        rig.config.saveFile();
        QCOMPARE(rig.prompts.boxes.size(), 2);
    }

    // Restore with nothing named takes the newest backup of the connected dash read in a known
    // state, never another dash's; another dash's backup goes in only when the user says so again.
    void restoreChoosesByDashId()
    {
        Rig rig;
        const QByteArray original = rig.memoryImage();
        // The dash reports QD4-A, so the burn's backup is named for it.
        rig.memory().setDashId("QD4-A");
        rig.config.read();
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 1, 30, 7));
        rig.config.burn();
        QVERIFY(rig.config.lastBurn().ok());
        const QString backupA = rig.reviewer.reviews.value(0).backup;

        // Another dash on the same cable: none of its backups is kept yet.
        rig.memory().setDashId("QD4-B");
        // The same simulated dash now reports QD4-B and holds 99 at section 2, index 5.
        rig.memory().set(2, 5, 99);
        const QByteArray dashB = rig.memoryImage();
        rig.config.now = [] { return QDateTime(QDate(2026, 3, 7), QTime(14, 6, 0)); };
        rig.port.clearWritten();
        rig.config.restoreBackup();
        // Only the identity request went out: no backup of QD4-B exists, so nothing else is read
        // or written.
        QCOMPARE(rig.port.written(), QByteArray("\xFE"));
        QCOMPARE(rig.memoryImage(), dashB);
        QCOMPARE(rig.panes.message(), "<- RESTORE stopped: no configuration backup of Dash ID QD4-B read in a known "
                                      "state in " +
                                          QDir(rig.backups.path()).absolutePath().toLatin1() + " ->");

        // Named, it is asked about a second time; No (the default) sends nothing more.
        rig.prompts.answers = {BoxAnswer::No};
        rig.port.clearWritten();
        // restoreNamed takes the path itself and asks again because the backup is of another dash;
        // No sends nothing after the identity request.
        rig.config.restoreNamed(backupA);
        QCOMPARE(rig.port.written(), QByteArray("\xFE"));
        QVERIFY(rig.panes.message().contains(QFileInfo(backupA).fileName().toLatin1() +
                                             " is a backup of Dash ID QD4-A, the connected dash is QD4-B"));
        // unconfirmed.otherDash records which question was declined.
        QVERIFY(rig.config.lastBurn().unconfirmed.otherDash);
        rig.prompts.answers = {BoxAnswer::Yes};
        // Yes burns QD4-A's backup, which puts back the memory as it was first seeded.
        rig.config.restoreNamed(backupA);
        QVERIFY(rig.config.lastBurn().ok());
        QCOMPARE(rig.memoryImage(), original);

        // That restore kept dash B's own backup first: now nothing named brings B back.
        rig.config.now = [] { return QDateTime(QDate(2026, 3, 7), QTime(14, 7, 0)); };
        // The restore above first kept a backup of QD4-B under the 14:06 clock, and with nothing
        // named restoreBackup now picks it.
        rig.config.restoreBackup();
        QVERIFY(rig.config.lastBurn().ok());
        QCOMPARE(rig.memoryImage(), dashB);
    }

    // A burn fails inside a block; the dash may still take bytes for it, so nothing at all goes
    // out until the user says it was switched off and on. The first restore fails too; the next
    // one with nothing named brings back every byte the dash held before the first burn.
    void failedBurnFailedRestoreThenRestore()
    {
        Rig rig;
        // The dash keeps an interrupted block open for data.
        rig.memory().faults.keepsBlockOpen = true;
        rig.config.read();
        const QByteArray original = rig.memoryImage();
        QByteArray text = rig.panes.LogText.text();
        // Every third value of section 3, from index 0 to 255, is set to 200.
        for (int i = 0; i < 256; i += 3)
            text = replaceValue(text, 3, i, 200);
        rig.panes.LogText.set(text);
        const ConfigImage::ImageParse image = ConfigImage::parseImage(text);
        // Block 3 goes silent at data byte 100.
        rig.memory().faults.silentBlock = 3;
        rig.memory().faults.silentByte = 100;
        rig.config.burn();
        QCOMPARE(rig.config.lastBurn().outcome, BurnJob::Outcome::Failed);
        const QString before = rig.reviewer.reviews.value(0).backup;
        // The failed burn names the backup it took as the one to restore with and notes block 3 as
        // open; RestoreWith keeps that backup in the shared app state.
        QCOMPARE(rig.config.lastBurn().restoreWith, before);
        QCOMPARE(rig.config.lastBurn().openBlock, 3);
        QCOMPARE(rig.app.prog.RestoreWith, before);
        QVERIFY(rig.panes.Text1.text().contains("Burning the backup " + QFileInfo(before).fileName().toLatin1()));

        // The block holds the image's bytes up to the failure and nothing else, whatever is asked.
        const QByteArray taken(reinterpret_cast<const char*>(image.blocks[2].data()), 101);
        QCOMPARE(rig.memory().openBlock(), 3);
        QCOMPARE(rig.memory().takenData(), taken);
        const qsizetype sent = rig.port.written().size();
        // Each of the three commands may ask a question; the answer is No each time, and none of
        // them may send a byte.
        rig.prompts.answers = {BoxAnswer::No, BoxAnswer::No, BoxAnswer::No};
        rig.config.restoreBackup();
        rig.config.read();
        rig.config.burn();
        // The written count is unchanged, and the open block took nothing more.
        QCOMPARE(rig.port.written().size(), sent);
        QCOMPARE(rig.memory().takenData(), taken);
        QCOMPARE(rig.panes.message(), QByteArray("<- Nothing sent: switch the dash off and on first ->"));

        // Switched off and on; the first restore fails as well, in block 5.
        rig.dash.switchOffAndOn();
        // After the switch, the first restore fails in block 5 at byte 10.
        rig.memory().faults.silentBlock = 5;
        rig.memory().faults.silentByte = 10;
        rig.prompts.answers = {BoxAnswer::Yes};
        rig.config.now = [] { return QDateTime(QDate(2026, 3, 7), QTime(14, 6, 0)); };
        rig.config.restoreBackup();
        QCOMPARE(rig.config.lastBurn().outcome, BurnJob::Outcome::Failed);
        // That restore kept its own backup of the dash first, and that backup is labelled half
        // written.
        const QString halfWritten = rig.reviewer.reviews.last().backup;
        QVERIFY(halfWritten != before);
        QCOMPARE(BackupCatalogue::load(halfWritten)->label.state, BackupLabel::State::HalfWritten);
        QCOMPARE(rig.config.lastBurn().restoreWith, before); // never the half-written dash it read first
        QVERIFY(rig.panes.Text1.text().contains("Burning the backup " + QFileInfo(before).fileName().toLatin1()));

        rig.dash.switchOffAndOn();
        // Switched off and on again, a restore with nothing named succeeds.
        rig.prompts.answers = {BoxAnswer::Yes};
        rig.config.now = [] { return QDateTime(QDate(2026, 3, 7), QTime(14, 7, 0)); };
        rig.config.restoreBackup();
        QVERIFY(rig.config.lastBurn().ok());
        // It burned the first backup, which puts back every byte seeded at the start.
        QCOMPARE(rig.config.lastBurn().review.source, before);
        QCOMPARE(rig.memoryImage(), original);
        // A successful restore clears RestoreWith.
        QVERIFY(rig.app.prog.RestoreWith.isEmpty());
        // A half-written backup is burned when named and confirmed.
        rig.prompts.answers = {BoxAnswer::No};
        // Named, the half-written backup is asked about, and No leaves memory as it is.
        rig.config.restoreNamed(halfWritten);
        QVERIFY(rig.config.lastBurn().unconfirmed.halfWritten);
        QCOMPARE(rig.memoryImage(), original);
    }

    // The Dash ID is data: CR LF, TAB, a marker and a backslash in it are escaped in the image,
    // the backup, its file name and burns.log, and the backup restores.
    void dashIdIsData()
    {
        Rig rig;
        // A Dash ID that holds CR LF, a marker, a TAB and a backslash.
        rig.memory().setDashId("A\r\nSTART~1\t\\");
        const QByteArray original = rig.memoryImage();
        rig.config.read();
        QVERIFY(rig.panes.LogText.text().contains("   Dash ID= A\\x0D\\x0ASTART~1\\x09\\x5C"));
        // Escaped, the ID keeps the image parseable even though it holds START~1.
        QVERIFY(ConfigImage::parseImage(rig.panes.LogText.text()).ok);
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 4, 4, 4));
        rig.config.burn();
        QVERIFY(rig.config.lastBurn().ok());
        const QString backup = rig.reviewer.reviews.value(0).backup;
        // In the file name, CR, LF, ~, TAB and backslash each become an underscore, giving
        // A__START_1__.
        QCOMPARE(QFileInfo(backup).fileName(), QStringLiteral("2026-03-07_14-05-09_A__START_1__.KXC"));
        QCOMPARE(Rig::backupImage(backup), original);
        QCOMPARE(rig.history().value(0).left(rig.history().value(0).indexOf('\t')),
                 QByteArray("A\\x0D\\x0ASTART~1\\x09\\x5C"));
        QCOMPARE(BackupCatalogue::load(backup)->label.dashId, QByteArray("A\\x0D\\x0ASTART~1\\x09\\x5C"));
        // With nothing named, restoreBackup finds this backup under the escaped Dash ID.
        rig.config.restoreBackup();
        QVERIFY2(rig.config.lastBurn().ok(), rig.panes.Text1.text().right(600).constData());
        QCOMPARE(rig.memoryImage(), original);
    }

    // burns.log that cannot be written is said before the burn: nothing is sent unless the user
    // goes on (or the burn was set to go without it).
    void unwritableHistoryStopsTheBurn()
    {
        Rig rig;
        // A folder named burns.log keeps the history file from being opened for writing.
        QVERIFY(QDir(rig.backups.path()).mkdir("burns.log"));
        rig.config.read();
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 1, 40, 1));
        const QByteArray before = rig.memoryImage();
        rig.port.clearWritten();
        // The question is first answered No.
        rig.prompts.answers = {BoxAnswer::No};
        rig.config.burn();
        QVERIFY(rig.port.written().isEmpty());
        QCOMPARE(rig.memoryImage(), before);
        QCOMPARE(rig.panes.message(),
                 QByteArray("<- BURN stopped: the burn history cannot be written, nothing was sent ->"));
        // The question names burns.log.
        QVERIFY(rig.prompts.boxes.last().text.contains("burns.log"));
        // Yes goes on without a history.
        rig.prompts.answers = {BoxAnswer::Yes};
        rig.config.burn();
        QVERIFY(rig.config.lastBurn().ok());
        // With noHistory set the question is not asked at all, so the box count stays the same.
        rig.config.burnOptions().noHistory = true;
        const qsizetype asked = rig.prompts.boxes.size();
        // The dash holds 1 after the last burn, so 2 gives a change to burn again.
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 1, 40, 2));
        rig.config.burn();
        QVERIFY(rig.config.lastBurn().ok());
        QCOMPARE(rig.prompts.boxes.size(), asked);
    }

    // The review warns (and never blocks) of a section read with a bad checksum or stating two
    // checksums that differ, of sections beyond the eighth and of a missing Dash ID line.
    void reviewWarnings_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QByteArray>("warning");
        // The checksum line just before START~3's heading closes section 2, so the warning names
        // section 2.
        QTest::newRow("checksum BAD") << QByteArray("\t<CheckSum GOOD>\r\n\r\nProgram Details\r\nSTART~3")
                                      << QByteArray("\t<CheckSum BAD !!!!!>\r\n\r\nProgram Details\r\nSTART~3")
                                      << QByteArray("section 2 is marked <CheckSum BAD !!!!!>: the dash's checksum "
                                                    "differed when it was read");
        // A ninth section after END~8 draws a warning and is left out of the burn.
        QTest::newRow("ninth section") << QByteArray("END~8\r\n") << QByteArray("END~8\r\nSTART~9\r\n001\r\nEND~9\r\n")
                                       << QByteArray("the image holds a section START~9 beyond the eight a dash has: "
                                                     "it is not burned");
        // Removes the Dash ID line.
        QTest::newRow("no Dash ID") << QByteArray("   Dash ID= QD4-2026-000731 \r\n") << QByteArray()
                                    << QByteArray("the image has no Dash ID line: nothing tells which dash it was "
                                                  "read from");
    }
    void reviewWarnings()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QByteArray, warning);
        Rig rig;
        rig.config.read();
        QByteArray text = rig.panes.LogText.text();
        // This guards that the text to replace exists; only its first place is replaced.
        QVERIFY(text.contains(from));
        text.replace(text.indexOf(from), from.size(), to);
        rig.panes.LogText.set(text);
        rig.config.burn();
        QCOMPARE(rig.reviewer.reviews.value(0).warnings, QList<QByteArray>{warning});
        QVERIFY(rig.panes.Text1.text().contains("WARNING: " + warning + "\r\n"));
        // Each warning still lets the burn complete.
        QVERIFY(rig.config.lastBurn().ok());
    }

    // A backup equal to the newest of the same dash is not kept again: cancelled reviews of an
    // unchanged dash add none.
    void noDuplicateBackups()
    {
        Rig rig;
        rig.config.read();
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 6, 6, 6));
        // No, No, then Yes: three burns of the same edit, the first two cancelled.
        rig.reviewer.answers = {false, false, true};
        for (int i = 0; i < 3; ++i)
            rig.config.burn();
        QVERIFY(rig.config.lastBurn().ok());
        // One backup file: the dash did not change across the three reads, so one backup serves
        // all three.
        QCOMPARE(QDir(rig.backups.path()).entryList({"*.KXC"}).size(), 1);
        QCOMPARE(rig.reviewer.reviews[2].backup, rig.reviewer.reviews[0].backup);
        // The third burn put 6 into the dash, so editing to 7 gives a new change, and the dash now
        // differs from the kept backup.
        rig.panes.LogText.set(replaceValue(rig.panes.LogText.text(), 6, 6, 7));
        rig.config.burn(); // the dash changed since: its image is kept
        QCOMPARE(QDir(rig.backups.path()).entryList({"*.KXC"}).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestConfigProgramming)
#include "TestConfigProgramming.moc"
