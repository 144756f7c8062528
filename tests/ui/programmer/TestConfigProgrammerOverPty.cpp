// The programmer window against the simulated dash on a pseudo-terminal, through QSerialPort.
#include "core/config/ConfigImage.h"
#include "core/port/DeviceMap.h"
#include "core/port/QtSerialPort.h"
#include "sim/ConfigMemory.h"
#include "sim/DashSimulator.h"
#include "sim/SimulatedCom1.h"
#include "support/BackupListPicker.h"
#include "support/HandBackRecorder.h"
#include "support/RecordingPrompts.h"
#include "support/RecordingReviewer.h"
#include "ui/programmer/ConfigProgrammer.h"
#include "ui/widgets/BurnReviewDialog.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// One run of the real serial path: the simulator on a pseudo-terminal, a QtSerialPort opened on
// it, and the programmer window using that port, all kept under one temporary folder.
struct Bench {
    QTemporaryDir dir;
    DashSimulator sim;
    DeviceMap devices;
    AppState app;
    std::unique_ptr<QtSerialPort> port;
    RecordingPrompts prompts;
    HandBackRecorder main;
    // A QPointer, so it turns null if the window deletes itself and the destructor then deletes
    // nothing.
    QPointer<ConfigProgrammer> window;

    // Returns false if the pseudo-terminal cannot be started or opened; the tests check this with
    // QVERIFY.
    bool start()
    {
        // The simulated dash keeps its memory in a file inside this bench's temporary folder.
        sim.withDash([&](SimDash& d) { d.handler<ConfigMemory>()->setFile(dir.filePath("dash-memory.bin")); });
        QString error;
        if (!SimulatedCom1::start(sim, devices, &error)) {
            qWarning() << error;
            return false;
        }
        // The port is found through the device map that SimulatedCom1::start filled in.
        port = std::make_unique<QtSerialPort>(devices);
        app.MSComm1 = port.get();
        if (!SimulatedCom1::open(*port))
            return false;
        // The main window lends the port in byte input, its poll stopped.
        port->setByteInput();
        // Both flags are set as the main window leaves them when it lends the port.
        app.Connected = app.PollPaused = true;
        window = new ConfigProgrammer(app, prompts, main);
        // Backups and the burn history go below the temporary folder, where history() reads them.
        window->logic().burnOptions().backups = dir.filePath("backups");
        window->show();
        return true;
    }
    ~Bench() { delete window.data(); }
    // The tests read results straight after a click, so each command has run to its end inside the
    // click.
    void click(const char* name)
    {
        QTest::mouseClick(window->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }
    const QByteArray& message() { return window->panes().message(); }
    ConfigMemory& memory(SimDash& d) { return *d.handler<ConfigMemory>(); }
    // Blocks 1 to 8 of the dash's memory joined in order, read through the simulator's access to
    // its dash.
    QByteArray memoryImage()
    {
        QByteArray all;
        sim.withDash([&](SimDash& d) {
            for (int n = 1; n <= 8; ++n)
                all += memory(d).block(n);
        });
        return all;
    }
    QByteArray wire()
    {
        QByteArray bytes;
        // Every byte the dash has received so far; the tests compare the part added since an
        // earlier count.
        sim.withDash([&](SimDash& d) { bytes = d.received; });
        return bytes;
    }
    // The lines of burns.log, each ending in CR LF, with the CR removed; a piece without CR, such
    // as the empty one after the last newline, is dropped. For example "a\r\nb\r\n" gives "a" and
    // "b".
    QList<QByteArray> history()
    {
        QFile f(dir.filePath("backups/burns.log"));
        QList<QByteArray> lines;
        if (f.open(QIODevice::ReadOnly))
            for (QByteArray l : f.readAll().split('\n'))
                if (l.endsWith('\r'))
                    lines.append(l.chopped(1));
        return lines;
    }
};

// The eight blocks of an image file.
QByteArray imageBlocks(const QString& path)
{
    // Parses an image file into its blocks of 256 values.
    const ConfigImage::ImageParse p = ConfigImage::parseImage(ConfigImage::readFile(path).text);
    QByteArray all;
    for (const auto& b : p.blocks)
        all += QByteArray(reinterpret_cast<const char*>(b.data()), 256);
    // An image that fails to parse gives an empty array, so a comparison against a memory image
    // fails.
    return p.ok ? all : QByteArray();
}

// Answers the review dialog when it shows: what it listed, then a click on Burn or Cancel.
struct DialogAnswer {
    explicit DialogAnswer(bool burnIt) : burn(burnIt) { }
    bool burn;
    // rows stays -1 and firstRow empty until the dialog has been seen.
    int rows = -1;
    QStringList firstRow;
    bool shown = false;

