// The setup a run was made with, from the burn history and the backups: the last configuration
// burned and verified, or read from the dash, before the upload.
#include "core/library/RunSetups.h"
#include "core/work/BackupFolder.h"
#include "core/work/BurnHistory.h"

#include <QTemporaryDir>
#include <QtTest>

class TestRunSetups : public QObject {
    Q_OBJECT
private slots:
    // Each row gives an upload time and an optional Dash ID, then the file, the way it was found
    // and how it was matched. The events the rows are judged against are the ones written in
    // setupAtTheUpload.
    void setupAtTheUpload_data()
    {
        QTest::addColumn<QDateTime>("upload");
        QTest::addColumn<QString>("dashId");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("by");
        // This must be the same day as the one in setupAtTheUpload, or no row's upload time would
        // fall among the events.
        const QDate day(2026, 6, 14);
        QTest::newRow("before anything") << QDateTime(day, QTime(8, 0)) << ""
                                         << ""
                                         << ""
                                         << "";
        // The backup is dated 9:00:00 and its burn is logged at 9:00:40, so an upload at 9:00:10
        // sees only the backup, read from the dash.
        QTest::newRow("after the backup, before its burn ended") << QDateTime(day, QTime(9, 0, 10)) << ""
                                                                 << "backup"
                                                                 << "read"
                                                                 << "time";
        QTest::newRow("after the verified burn") << QDateTime(day, QTime(10, 0)) << ""
                                                 << "/cars/race.KXC"
                                                 << "burned"
                                                 << "time";
        // The only event between 10:00 and 11:30 is the 11:00 burn of race.KXM, and the expected
        // file stays race.KXC.
        QTest::newRow("a map burn is not the configuration") << QDateTime(day, QTime(11, 30)) << ""
                                                             << "/cars/race.KXC"
                                                             << "burned"
                                                             << "time";
        // At 12:40 the latest QD4-1 event is the 12:30 failed burn of wet.KXC. The cancelled burn
        // at 12:00 and the failed one at 12:10 are both older than it.
        QTest::newRow("after a failed burn") << QDateTime(day, QTime(12, 40)) << ""
                                             << "/cars/wet.KXC"
                                             << "failed burn"
                                             << "time";
        // The Dash ID picks QD4-2, whose only event is the 12:45 burn of car2.KXC, even though the
        // later QD4-1 events share the history.
        QTest::newRow("by Dash ID: the other car") << QDateTime(day, QTime(13, 0)) << "QD4-2"
                                                   << "/cars/car2.KXC"
                                                   << "burned"
                                                   << "Dash ID";
    }
    void setupAtTheUpload()
    {
        QFETCH(QDateTime, upload);
        QFETCH(QString, dashId);
        QFETCH(QString, file);
        QFETCH(QString, how);
        QFETCH(QString, by);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("backups"));
        const BackupFolder backups(folder);
        // An empty string from make() means the folder was created.
        QVERIFY(backups.make().isEmpty());
        const QDate day(2026, 6, 14);
        // The backup's path is known only in this run, because the temporary folder differs every
        // time. Rows name it with the word "backup", and the checks below compare against this
        // path.
        const QString backup = backups.newFile(QDateTime(day, QTime(9, 0, 0)), "QD4-1", QStringLiteral("KXC"));
        QFile b(backup);
        QVERIFY(b.open(QIODevice::WriteOnly));
        // These five bytes are what the SHA-1 check below hashes.
        b.write("image");
        b.close();
        const auto at = [&](int h, int m, int s = 0) { return QDateTime(day, QTime(h, m, s)); };
        // This burn names the backup file, which links the 9:00:00 read to the race.KXC burn.
        QVERIFY(BurnHistory::append(folder, {at(9, 0, 40), "QD4-1", "/cars/race.KXC", backup, "OK", {}}).isEmpty());
        // The events are appended out of time order, with 12:45 before 11:00. The expected results
        // depend on their times, not on the order they were written in.
        QVERIFY(BurnHistory::append(folder, {at(12, 45), "QD4-2", "/cars/car2.KXC", {}, "OK", {}}).isEmpty());
        QVERIFY(BurnHistory::append(folder, {at(11, 0), "QD4-1", "/cars/race.KXM", {}, "OK", {}}).isEmpty());
        QVERIFY(BurnHistory::append(folder, {at(12, 0), "QD4-1", "/cars/dry.KXC", {}, "CANCELLED", {}}).isEmpty());
        QVERIFY(BurnHistory::append(folder, {at(12, 10), "QD4-1", "/cars/nothing.KXC", {}, "FAIL", "no backup: silent"})
                    .isEmpty());
        QVERIFY(
            BurnHistory::append(folder, {at(12, 30), "QD4-1", "/cars/wet.KXC", {}, "FAIL", "block 3 did not answer"})
                .isEmpty());

        // Each row asks for the setup in force at its upload time, taken from everything the
        // history and the backups hold.
        const RunSetup s = RunSetups::setupFor(RunSetups::events(folder), upload, dashId);
        QCOMPARE(s.file, file == QLatin1String("backup") ? backup : file);
        QCOMPARE(s.how, how);
        QCOMPARE(s.matchedBy, by);
        // For the backup row, the checksum of the chosen file must equal the SHA-1 hex of the
        // bytes written above.
        if (file == QLatin1String("backup"))
            QCOMPARE(RunSetups::checksum(s.file),
                     QString::fromLatin1(QCryptographicHash::hash("image", QCryptographicHash::Sha1).toHex()));
    }
};

QTEST_GUILESS_MAIN(TestRunSetups)
#include "TestRunSetups.moc"
