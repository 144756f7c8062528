// dashctl library as a user runs it: scan, list, find and best on a generated season, its exit
// statuses, and two scans of one index at once.
#include "core/library/LibraryIndex.h"
#include "core/library/LogSummary.h"
#include "core/logs/LogFile.h"
#include "support/SeasonLogs.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Outcome of one dashctl run; status stays -1 when the process crashed or did not finish in time,
// so no comparison against 0, 1 or 2 can pass by accident.
struct Run {
    int status = -1;
    QByteArray out, err;
};

// Starts dashctl without waiting, so two runs can overlap; the caller owns the returned process
// and must hand it to finish, which deletes it.
QProcess* start(const QStringList& args)
{
    auto* p = new QProcess;
    p->start(QStringLiteral(DASHCTL_PATH), args);
    return p;
}

// Waits up to 120 s; a timeout or crash leaves status at -1 and kills a process still running.
// Both streams are read afterwards, so stderr is there for failure messages.
Run finish(QProcess* p)
{
    Run r;
    if (p->waitForFinished(120000) && p->exitStatus() == QProcess::NormalExit)
        r.status = p->exitCode();
    else
        p->kill();
    r.out = p->readAllStandardOutput();
    r.err = p->readAllStandardError();
    delete p;
    return r;
}

Run dashctl(const QStringList& args) { return finish(start(args)); }

// Returns the first row of SQLite's integrity check, "ok" for a sound file, or an empty string if
// the file cannot be opened or queried. A private connection name keeps it apart from any other
// connection in the test.
QString integrity(const QString& db)
{
    QString result;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        c.setDatabaseName(db);
        if (c.open()) {
            QSqlQuery q(c);
            if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
                result = q.value(0).toString();
        }
    }
    // The connection and query live in the inner block so they are destroyed before the name is
    // removed; otherwise Qt warns the connection is still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}
} // namespace