    void arm()
    {
        // Armed before the click that opens the dialog: the dialog is modal, so only a timer
        // firing inside its event loop can answer it.
        QTimer::singleShot(50, [this] { look(); });
    }
    void look()
    {
        // The check repeats every 50 ms until the active modal widget is the review dialog.
        auto* dialog = qobject_cast<BurnReviewDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("BurnReview")) {
            QTimer::singleShot(50, [this] { look(); });
            return;
        }
        shown = true;
        auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("reviewChanges"));
        rows = table->rowCount();
        // The first four cells of the first row, read only when the table has rows.
        for (int c = 0; c < 4 && rows > 0; ++c)
            firstRow.append(table->item(0, c)->text());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(burn ? "reviewBurn" : "reviewCancel")),
                          Qt::LeftButton);
    }
};

// Sets value `index` of section `block` in a saved image file.
bool editFile(const QString& path, int block, int index, int value)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = f.readAll();
    f.close();
    // Finds the section header "START~<block>" and moves past the CR LF that ends its line.
    qsizetype at = text.indexOf("\r\n", text.indexOf("START~" + QByteArray::number(block))) + 2;
    // Steps over `index` tab separators to reach the value wanted.
    for (int i = 0; i < index; ++i)
        at = text.indexOf('\t', at) + 1;
    // A value that starts a line has the line break before it skipped.
    while (text[at] == '\r' || text[at] == '\n')
        ++at;
    // Each value in the file takes three digits, so the new one is zero-padded: 7 becomes "007".
    text.replace(at, 3, QByteArray::number(value).rightJustified(3, '0'));
    // The file is rewritten whole with the edited text.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text) == text.size();
}

} // namespace

class TestConfigProgrammerOverPty : public QObject {
    Q_OBJECT
private slots:
    // One pass through the window on the real port: read, save, edit the saved file, open it, and
    // burn it through the review dialog.
    void readSaveEditOpenBurn()
    {
        Bench b;
        QVERIFY(b.start());
        int before = 0;
        b.sim.withDash([&](SimDash& d) { before = b.memory(d).at(6, 100); });
        // Always differs from the old value and stays within a byte: 200 becomes 21.
        const int changed = (before + 77) % 256;

        b.click("READecu_EEPROM");
        QCOMPARE(b.message(), QByteArray("<- Read Dash Config O.K. ->"));
        const QString path = b.dir.filePath("race.KXC");
        b.prompts.saveNames = {path};
        b.click("save");
        QVERIFY(QFile::exists(path));
        // Value 100 of section 6 is changed in the saved file, not in the window.
        QVERIFY(editFile(path, 6, 100, changed));
        b.prompts.openNames = {path};
        b.click("open");
        QCOMPARE(b.message(), QByteArray("<- Load Config File O.K. ->"));
        // The dash's memory before the burn, which the backup must match.
        const QByteArray image = b.memoryImage();
        // Armed before the click, as the burn shows the review dialog modally; true makes it click
        // Burn.
        DialogAnswer answer(true);
        answer.arm();
        b.click("SENDecu_FILE");
        QVERIFY(answer.shown);
        QCOMPARE(answer.rows, 1); // exactly the byte that was edited
        // Offset 100 is shown counted from 1 with its hex offset, "101 (0x64)"; then the old and
        // new values.
        QCOMPARE(answer.firstRow, (QStringList{"6", "101 (0x64)", QString::number(before), QString::number(changed)}));
        QCOMPARE(b.message(), QByteArray("<- Programming O.K. ->"));
        QVERIFY(b.window->panes().Text1.text().endsWith("Programming O.K."));
        int after = -1;
        b.sim.withDash([&](SimDash& d) { after = b.memory(d).at(6, 100); });
        QCOMPARE(after, changed);
        // A successful burn shows no message box.
        QVERIFY(b.prompts.boxes.isEmpty());
        // The backup holds the dash as it was, byte for byte; the history has the burn.
        const QStringList backups = QDir(b.dir.filePath("backups")).entryList({"*.KXC"});
        // A single burn writes a single backup.
        QCOMPARE(backups.size(), 1);
        QCOMPARE(imageBlocks(b.dir.filePath("backups/" + backups[0])), image);
        QCOMPARE(b.history().size(), 1);
        // The history line holds the dash's identity and the burned file's path between tabs, and
        // the result OK.
        QVERIFY(b.history()[0].contains("\tQD4-2026-000731\t" + path.toLatin1() + "\t"));
        QVERIFY(b.history()[0].endsWith("\tOK\t"));
    }

