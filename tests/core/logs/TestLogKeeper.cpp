// Keeping uploads on disk: the names, the folder setting, and the files a keeper writes.
#include "core/logs/LogFile.h"
#include "core/logs/LogKeeper.h"
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// One start moment is shared by these tests, so every dated name and path derived from it is
// fixed.
const QDateTime kStart(QDate(2026, 3, 4), QTime(9, 5, 7));
}

class TestLogKeeper : public QObject {
    Q_OBJECT
private slots:
    void datedNames_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("name");
        // The name is the date, an underscore, the time with dashes, an underscore, the tag and
        // ".KXL", each field padded to two digits as the hour of kStart shows.
        QTest::newRow("morning, all") << kStart << "all"
                                      << "2026-03-04_09-05-07_all.KXL";
        QTest::newRow("afternoon, last") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) << "last"
                                         << "2026-12-31_23-59-59_last.KXL";
        QTest::newRow("partial") << kStart << "partial"
                                 << "2026-03-04_09-05-07_partial.KXL";
    }
    void datedNames()
    {
        QFETCH(QDateTime, start);
        QFETCH(QString, tag);
        QFETCH(QString, name);
        QCOMPARE(LogKeeper::datedName(start, tag), name);
    }

    // dashctl's names: the log under the name it was given, a cut under NAME.partial.KXL.
    void namedFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("partial");
        // The partial name puts ".partial" before a ".KXL" ending of either case and otherwise
        // appends ".partial.KXL" to the whole name, as the run.txt row shows.
        QTest::newRow("with .KXL") << "run.KXL"
                                   << "run.partial.KXL";
        QTest::newRow("lower case") << "run.kxl"
                                    << "run.partial.KXL";
        QTest::newRow("bare") << "run"
                              << "run.partial.KXL";
        QTest::newRow("other extension") << "run.txt"
                                         << "run.txt.partial.KXL";
    }
    void namedFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, partial);
        QTemporaryDir dir;
        // asFile writes the complete log to exactly the path given, with no dated name.
        const LogKeeper keeper = LogKeeper::asFile(dir.filePath(name));
        QVERIFY(keeper.keepComplete("whole log", kStart, true).saved());
        QCOMPARE(readLogFile(dir.filePath(name)).dataLog, ByteText("whole log"));
        UploadCut cut;
        // PortFailed is worded as the cable being pulled, and the message also gives the page
        // count and the full saved path.
        cut.reason = CutReason::PortFailed;
        cut.pages = 3;
        cut.log = "three pages";
        cut.start = kStart;
        const KeptLog kept = keeper.keepPartial(cut);
        QCOMPARE(kept.path, dir.filePath(partial));
        QCOMPARE(readLogFile(kept.path).dataLog, ByteText("three pages"));
        QCOMPARE(kept.message, QStringLiteral("Upload cut off after 3 pages: the cable was pulled. The 3 pages were "
                                              "saved to %1.")
                                   .arg(kept.path));
    }

    // [Logs] Folder= of the settings, else Documents/Quarvelin Logs; the folder is made when
    // the first log goes in.
    void folderSetting()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("DashEditor.ini")), QSettings::IniFormat);
        // Without a stored entry the folder falls back to a fixed subfolder of the user's
        // Documents location.
        QCOMPARE(LogKeeper::storedFolder(settings),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                     QStringLiteral("/Quarvelin Logs"));
        const QString chosen = dir.filePath(QStringLiteral("pit/logs"));
        LogKeeper::storeFolder(settings, chosen);
        QCOMPARE(LogKeeper::storedFolder(settings), chosen);
        // inFolder takes a function that yields the folder when a log is kept; "pit/logs" does not
        // exist yet, and keepComplete with false gives the "last" tag in the dated name.
        const KeptLog kept = LogKeeper::inFolder([&] { return chosen; }).keepComplete("log", kStart, false);
        QVERIFY2(kept.saved(), qPrintable(kept.message));
        QCOMPARE(kept.path, chosen + QStringLiteral("/2026-03-04_09-05-07_last.KXL"));
    }

    // A log the file cannot carry is refused with the reason, and nothing is written.
    void quoteIsRefusedWithItsReason()
    {
        QTemporaryDir dir;
        const KeptLog kept =
            LogKeeper::inFolder([&] { return dir.path(); }).keepComplete("a \"quoted\" log", kStart, true);
        // The refused keep still reports the path it would have used, and no file appears there.
        QCOMPARE(kept.outcome, KeptLog::Outcome::Failed);
        QVERIFY(kept.message.contains(QStringLiteral("double quote")));
        QVERIFY(kept.message.contains(kept.path));
        QVERIFY(!QFileInfo::exists(kept.path));
    }
};

QTEST_GUILESS_MAIN(TestLogKeeper)
#include "TestLogKeeper.moc"
