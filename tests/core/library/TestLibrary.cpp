// The log library on generated seasons: every row against what the decoder says of its file,
// rescans that notice changes, removals and damage, a rebuild that keeps the tags, filters whose
// text stays text, and an index that survives damage and refuses a newer schema.
#include "core/chart/ChartData.h"
#include "core/library/LibraryIndex.h"
#include "core/library/LibraryScanner.h"
#include "core/library/SidecarTags.h"
#include "core/logs/FormatReading.h"
#include "core/logs/LogDecoder.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogSeries.h"
#include "support/LogFixtures.h"
#include "support/SeasonLogs.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <thread>
#include <unistd.h>

namespace {

// Returns the SHA-1 of the whole file so a test can prove that scanning left a file byte for byte
// as it was.
QByteArray hashOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// What the viewer's decoder says of a file, worked out here without the library's code.
struct Expected {
    // Whether the decoded header puts the log in lap mode; this picks which of the two marker
    // walks below fills the fields.
    bool lap = false;
    // Seconds, with each sample taken as a tenth of a second.
    double duration = 0;
    std::vector<double> lapTimes; // complete laps
    // NaN until a complete lap is found, so "no best lap" can be told apart from any time.
    double best = NAN;
    // Marker value of the lap that gave the best time.
    double bestNumber = NAN;
    // One slot for each marker value 2 to 6, in that order; NaN where the run never reached it.
    std::array<double, 5> drag{NAN, NAN, NAN, NAN, NAN};
    std::array<ChartData::Figures, kLogChannels> figures{}; // readings
};

// Decodes the file into header state and a series, then derives every expected figure from those
// alone.
Expected expectedOf(const QString& path)
{
    Expected e;
    LogHeaderState state;
    LogSeries series;
    decodeLog(readLogFile(path).dataLog, state, series);
    e.lap = state.lapMode();
    // Sample count divided by 10; for example, 600 samples give 60 s.
    e.duration = double(series.count()) / 10;
    ChartData chart;
    // All channels go into a ChartData first, so max, min and average come from the same
    // logFigures the chart uses.
    for (int k = 0; k < kLogChannels; ++k)
        chart.setChannel(k, series.channels[size_t(k)]);
    for (int k = 0; k < kLogChannels; ++k) {
        const ChartData::Figures f = chart.logFigures(k);
        // Turns a raw figure into a reading using the channel's type, the pressure unit and lap
        // mode, as the viewer shows it.
        auto r = [&](double v) {
            return readingValue(state.ChannelType[size_t(k)], v, state.pressureInBar(), state.lapMode());
        };
        e.figures[size_t(k)] = {r(f.max), r(f.min), r(f.avg)};
    }
    const std::vector<double>& m = series.channels[kMarkerChannel];
    // Start -1 means no lap is running; a change to marker 0 starts none. Trace for markers
    // 0,0,1,1,1,2,2,3: at i=2 start=2 and number=1; at i=5 a 0.3 s lap is stored as best for lap
    // 1; at i=7 a 0.2 s lap becomes best for lap 2; lap 3 runs to the end and is not counted.
    if (e.lap) {
        // A lap runs from one change of the marker to the next; the one still running at the end
        // of the log is not complete.
        qsizetype start = -1;
        double number = 0;
        for (size_t i = 1; i < m.size(); ++i) {
            if (m[i] == m[i - 1])
                continue;
            if (start >= 0) {
                const double t = double(qsizetype(i) - start) / 10;
                e.lapTimes.push_back(t);
                // Strict less-than keeps the earlier of two equal laps as best.
                if (std::isnan(e.best) || t < e.best) {
                    e.best = t;
                    e.bestNumber = number;
                }
            }
            // Set only after the finished lap has been scored, so bestNumber gets the number of
            // the lap that ended, not the one starting.
            start = m[i] != 0 ? qsizetype(i) : -1;
            number = m[i];
        }
    } else {
        qsizetype startAt = -1;
        // Timing starts at the first sample with marker 1, and markers before it are ignored. Each
        // of markers 2 to 6 records only its first sample after that point: marker 1 at i=10 and
        // marker 2 at i=35 give drag[0] = 2.5 s.
        for (size_t i = 0; i < m.size(); ++i) {
            if (m[i] == 1 && startAt < 0)
                startAt = qsizetype(i);
            for (int d = 2; d <= 6; ++d)
                if (m[i] == d && startAt >= 0 && std::isnan(e.drag[size_t(d - 2)]))
                    e.drag[size_t(d - 2)] = double(qsizetype(i) - startAt) / 10;
        }
    }
    return e;
}

// Compares a summary with the independent decode; all checks are exact except the channel average.
void compareWithDecoder(const LogSummary& s, const QString& path)
{
    const Expected e = expectedOf(path);
    // A summary that failed to decode is reported with its own error text before any field is
    // compared.
    QVERIFY2(s.ok(), qPrintable(s.error));
    QCOMPARE(s.mode, e.lap ? LogSummary::Mode::Lap : LogSummary::Mode::Drag);
    QCOMPARE(s.durationS, e.duration);
    QCOMPARE(s.laps, int(e.lapTimes.size()));
    QCOMPARE(s.lapTimes, e.lapTimes);
    QCOMPARE(s.bestLapS.has_value(), !std::isnan(e.best));
    if (s.bestLapS) {
        QCOMPARE(*s.bestLapS, e.best);
        QCOMPARE(*s.bestLap, e.bestNumber);
    }
    // For each of the five drag slots, the summary must have a value exactly where the decoder
    // found one, and the values must match.
    for (size_t d = 0; d < 5; ++d) {
        QCOMPARE(s.dragTimes[d].has_value(), !std::isnan(e.drag[d]));
        if (s.dragTimes[d])
            QCOMPARE(*s.dragTimes[d], e.drag[d]);
    }
    QCOMPARE(int(s.channels.size()), kLogChannels);
    for (size_t k = 0; k < size_t(kLogChannels); ++k) {
        QCOMPARE(s.channels[k].max, e.figures[k].max);
        QCOMPARE(s.channels[k].min, e.figures[k].min);
        // Allows a relative difference of 1e-9, or an absolute one when the average is below 1,
        // since averages summed in a different order can differ in their last bits.
        QVERIFY(std::abs(s.channels[k].avg - e.figures[k].avg) <= 1e-9 * std::max(1.0, std::abs(e.figures[k].avg)));
    }
}

// Rows as comparable text: everything the library lists of a run.
QStringList described(const std::vector<LibraryRow>& rows)
{
    // Flattens each row into one ';'-joined string, with "-" for missing values, so whole row
    // lists compare with QCOMPARE and any mismatch shows which field differs. Row order is part of
    // the comparison.
    QStringList out;
    for (const LibraryRow& r : rows) {
        const LogSummary& s = r.summary;
        QStringList lap;
        for (double t : s.lapTimes)
            lap << QString::number(t);
        QStringList drag;
        for (const auto& t : s.dragTimes)
            drag << (t ? QString::number(*t) : QStringLiteral("-"));
        out << QStringList{s.file,
                           QString::number(s.size),
                           QString::number(s.modifiedMs),
                           s.made.toString(Qt::ISODate),
                           s.uploaded.toString(Qt::ISODate),
                           LogSummary::modeName(s.mode),
                           QString::number(s.durationS),
                           QString::number(s.laps),
                           s.bestLapS ? QString::number(*s.bestLapS) : QStringLiteral("-"),
                           s.bestLap ? QString::number(*s.bestLap) : QStringLiteral("-"),
                           lap.join(QLatin1Char(' ')),
                           drag.join(QLatin1Char(' ')),
                           s.notes.join(QLatin1Char('|')),
                           s.error,
                           r.tags.join(QLatin1Char(',')),
                           r.comment}
                   .join(QLatin1Char(';'));
    }
    return out;
}

} // namespace

