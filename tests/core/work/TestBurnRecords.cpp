// What a burn leaves behind and shows: the review of the changes, the backups folder and the
// burn history.
#include "core/work/BackupFolder.h"
#include "core/work/BurnHistory.h"
#include "core/work/BurnReview.h"
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

class TestBurnRecords : public QObject {
    Q_OBJECT
private slots:
    void reviewListsEveryChangedByte()
    {
        // Blocks are indexed from 0 here, while each ByteChange and the printed table number
        // sections from 1, so after[2][255] becomes section 3, index 255.
        ConfigImage::Blocks before{}, after{};
        after[0][0] = 9;
        after[2][255] = 255;
        after[7][17] = 1;
        BurnReview r;
        r.changes = BurnReview::compare(before, after);
        r.source = QStringLiteral("/cars/7/race.KXC");
        r.backup = QStringLiteral("/b/2026-12-13_14-05-33_QD4.KXC");
        r.warnings = {"section 3 was edited or damaged: stated 019, data 037"};
        // Each change reads section, index, old value, new value.
        QCOMPARE(r.changes, (QList<ByteChange>{{1, 0, 0, 9}, {3, 255, 0, 255}, {8, 17, 0, 1}}));
        // The value column prints the index plus one and the hex column the index itself, so index
        // 17 prints as 18 (0x11). Every line ends in CR LF, and the warnings come before the
        // count.
        QCOMPARE(r.text(), QByteArray("Review of the burn of /cars/7/race.KXC\r\n"
                                      "Backup of the dash before the burn: /b/2026-12-13_14-05-33_QD4.KXC\r\n"
                                      "WARNING: section 3 was edited or damaged: stated 019, data 037\r\n"
                                      "3 bytes change.\r\n"
                                      "section   value  (hex)    old ->  new\r\n"
                                      "      1       1  (0x00)      0 ->    9\r\n"
                                      "      3     256  (0xFF)      0 ->  255\r\n"
                                      "      8      18  (0x11)      0 ->    1\r\n"));
        r.changes.clear();
        QVERIFY(r.nothingDiffers());
        QCOMPARE(r.summary(), QByteArray("Nothing differs: the dash already holds every byte of this image."));
    }

    void reviewDashId_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("dash");
        QTest::addColumn<bool>("mismatch");
        // A trailing blank does not spoil a match, and a file that names no Dash ID raises neither
        // a mismatch nor a warning.
        QTest::newRow("same, blanks aside") << QByteArray("QD4-1 ") << QByteArray("QD4-1") << false;
        QTest::newRow("another dash") << QByteArray("QD4-2") << QByteArray("QD4-1") << true;
        QTest::newRow("file names none") << QByteArray() << QByteArray("QD4-1") << false;
    }
    void reviewDashId()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, dash);
        QFETCH(bool, mismatch);
        BurnReview r;
        r.fileDashId = file;
        r.dashId = dash;
        QCOMPARE(r.idMismatch(), mismatch);
        QCOMPARE(r.idWarning().isEmpty(), !mismatch);
        QCOMPARE(r.text().contains("WARNING: the image is from Dash ID"), mismatch);
    }

    // Names by moment and Dash ID; an ID from the wire never leaves the folder.
    void backupNames()
    {
        QTemporaryDir dir;
        const BackupFolder folder(dir.path());
        const QDateTime at(QDate(2026, 12, 13), QTime(14, 5, 33));
        // The name is the date and time, then the Dash ID with its trailing blank dropped, then
        // the extension.
        QCOMPARE(folder.newFile(at, "QD4-2026-000731 ", "KXC"),
                 dir.filePath("2026-12-13_14-05-33_QD4-2026-000731.KXC"));
        // Dots, slashes and blanks each become an underscore: ../../ gives six, then etc, one for
        // the slash, x, one for the blank, y.
        QCOMPARE(BackupFolder::safeName("../../etc/x y"), QStringLiteral("______etc_x_y"));
        // An ID made only of blanks is named unknown.
        QCOMPARE(BackupFolder::safeName("   "), QStringLiteral("unknown"));
        // Once a file of that name exists, the next name gets -2 before the extension.
        QVERIFY(QFile(folder.newFile(at, "QD4", "KXC")).open(QIODevice::WriteOnly));
        QCOMPARE(folder.newFile(at, "QD4", "KXC"), dir.filePath("2026-12-13_14-05-33_QD4-2.KXC"));
    }

    void newestBackupFirst()
    {
        QTemporaryDir dir;
        const BackupFolder folder(dir.path());
        // Only names in the date pattern with the asked extension count, so race.KXC and the .KXM
        // file are left out.
        for (const char* name :
             {"2026-12-13_14-05-33_QD4.KXC", "2026-12-14_09-00-00_QD4.KXC", "2026-12-14_09-00-00_QD4-2.KXC",
              "2025-01-01_00-00-00_QD4.KXC", "race.KXC", "2027-01-01_00-00-00_QD4.KXM"})
            QVERIFY(QFile(dir.filePath(QLatin1String(name))).open(QIODevice::WriteOnly));
        QStringList names;
        for (const QString& p : folder.backups("KXC"))
            names.append(QFileInfo(p).fileName());
        // Newest first, and of two files from the same moment the -2 copy comes first.
        QCOMPARE(names, (QStringList{"2026-12-14_09-00-00_QD4-2.KXC", "2026-12-14_09-00-00_QD4.KXC",
                                     "2026-12-13_14-05-33_QD4.KXC", "2025-01-01_00-00-00_QD4.KXC"}));
        // A folder that does not exist yields an empty list.
        QVERIFY(BackupFolder(dir.filePath("none")).backups("KXC").isEmpty());
    }

    // The default folder is the editor's data folder, whichever program asks.
    void defaultFolder()
    {
        QCOMPARE(BackupFolder().path(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                            "/Quarvelin/DashEditor/backups");
    }

    void historyLines()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("backups");
        const QDateTime at(QDate(2026, 12, 13), QTime(14, 5, 33), QTimeZone(3600));
        // append returns an empty string on success and creates the backups folder when it is
        // missing.
        QVERIFY(BurnHistory::append(folder, {at, "QD4-1", "/cars/race.KXC", "/b/x.KXC", "OK", {}}).isEmpty());
        QVERIFY(BurnHistory::append(folder, {at, "QD4-1", "/cars/a\tb.KXC", "/b/y.KXC", "FAIL", "block 2:\r\nno echo"})
                    .isEmpty());
        QFile f(QDir(folder).filePath("burns.log"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Fields are tab-separated and each entry ends in CR LF. The time carries its +01:00
        // offset, a tab inside a path becomes a blank, and the CR LF inside the detail becomes two
        // blanks, so every entry stays on one line.
        QCOMPARE(f.readAll(),
                 QByteArray("2026-12-13T14:05:33+01:00\tQD4-1\t/cars/race.KXC\t/b/x.KXC\tOK\t\r\n"
                            "2026-12-13T14:05:33+01:00\tQD4-1\t/cars/a b.KXC\t/b/y.KXC\tFAIL\tblock 2:  no echo\r\n"));
        // A folder that cannot be made is said, not ignored.
        QVERIFY(QFile(dir.filePath("plain")).open(QIODevice::WriteOnly));
        // plain is a file, so no folder can be made beneath it, and append returns a message.
        QVERIFY(!BurnHistory::append(dir.filePath("plain/backups"), {at, {}, {}, {}, "OK", {}}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBurnRecords)
#include "TestBurnRecords.moc"