    // Cancel in the review: the dash keeps every byte, and only read commands went out.
    void cancelInTheReview()
    {
        Bench b;
        QVERIFY(b.start());
        b.click("READecu_EEPROM");
        const QString path = b.dir.filePath("other.KXC");
        b.prompts.saveNames = {path};
        b.click("save");
        // Value 5 of section 2 is edited, so the review has a change to cancel.
        QVERIFY(editFile(path, 2, 5, 77));
        b.prompts.openNames = {path};
        b.click("open");
        const QByteArray image = b.memoryImage();
        // The bytes sent so far, so that only what the burn click sent is compared.
        const qsizetype sent = b.wire().size();
        DialogAnswer answer(false);
        answer.arm();
        b.click("SENDecu_FILE");
        QVERIFY(answer.shown);
        QCOMPARE(b.message(), QByteArray("<- BURN cancelled: nothing was sent ->"));
        // The dash's memory is the same after the cancel.
        QCOMPARE(b.memoryImage(), image);
        QCOMPARE(b.wire().mid(sent), QByteArray("\xFE\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8"));
    }

    // A wrong data echo stops the burn in red; Restore Backup brings the dash back.
    void wrongEchoFailsTheBurn()
    {
        Bench b;
        QVERIFY(b.start());
        // A RecordingReviewer with no answers queued says yes without a dialog, and keeps the
        // review with its backup path.
        RecordingReviewer reviewer;
        b.window->logic().burnOptions().reviewer = &reviewer;
        b.click("READecu_EEPROM");
        QByteArray text = b.window->panes().LogText.text();
        // "START~5\r\n" is nine characters, so this overwrites the first value of section 5 with
        // 000 and gives the burn a change there.
        text.replace(text.indexOf("START~5\r\n") + 9, 3, "000");
        b.window->panes().LogText.set(text);
        const QByteArray image = b.memoryImage();
        QCOMPARE(b.message(), QByteArray("<- Read Dash Config O.K. ->"));
        // The dash will echo data byte 200 of block 5 wrongly.
        b.sim.withDash([&](SimDash& d) {
            b.memory(d).faults.wrongDataBlock = 5;
            b.memory(d).faults.wrongDataByte = 200;
        });
        b.click("SENDecu_FILE");
        QCOMPARE(b.message(),
                 QByteArray("Programming FAIL !!!! Block 5 may be half written: switch the dash off and on, then "
                            "burn the backup to restore it"));
        QCOMPARE(b.window->panes().messageColour(), ProgPanes::Colour::Red);
        // On a failed burn the status turns red and the bar goes back to 0.
        QCOMPARE(b.window->panes().bar(), 0);
        QVERIFY(b.window->panes().Text1.text().contains("FAIL: block 5: data byte 200 came back wrong"));
        QVERIFY(b.history().value(0).contains("\tFAIL\tblock 5: data byte 200 came back wrong"));
        // Part of block 5 was written before the failure, so the memory no longer matches.
        QVERIFY(b.memoryImage() != image);

        // Turns the fault off, so the restore burn below can succeed.
        b.sim.withDash([&](SimDash& d) { b.memory(d).faults.wrongDataByte = -1; });
        QTest::qWait(200); // the dash gives up the block it was still waiting for
        // The window names the backup to burn until it is done, also when it is opened again.
        const QByteArray name = QFileInfo(reviewer.reviews.value(0).backup).fileName().toLatin1();
        QCOMPARE(b.app.prog.RestoreWith, reviewer.reviews.value(0).backup);
        {
            // A second window on the same program state shows the restore message; the scope
            // destroys it before the restore.
            ConfigProgrammer again(b.app, b.prompts, b.main);
            QCOMPARE(again.panes().message(),
                     "<- Switch the dash off and on, then Restore Backup burns " + name + " ->");
        }
        // Restore Backup lists the dash's backups with the one from before the burn chosen.
        BackupListPicker picker;
        picker.pick = QString();
        // Armed before the click, as the backup list is shown modally.
        picker.arm();
        b.click("RestoreBackup");
        // Only one backup of this dash exists, the one from before the failed burn, and it is
        // chosen.
        QCOMPARE(picker.own, QStringList{QFileInfo(reviewer.reviews.value(0).backup).fileName()});
        QCOMPARE(picker.preselected, picker.own.value(0));
        QCOMPARE(b.message(), QByteArray("<- Programming O.K. ->"));
        // A successful restore clears the backup the window was naming.
        QVERIFY(b.app.prog.RestoreWith.isEmpty());
        // The restore puts back the memory as it was before the failed burn.
        QCOMPARE(b.memoryImage(), image);
        QCOMPARE(b.history().size(), 2);
        // The second history line is the restore burn, with the backup as its source.
        QVERIFY(b.history()[1].contains("\t" + reviewer.reviews.value(0).backup.toLatin1() + "\t"));
        QVERIFY(b.history()[1].endsWith("\tOK\t"));
    }