class TestDashctlLibrary : public QObject {
    Q_OBJECT
private slots:
    void scanListFindBest()
    {
        QTemporaryDir dir;
        const QString logs = dir.filePath(QStringLiteral("logs"));
        const QString db = dir.filePath(QStringLiteral("season.db"));
        const QStringList files = season::writeSeason(logs, 6);
        // Only file 4 gets a notes header, put in front of its unchanged data, so the find for
        // "wing" later has exactly one match.
        QVERIFY(writeLogFile(files[4], "NOTES: rear wing +2\r\n\r\n" + readLogFile(files[4]).dataLog));

        const Run scan = dashctl({QStringLiteral("library"), QStringLiteral("scan"), logs, QStringLiteral("--db"), db});
        QCOMPARE(scan.status, 0);
        // The index file is new, so all six logs count as new.
        QVERIFY(scan.out.startsWith("6 logs: 6 new"));

        const Run list = dashctl(
            {QStringLiteral("library"), QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("--db"), db});
        QCOMPARE(list.status, 0);
        const QJsonArray rows = QJsonDocument::fromJson(list.out).array();
        QCOMPARE(rows.size(), 6);
        // The best lap is worked out here from each row's lap times, starting above any real lap,
        // and remembered with its file so the best command can be checked against it.
        double best = 1e9;
        QString bestFile;
        for (const QJsonValue& v : rows) {
            const QJsonObject o = v.toObject();
            for (const char* key : {"file", "mode", "duration_s", "laps", "best_lap_s", "best_lap", "error"})
                QVERIFY2(o.contains(QLatin1String(key)), key);
            // Each listed row is checked against a summary made in this process from the same
            // file, so the index must store what the summary code reports.
            const LogSummary s = summarizeLog(o[QStringLiteral("file")].toString());
            QCOMPARE(o[QStringLiteral("mode")].toString(), LogSummary::modeName(s.mode));
            QCOMPARE(o[QStringLiteral("duration_s")].toDouble(), s.durationS);
            QCOMPARE(o[QStringLiteral("laps")].toInt(), s.laps);
            QCOMPARE(o[QStringLiteral("best_lap_s")].isNull(), !s.bestLapS.has_value());
            QVERIFY(o[QStringLiteral("error")].isNull());
            for (const QJsonValue& lap : o[QStringLiteral("lap_times_s")].toArray())
                if (lap.toDouble() < best) {
                    best = lap.toDouble();
                    bestFile = s.file;
                }
        }

        const Run top = dashctl(
            {QStringLiteral("library"), QStringLiteral("best"), QStringLiteral("--json"), QStringLiteral("--db"), db});
        QCOMPARE(top.status, 0);
        const QJsonObject b = QJsonDocument::fromJson(top.out).object();
        QCOMPARE(b[QStringLiteral("best_lap_s")].toDouble(), best);
        QCOMPARE(b[QStringLiteral("file")].toString(), bestFile);

        const Run found = dashctl(
            {QStringLiteral("library"), QStringLiteral("find"), QStringLiteral("wing"), QStringLiteral("--db"), db});
        QCOMPARE(found.status, 0);
        // Trimming drops the final newline, so a heading plus one matching run gives two lines,
        // the run's line starting with its path and a tab.
        const QList<QByteArray> lines = found.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 2); // the heading and the one run
        QVERIFY(lines[1].startsWith(files[4].toLocal8Bit() + '\t'));
    }

    // Usage errors exit with 2, a well-formed command that fails exits with 1, help exits with 0.
    void exitStatuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("no subcommand") << QStringList{} << 2;
        QTest::newRow("unknown subcommand") << QStringList{QStringLiteral("sort")} << 2;
        QTest::newRow("list takes no file") << QStringList{QStringLiteral("list"), QStringLiteral("x")} << 2;
        QTest::newRow("find needs text") << QStringList{QStringLiteral("find")} << 2;
        QTest::newRow("best of an empty library") << QStringList{QStringLiteral("best")} << 1;
        QTest::newRow("an index that cannot be made")
            << QStringList{QStringLiteral("list"), QStringLiteral("--db"), QStringLiteral("/proc/no/library.db")} << 1;
        QTest::newRow("help") << QStringList{QStringLiteral("scan"), QStringLiteral("--help")} << 0;
    }
    void exitStatuses()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QTemporaryDir dir;
        // Each row gets its own fresh index unless it names one, so no row reads or writes the
        // default index.
        if (!args.contains(QStringLiteral("--db")))
            args << QStringLiteral("--db") << dir.filePath(QStringLiteral("empty.db"));
        // Only the empty row ends up with two arguments: "sort" plus the two --db words makes
        // three, "list x" makes four.
        if (args.size() == 2) // no subcommand: --db alone is not one
            args.clear();
        QCOMPARE(dashctl(QStringList{QStringLiteral("library")} + args).status, status);
    }

    // Two programs scanning one index at once (the editor and a script, or two editors on a
    // shared folder): both succeed and the index holds each run once, whole.
    void twoScansAtOnce()
    {
        QTemporaryDir dir;
        const QString logs = dir.filePath(QStringLiteral("logs"));
        const QString db = dir.filePath(QStringLiteral("shared.db"));
        const QStringList files = season::writeSeason(logs, 12);
        for (int round = 0; round < 2; ++round) {
            if (round == 1) { // the second round finds changes to write as well
                QVERIFY(writeLogFile(files[0], "NOTES: round two\r\n\r\n" + readLogFile(files[0]).dataLog));
                QVERIFY(QFile::remove(files[1]));
            }
            const QStringList args{QStringLiteral("library"), QStringLiteral("scan"), logs, QStringLiteral("--db"), db};
            // Both scans start before either is waited on, so they write the shared index at the
            // same time.
            QProcess* a = start(args);
            QProcess* b = start(args);
            const Run ra = finish(a), rb = finish(b);
            QVERIFY2(ra.status == 0, ra.err.constData());
            QVERIFY2(rb.status == 0, rb.err.constData());
            QCOMPARE(integrity(db), QStringLiteral("ok"));
            LibraryIndex index(db);
            QVERIFY(index.open());
            // Round two's scans must both update file 0 and drop the removed file 1, leaving 11
            // runs rather than 12 or a duplicate.
            QCOMPARE(index.count(), round == 0 ? 12 : 11);
            for (const LibraryRow& row : index.rows()) {
                QVERIFY(row.summary.ok());
                // Every run keeps all 33 channels, so neither scan left a run half-written.
                QCOMPARE(int(index.channels(row.file()).size()), 33);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestDashctlLibrary)
#include "TestDashctlLibrary.moc"
