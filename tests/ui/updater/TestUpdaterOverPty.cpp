// The updater window against the simulated dash on a pseudo-terminal, through QSerialPort:
// flash read, map read, map file, burn and verify.
#include "core/port/DeviceMap.h"
#include "core/port/QtSerialPort.h"
#include "sim/DashSimulator.h"
#include "sim/EcuMemory.h"
#include "sim/SimulatedCom1.h"
#include "support/BackupListPicker.h"
#include "support/HandBackRecorder.h"
#include "support/RecordingPrompts.h"
#include "support/RecordingReviewer.h"
#include "ui/updater/FirmwareUpdater.h"
#include "ui/widgets/BarIndicator.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestUpdaterOverPty : public QObject {
    Q_OBJECT
private slots:
    void flashMapFileBurnAndVerify()
    {
        QTemporaryDir dir;
        DashSimulator sim;
        const QString unitFile = dir.filePath("ecu-memory.bin");
        sim.withDash([&](SimDash& d) { d.handler<EcuMemory>()->setFile(unitFile); });
        QString error;
        DeviceMap devices;
        QVERIFY2(SimulatedCom1::start(sim, devices, &error), qPrintable(error));
        QtSerialPort port(devices);
        AppState app;
        app.MSComm1 = &port;
        QVERIFY(SimulatedCom1::open(port));
        // As the main window lends it: 253 sent, byte input.
        port.output(QByteArray(1, char(253)));
        port.setByteInput();
        app.Connected = app.PollPaused = true;
        RecordingPrompts prompts;
        HandBackRecorder main;
        QPointer<FirmwareUpdater> w = new FirmwareUpdater(app, prompts, main);
        RecordingReviewer reviewer;
        w->logic().burnOptions().reviewer = &reviewer;
        w->logic().burnOptions().backups = dir.filePath("backups");
        w->show();

        QByteArray flash, map;
        sim.withDash([&](SimDash& d) {
            for (int b = 0; b < EcuMemory::FlashBlocks; ++b)
                flash += d.handler<EcuMemory>()->flashBlock(b);
            for (int b = 1; b <= EcuMemory::MapBlocks; ++b)
                map += d.handler<EcuMemory>()->mapBlock(b);
        });

        QElapsedTimer clock;
        clock.start();
        w->READflash_ECU->click();
        qInfo("flash read, 32 blocks of 1026 bytes with their address setups: %lld ms", clock.elapsed());
        const QByteArray& text = w->panes().LogText.text();
        QCOMPARE(text.count("<CheckSum GOOD>"), 32);
        QVERIFY(!app.prog.LinkFail);
        // The dump holds the unit's flash byte for byte.
        QByteArray dumped;
        for (const QByteArray& value : w->panes().LogText_Verify.text().split('\t'))
            if (!value.trimmed().isEmpty())
                dumped += char(value.trimmed().toInt(nullptr, 16));
        QCOMPARE(dumped, flash);

        w->READecu_EEPROM->click();
        QCOMPARE(w->panes().message(), QByteArray("<- Read Dash MAP O.K. ->"));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(app.updater.IO_Buf.data()), 2048), map);
        QVERIFY(w->SENDecu_FILE->isEnabled());

        const QString mapFile = dir.filePath("track.KXM");
        prompts.saveNames << mapFile;
        w->save->click();
        const QByteArray saved = fileBytes(mapFile);
        QCOMPARE(saved.size(), 4097);
        QCOMPARE(saved.left(2048), map);
        QCOMPARE(saved.mid(2048), QByteArray(2049, '\0'));

        // Someone put another map into the unit: the burn puts the one read back.
        QByteArray other;
        sim.withDash([&](SimDash& d) {
            for (int b = 1; b <= EcuMemory::MapBlocks; ++b)
                for (int i = 0; i < EcuMemory::MapBlockSize; ++i) {
                    d.handler<EcuMemory>()->setMap(b, i, std::uint8_t(i ^ b));
                    other += char(i ^ b);
                }
        });
        clock.restart();
        w->SENDecu_FILE->click();
        qInfo("map burn and verify: %lld ms", clock.elapsed());
        QCOMPARE(w->panes().message(), QByteArray("<- Programming O.K. ->"));
        QCOMPARE(w->Bar32->value(), 32);
        QCOMPARE(w->panes().Text1.text().count(" = O.K. !!!!!!\r\n"), 8);
        QVERIFY(w->panes().LogText_Verify.text().startsWith("Quarvelin Vek Flash Ver 1.0 \r\n"));
        QByteArray unit;
        sim.withDash([&](SimDash& d) {
            for (int b = 1; b <= EcuMemory::MapBlocks; ++b)
                unit += d.handler<EcuMemory>()->mapBlock(b);
        });
        QCOMPARE(unit, map);
        // The unit keeps its memory in its file: the burn survives a restart.
        QCOMPARE(fileBytes(unitFile).mid(EcuMemory::FlashBlocks * EcuMemory::FlashBlockSize), map);
        // The backup holds the unit's map as it was before the burn, byte for byte.
        const QString backup = reviewer.reviews.value(0).backup;
        QCOMPARE(fileBytes(backup).left(2048), other);
        QCOMPARE(
            reviewer.reviews.value(0).changes.size(), 2048 - [&] {
                int same = 0;
                for (int i = 0; i < 2048; ++i)
                    same += other[i] == map[i];
                return same;
            }());

        // A wrong data echo stops the burn in red; Restore Backup puts the backup back.
        sim.withDash([](SimDash& d) { d.handler<EcuMemory>()->faults.wrongDataByte = 99; });
        w->SENDecu_FILE->click();
        QVERIFY(w->panes().message().startsWith("Programming FAIL !!!! Block 1 may be half written"));
        QCOMPARE(w->panes().messageColour(), ProgPanes::Colour::Red);
        sim.withDash([](SimDash& d) { d.handler<EcuMemory>()->faults.wrongDataByte = -1; });
        QTest::qWait(200); // the unit gives up the block it was still waiting for
        // The list names the unit's backups newest first and has the newest in a known state
        // chosen (the one from before the failed burn); the user picks the older one.
        BackupListPicker picker;
        picker.pick = QFileInfo(backup).fileName();
        picker.arm();
        w->RestoreBackup->click();
        QVERIFY(picker.shown);
        QCOMPARE(picker.own.size(), 2);
        QCOMPARE(picker.own.value(1), QFileInfo(backup).fileName());
        QCOMPARE(picker.preselected, picker.own.value(0));
        QVERIFY(picker.other.isEmpty());
        QCOMPARE(w->panes().message(), QByteArray("<- Programming O.K. ->"));
        unit.clear();
        sim.withDash([&](SimDash& d) {
            for (int b = 1; b <= EcuMemory::MapBlocks; ++b)
                unit += d.handler<EcuMemory>()->mapBlock(b);
        });
        QCOMPARE(unit, other);

        w->EXIT->click();
        QCOMPARE(main.updaterExits, 1);
        port.setPortOpen(false);
        sim.stop();
    }
};

QTEST_MAIN(TestUpdaterOverPty)
#include "TestUpdaterOverPty.moc"