    // A dash that stops answering: the window keeps handling events, refuses to close, and
    // names the block that failed.
    void silentDash()
    {
        Bench b;
        QVERIFY(b.start());
        qint64 answered = 0;
        b.sim.withDash([&](SimDash& d) {
            // Counted from the exchanges already made, so the silence falls at the same point of
            // the read whatever start did before.
            answered = b.memory(d).exchanges();
            b.memory(d).faults.silentFrom = answered + 4; // identity, blocks 1 and 2, then silence
        });
        int ticks = 0;
        bool closed = true;
        // The ticker counts how often the event loop turns during the read.
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        // A close attempt 300 ms into the read, while the dash is silent.
        QTimer::singleShot(300, [&] { closed = b.window->close(); });
        QElapsedTimer clock;
        clock.start();
        b.click("READecu_EEPROM");
        // At least 20 ticks of 20 ms, so events were handled for 400 ms or more during the read.
        QVERIFY2(ticks >= 20, QByteArray::number(ticks).constData());
        QVERIFY(!closed);
        QVERIFY(b.window);
        QCOMPARE(b.message(), QByteArray("<- Read Dash Config FAIL: Block 3 (START~3) did not answer ->"));
        // The read gives up within 10 s.
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(!b.window->save->isEnabled()); // nothing whole to save
        // Once the read has ended, the window closes and hands back to the main window once.
        QVERIFY(b.window->close());
        QCOMPARE(b.main.shown, 1);
    }
};

QTEST_MAIN(TestConfigProgrammerOverPty)
#include "TestConfigProgrammerOverPty.moc"