class TestLibrary : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test, so every test gets a fresh temporary folder. Replacing the pointer
    // destroys the previous QTemporaryDir, which removes its folder.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_logs = m_dir->filePath(QStringLiteral("logs"));
        m_db = m_dir->filePath(QStringLiteral("index/library.db"));
    }

    // Each row is a season log number; the lap rows expect 1, 2 and 3 laps by the formula below.
    void summaryEqualsTheDecoder_data()
    {
        QTest::addColumn<int>("log");
        QTest::newRow("one lap") << 0;
        QTest::newRow("two laps") << 3;
        QTest::newRow("three laps") << 6;
        QTest::newRow("drag strip") << 2;
    }
    void summaryEqualsTheDecoder()
    {
        QFETCH(int, log);
        const QString path = m_dir->filePath(QStringLiteral("run.KXL"));
        QVERIFY(writeLogFile(path, season::logOf(log)));
        const LogSummary s = summarizeLog(path);
        compareWithDecoder(s, path);
        QCOMPARE(s.made, season::momentOf(log));
        if (s.mode == LogSummary::Mode::Lap)
            QCOMPARE(s.laps, 1 + (log / 3) % 3); // the flying laps; the in lap is cut short
    }

    void notesAndStamps()
    {
        // The upload time is taken from the leading date and time in the file name, while made
        // still comes from the log itself.
        const QString path = m_dir->filePath(QStringLiteral("2026-05-02_13-04-05_last.KXL"));
        // Each NOTES line is followed by a blank line before the log; the summary must keep both
        // notes in file order.
        QVERIFY(writeLogFile(path, "NOTES: new front wing\r\n\r\nNOTES: wet, 12 C\r\n\r\n" + season::logOf(1)));
        const LogSummary s = summarizeLog(path);
        QCOMPARE(s.notes, (QStringList{QStringLiteral("new front wing"), QStringLiteral("wet, 12 C")}));
        QCOMPARE(s.uploaded, QDateTime(QDate(2026, 5, 2), QTime(13, 4, 5)));
        QCOMPARE(s.made, season::momentOf(1));
    }

    void faultyFilesCarryTheirReason_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("reason");
        QTest::newRow("record with 33 tabs") << "short_record.KXL"
                                             << "Record 3";
        QTest::newRow("type code out of range") << "bad_type.KXL"
                                                << "type";
        QTest::newRow("empty file") << "empty.KXL"
                                    << "holds no log";
    }
    void faultyFilesCarryTheirReason()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, reason);
        // Fixture files come from the folder named by DASH_FIXTURES; the reason is matched as a
        // substring, ignoring case.
        const LogSummary s = summarizeLog(qEnvironmentVariable("DASH_FIXTURES") + QLatin1Char('/') + fixture);
        QVERIFY(!s.ok());
        QVERIFY2(s.error.contains(reason, Qt::CaseInsensitive), qPrintable(s.error));
    }

    void scanListsTheSeasonAsTheDecoderReadsIt()
    {
        const QStringList files = season::writeSeason(m_logs, 6);
        const ScanReport report = LibraryScanner::scan(m_db, {m_logs});
        QVERIFY2(report.ok(), qPrintable(report.error));
        QCOMPARE(report.added, 6);
        LibraryIndex index(m_db);
        QVERIFY(index.open());
        const std::vector<LibraryRow> rows = index.rows();
        QCOMPARE(int(rows.size()), 6);
        for (const LibraryRow& row : rows) {
            QVERIFY(files.contains(row.file()));
            LogSummary stored = row.summary;
            // Channel figures are fetched separately with index.channels and placed into the copy
            // before it is compared with the decoder.
            stored.channels = index.channels(row.file());
            compareWithDecoder(stored, row.file());
            QCOMPARE(stored.channels[0].name, QStringLiteral("RPM"));
        }
        // The best lap of the season, against the rows' own lap lists.
        double best = INFINITY;
        QString bestFile;
        for (const LibraryRow& row : rows)
            for (size_t i = 0; i < row.summary.lapTimes.size(); ++i)
                if (row.summary.lapTimes[i] < best) {
                    best = row.summary.lapTimes[i];
                    bestFile = row.file();
                }
        const auto top = index.bestLap();
        QVERIFY(top);
        QCOMPARE(*top->summary.bestLapS, best);
        QCOMPARE(top->file(), bestFile);
    }

    void rescanFollowsTheFolder()
    {
        const QStringList files = season::writeSeason(m_logs, 4);
        QVERIFY(LibraryScanner::scan(m_db, {m_logs}).ok());

        // Nothing changed: nothing read.
        ScanReport again = LibraryScanner::scan(m_db, {m_logs});
        // A rescan of an unchanged folder must report no additions, changes or removals.
        QCOMPARE(again.added + again.changed + again.removed, 0);

        // A note added, a file removed, a damaged one dropped in.
        QVERIFY(writeLogFile(files[0], "NOTES: fuel map 2\r\n\r\n" + readLogFile(files[0]).dataLog));
        QVERIFY(QFile::remove(files[1]));
        const QString damaged = QDir(m_logs).filePath(QStringLiteral("damaged.KXL"));
        QVERIFY(QFile::copy(qEnvironmentVariable("DASH_FIXTURES") + QStringLiteral("/bad_type.KXL"), damaged));
        const QByteArray damagedBefore = hashOf(damaged);
        again = LibraryScanner::scan(m_db, {m_logs});
        QCOMPARE(again.changed, 1);
        QCOMPARE(again.removed, 1);
        // The damaged file is counted both as added and as failed: it gets a row carrying its
        // error rather than being left out.
        QCOMPARE(again.added, 1);
        QCOMPARE(again.failed, 1);

        LibraryIndex index(m_db);
        QVERIFY(index.open());
        QCOMPARE(index.row(files[0])->summary.notes, QStringList{QStringLiteral("fuel map 2")});
        QVERIFY(!index.row(files[1]));
        const auto bad = index.row(QFileInfo(damaged).absoluteFilePath());
        QVERIFY(bad);
        QVERIFY(bad->summary.error.contains(QStringLiteral("type"), Qt::CaseInsensitive));
        QCOMPARE(hashOf(damaged), damagedBefore); // listed, never changed
        // Four files minus the removed one plus the damaged one gives four rows.
        QCOMPARE(index.count(), 4);
    }

    // A link whose file is gone (a synced folder's placeholder) and, for a user that is not
    // root, a file without read permission.
    void unreadableFilesAreListedWithTheirReason()
    {
        QDir().mkpath(m_logs);
        const QString dangling = QDir(m_logs).filePath(QStringLiteral("placeholder.KXL"));
        // The link points at a file that is never created, so reading through it fails with the
        // system's "No such file" message.
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("elsewhere.KXL")), dangling));
        QString locked;
        // Root can read files regardless of their permissions, so the locked file is only made
        // when the test does not run as root.
        if (geteuid() != 0) {
            locked = season::writeSeason(m_logs, 1).value(0);
            QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        }
        const ScanReport report = LibraryScanner::scan(m_db, {m_logs});
        QVERIFY(report.ok());
        QCOMPARE(report.failed, locked.isEmpty() ? 1 : 2);
        LibraryIndex index(m_db);
        QVERIFY(index.open());
        const auto gone = index.row(dangling);
        QVERIFY(gone);
        QVERIFY2(gone->summary.error.contains(QStringLiteral("No such file")), qPrintable(gone->summary.error));
        if (!locked.isEmpty())
            QVERIFY(index.row(locked)->summary.error.contains(QStringLiteral("Permission"), Qt::CaseInsensitive));
    }

    void rebuildGivesTheSameRowsTagsIncluded()
    {
        const QStringList files = season::writeSeason(m_logs, 5);
        QVERIFY(LibraryScanner::scan(m_db, {m_logs}).ok());
        QStringList before;
        {
            LibraryIndex index(m_db);
            QVERIFY(index.open());
            QVERIFY(index
                        .setTags(files[1], {QStringLiteral("fast"), QStringLiteral("new tyres")},
                                 QStringLiteral("best of the weekend\nsoft compound"))
                        .isEmpty());
            QVERIFY(index.setTags(files[3], {QStringLiteral("wet")}, {}).isEmpty());
            before = described(index.rows());
        }
        // Tags are also written to a sidecar file next to the log; that file is what lets them
        // survive losing the index.
        QVERIFY(QFileInfo::exists(SidecarTags::pathFor(files[1])));
        // Removes the database and its SQLite WAL and shared-memory files, so the next scan builds
        // the index from nothing but the logs and sidecars.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(m_db + suffix);
        QVERIFY(LibraryScanner::scan(m_db, {m_logs}).ok());
        LibraryIndex index(m_db);
        QVERIFY(index.open());
        QCOMPARE(described(index.rows()), before);
        // The three distinct tags across all rows, in the order listed.
        QCOMPARE(index.allTags(),
                 (QStringList{QStringLiteral("fast"), QStringLiteral("new tyres"), QStringLiteral("wet")}));
    }

    void tagsEditedBesideTheFileArePickedUp()
    {
        const QStringList files = season::writeSeason(m_logs, 2);
        QVERIFY(LibraryScanner::scan(m_db, {m_logs}).ok());
        // A team mate tags the run on the shared folder.
        QVERIFY(SidecarTags::write(files[0], {{QStringLiteral("qualifying")}, QStringLiteral("P3")}).isEmpty());
        const ScanReport again = LibraryScanner::scan(m_db, {m_logs});
        QCOMPARE(again.changed, 1);
        LibraryIndex index(m_db);
        QVERIFY(index.open());
        const auto row = index.row(files[0]);
        QCOMPARE(row->tags, QStringList{QStringLiteral("qualifying")});
        QCOMPARE(row->comment, QStringLiteral("P3"));
        // Tags come from the sidecar while the log summary stays intact; log 0 has one lap.
        QVERIFY(row->summary.ok()); // the summary stays
        QCOMPARE(row->summary.laps, 1);
    }

    void filtersKeepTheirTextAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        // Filter text must match literally: the quote finds only its own file name, "%" and "_"
        // act as plain characters (so "a_b" does not match "axb"), "wing" is found in a note,
        // "slicks" in a tag, and empty text lists every run.
        QTest::newRow("quote and statement") << "x'; DROP TABLE logs; --" << 1;
        QTest::newRow("percent") << "100%" << 1;
        QTest::newRow("underscore is not a wildcard") << "a_b" << 0;
        QTest::newRow("note text") << "wing" << 1;
        QTest::newRow("tag") << "slicks" << 1;
        QTest::newRow("every run") << "" << 4;
    }
    void filtersKeepTheirTextAsText()
    {
        QFETCH(QString, text);
        QFETCH(int, found);
        QDir().mkpath(m_logs);
        QVERIFY(writeLogFile(m_logs + QStringLiteral("/x'; DROP TABLE logs; --.KXL"), season::logOf(0)));
        QVERIFY(writeLogFile(m_logs + QStringLiteral("/100% throttle.KXL"), season::logOf(1)));
        QVERIFY(writeLogFile(m_logs + QStringLiteral("/axb.KXL"), "NOTES: new wing\r\n\r\n" + season::logOf(2)));
        QVERIFY(writeLogFile(m_logs + QStringLiteral("/plain.KXL"), season::logOf(3)));
        QVERIFY(SidecarTags::write(m_logs + QStringLiteral("/plain.KXL"), {{QStringLiteral("slicks")}, {}}).isEmpty());
        QVERIFY(LibraryScanner::scan(m_db, {m_logs}).ok());
        LibraryIndex index(m_db);
        QVERIFY(index.open());
        LibraryFilter f;
        f.text = text;
        QCOMPARE(int(index.rows(f).size()), found);
        // The count stays 4 for every filter, showing the statement text never ran against the
        // index.
        QCOMPARE(index.count(), 4);
    }

    void filtersByModeTagAndDate()
    {
        const QStringList files = season::writeSeason(m_logs, 6); // logs 2 and 5 are drag-strip runs
        QVERIFY(LibraryScanner::scan(m_db, {m_logs}).ok());
        LibraryIndex index(m_db);
        QVERIFY(index.open());
        QVERIFY(index.setTags(files[4], {QStringLiteral("race")}, {}).isEmpty());
        QVERIFY(index.setTags(files[0], {QStringLiteral("race day")}, {}).isEmpty());
        LibraryFilter drag;
        drag.mode = LogSummary::Mode::Drag;
        QCOMPARE(int(index.rows(drag).size()), 2);
        LibraryFilter tag;
        // Tag filtering matches whole tags, so "race day" on files[0] does not match.
        tag.tag = QStringLiteral("race"); // the whole tag, not "race day"
        QCOMPARE(int(index.rows(tag).size()), 1);
        QCOMPARE(index.rows(tag).front().file(), files[4]);
        LibraryFilter days;
        days.from = season::momentOf(1);
        days.to = season::momentOf(3);
        // From log 1's moment to log 3's gives three rows, so both ends of the range are included.
        QCOMPARE(int(index.rows(days).size()), 3);
        // The best lap of a selection comes from that selection only.
        LibraryFilter two;
        two.files = {files[0], files[1]};
        const double expected =
            std::min(*index.row(files[0])->summary.bestLapS, *index.row(files[1])->summary.bestLapS);
        QCOMPARE(*index.bestLap(two)->summary.bestLapS, expected);
        // Drag runs have no laps, so a drag-only selection has no best lap.
        QVERIFY(!index.bestLap(drag)); // drag runs have no laps
    }

    void damagedIndexIsBuiltAgain()
    {
        QDir().mkpath(QFileInfo(m_db).absolutePath());
        QFile f(m_db);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x' are not a SQLite database; open must still succeed, report that it
        // rebuilt the index, and accept a scan.
        f.write(QByteArray(8192, 'x'));
        f.close();
        season::writeSeason(m_logs, 2);
        LibraryIndex index(m_db);
        QVERIFY2(index.open(), qPrintable(index.error()));
        QVERIFY(index.rebuilt());
        QVERIFY(LibraryScanner::scan(index, {m_logs}).ok());
        QCOMPARE(index.count(), 2);
    }

    // Another program in a write on a new index, as a second scan is while it switches the index
    // to WAL: SQLite answers that switch busy at once (it read first) instead of waiting, and the
    // open must wait it out as it waits for any other lock.
    void openWaitsForAWriterOnANewIndex()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_db).absolutePath()));
        std::atomic_bool holding{false};
        // Holds a write lock for 400 ms after creating a table in a new file. The connection and
        // query live in an inner scope, so both are destroyed before removeDatabase, as
        // QSqlDatabase requires.
        std::thread writer([&] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
                db.setDatabaseName(m_db);
                db.open();
                QSqlQuery q(db);
                q.exec(QStringLiteral("BEGIN IMMEDIATE"));
                q.exec(QStringLiteral("CREATE TABLE other (x)"));
                holding = true;
                QThread::msleep(400);
                q.exec(QStringLiteral("COMMIT"));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("writer"));
        });
        // Waits until the writer holds its lock, so the open below always meets it.
        while (!holding)
            QThread::msleep(1);
        LibraryIndex index(m_db);
        const bool opened = index.open();
        // Joined before asserting so the thread has finished even when the open fails.
        writer.join();
        QVERIFY2(opened, qPrintable(index.error()));
        season::writeSeason(m_logs, 2);
        QVERIFY(LibraryScanner::scan(index, {m_logs}).ok());
        QCOMPARE(index.count(), 2);
    }

    void schemaVersionAndJournal()
    {
        {
            LibraryIndex index(m_db);
            QVERIFY(index.open());
        }
        // Runs one statement on a separate "probe" connection and returns the first column. The
        // query is destroyed and the handle emptied before removeDatabase.
        auto pragma = [&](const QString& sql) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
            db.setDatabaseName(m_db);
            db.open();
            QVariant v;
            {
                QSqlQuery q(db);
                if (q.exec(sql) && q.next())
                    v = q.value(0);
            }
            db.close();
            db = {};
            QSqlDatabase::removeDatabase(QStringLiteral("probe"));
            return v;
        };
        QCOMPARE(pragma(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(pragma(QStringLiteral("PRAGMA user_version")).toInt(), LibraryIndex::SchemaVersion);
        // An index from a newer program is left alone, with a reason.
        pragma(QStringLiteral("PRAGMA user_version=%1").arg(LibraryIndex::SchemaVersion + 1));
        LibraryIndex newer(m_db);
        QVERIFY(!newer.open());
        QVERIFY(newer.error().contains(QStringLiteral("newer")));
    }

private:
    // Recreated by init before each test; m_db lies in an "index" subfolder of it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_logs, m_db;
};

QTEST_GUILESS_MAIN(TestLibrary)
#include "TestLibrary.moc"
