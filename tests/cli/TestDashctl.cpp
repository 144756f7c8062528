// dashctl as a user runs it: the real program against fixture files and against the simulated
// dash on a pseudo-terminal.
#include "core/base/CsvWriter.h"
#include "core/logs/LogFile.h"
#include "sim/ConfigMemory.h"
#include "sim/DashSimulator.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct Run {
    int status = -1;
    QByteArray out, err;
};

Run dashctl(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(DASHCTL_PATH), args);
    Run r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QString fixture(const char* name) { return qEnvironmentVariable("DASH_FIXTURES") + QLatin1Char('/') + QLatin1String(name); }
} // namespace

class TestDashctl : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString tmp(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

private slots:
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("nothing") << QStringList{} << 2;
        QTest::newRow("unknown command") << QStringList{"fly"} << 2;
        QTest::newRow("unknown log command") << QStringList{"log", "plot", "x.KXL"} << 2;
        QTest::newRow("csv without file") << QStringList{"log", "csv"} << 2;
        QTest::newRow("upload without port") << QStringList{"upload", "-o", "x.KXL"} << 2;
        QTest::newRow("bad settings") << QStringList{"upload", "--port", "/dev/null", "--settings", "fast", "-o", "x.KXL"} << 2;
        QTest::newRow("diff with one file") << QStringList{"config", "diff", "a.KXC"} << 2;
        QTest::newRow("missing log file") << QStringList{"log", "info", "/nonexistent/x.KXL"} << 1;
        QTest::newRow("absent port") << QStringList{"map", "read", "--port", "/dev/nonexistent-dash", "-o", "x.KXM"} << 1;
        QTest::newRow("malformed log") << QStringList{"log", "csv", fixture("bad_type.KXL")} << 1;
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        const Run r = dashctl(args);
        QCOMPARE(r.status, status);
        const QList<QByteArray> errLines = r.err.trimmed().split('\n');
        QVERIFY2(r.err.startsWith("dashctl: ") || args.isEmpty(), r.err.constData());
        if (!args.isEmpty())
            QCOMPARE(errLines.size(), 1);
    }

    void help()
    {
        for (const QStringList& args : {QStringList{"--help"}, QStringList{"log", "csv", "--help"}, QStringList{"upload", "--help"},
                                        QStringList{"config", "burn", "--help"}, QStringList{"map", "read", "--help"}}) {
            const Run r = dashctl(args);
            QCOMPARE(r.status, 0);
            QVERIFY(!r.out.isEmpty());
        }
    }

    void logInfo()
    {
        const Run drag = dashctl({"log", "info", fixture("dragstrip.KXL")});
        QCOMPARE(drag.status, 0);
        QVERIFY(drag.out.contains("Mode:             drag strip"));
        QVERIFY(drag.out.contains(" 0  RPM  (type 1)") || drag.out.contains("\n0  RPM  (type 1)"));
        QVERIFY(drag.out.contains("Start"));
        QVERIFY(drag.out.contains("1320 ft"));
        const Run laps = dashctl({"log", "info", fixture("laps.KXL")});
        QCOMPARE(laps.status, 0);
        QVERIFY(laps.out.contains("Mode:             lap"));
        QVERIFY(laps.out.contains("Lap 2  (previous lap"));
    }

    void logCsv()
    {
        const Run r = dashctl({"log", "csv", fixture("dragstrip.KXL"), "-o", tmp("run.csv")});
        QCOMPARE(r.status, 0);
        QFile f(tmp("run.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> rows = f.readAll().split('\n');
        QVERIFY(rows.first().startsWith("time_s,RPM,Speed,"));
        QCOMPARE(rows.first().count(','), 33);
        QVERIFY(rows.size() > 100);
        QVERIFY(rows[1].startsWith("0.0,"));
        QVERIFY(rows[2].startsWith("0.1,"));
        QCOMPARE(rows[1].count(','), 33);

        const Run raw = dashctl({"log", "csv", fixture("dragstrip.KXL"), "--raw"});
        QCOMPARE(raw.status, 0);
        QCOMPARE(raw.out.count('\n'), qsizetype(rows.size() - 1));
        QVERIFY(raw.out != f.fileName().toLatin1());
    }

    // A range in seconds gives exactly the full CSV's rows of the samples in it, ends included.
    void logCsvRange_data()
    {
        QTest::addColumn<QStringList>("range");
        QTest::addColumn<int>("first"); // sample numbers
        QTest::addColumn<int>("last");
        QTest::newRow("12.3 to 15") << QStringList{"--from", "12.3", "--to", "15"} << 123 << 150;
        QTest::newRow("from 330 to the end") << QStringList{"--from", "330"} << 3300 << 3334;
        QTest::newRow("up to the first sample") << QStringList{"--to", "0"} << 0 << 0;
        QTest::newRow("after the end") << QStringList{"--from", "1000"} << 1 << 0;
        QTest::newRow("raw, 0.05 to 0.25") << QStringList{"--raw", "--from", "0.05", "--to", "0.25"} << 1 << 2;
    }
    void logCsvRange()
    {
        QFETCH(QStringList, range);
        QFETCH(int, first);
        QFETCH(int, last);
        const QStringList raw = range.contains("--raw") ? QStringList{"--raw"} : QStringList{};
        const Run full = dashctl(QStringList{"log", "csv", fixture("laps.KXL")} + raw);
        const Run part = dashctl(QStringList{"log", "csv", fixture("laps.KXL")} + range);
        QCOMPARE(part.status, 0);
        const QList<QByteArray> all = full.out.split('\n');
        const QList<QByteArray> rows = part.out.split('\n');
        QCOMPARE(rows.first(), all.first());
        QCOMPARE(rows.mid(1, rows.size() - 2), all.mid(1 + first, last - first + 1));
    }

    void logCsvRangeRefusals_data()
    {
        QTest::addColumn<QStringList>("range");
        QTest::newRow("not a number") << QStringList{"--from", "soon"};
        QTest::newRow("from after to") << QStringList{"--from", "5", "--to", "3"};
    }
    void logCsvRangeRefusals()
    {
        QFETCH(QStringList, range);
        const Run r = dashctl(QStringList{"log", "csv", fixture("laps.KXL")} + range);
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }

    // The run report: one A4 page whose text holds the drag-strip times, the statistics with
    // channel names, the notes and the header (read back with pdftotext from poppler-utils).
    void logReport()
    {
        const LogFileRead read = readLogFile(fixture("dragstrip.KXL"));
        QVERIFY(writeLogFile(tmp("noted.KXL"), "NOTES: fuel map 2\r\n\r\n" + read.dataLog));
        const Run r = dashctl({"log", "report", tmp("noted.KXL"), "-o", tmp("run.pdf")});
        QCOMPARE(r.status, 0);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {tmp("run.pdf")});
        QVERIFY2(info.waitForFinished(20000), "pdfinfo (poppler-utils) is needed");
        const QByteArray pages = info.readAllStandardOutput();
        QVERIFY2(pages.contains("Pages:           1"), pages.constData());
        QVERIFY(pages.contains("842 x 595")); // A4 landscape
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), tmp("run.pdf"), QStringLiteral("-")});
        QVERIFY2(text.waitForFinished(20000), "pdftotext (poppler-utils) is needed");
        const QByteArray page = text.readAllStandardOutput();
        for (const char* expected : {"NOTES: fuel map 2", "Quarvelin Dash Log", "Date Created", "Drag strip",
                                     "60 ft              1.700", "1320 ft           11.200", "Statistics",
                                     "0. RPM         6871     895    5430", "8.Battery      13.90   13.90   13.90"})
            QVERIFY2(page.contains(expected), expected);

        QCOMPARE(dashctl({"log", "report", tmp("noted.KXL")}).status, 2); // no -o
        QCOMPARE(dashctl({"log", "report", tmp("missing.KXL"), "-o", tmp("x.pdf")}).status, 1);
        QCOMPARE(dashctl({"log", "report", tmp("noted.KXL"), "-o", tmp("no such folder/x.pdf")}).status, 1);
    }

    void csvQuoting()
    {
        QCOMPARE(Csv::field("Oil Press"), QByteArray("Oil Press"));
        QCOMPARE(Csv::field("Temp, C"), QByteArray("\"Temp, C\""));
        QCOMPARE(Csv::field("6\" wheel"), QByteArray("\"6\"\" wheel\""));
        QCOMPARE(Csv::row({"a", "b,c"}), QByteArray("a,\"b,c\"\r\n"));
    }

    void logStats()
    {
        const Run r = dashctl({"log", "stats", fixture("dragstrip.KXL")});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.count("--> "), 33);
        QVERIFY(r.out.contains("--> 0. RPM\t\tMax "));
    }

    void againstTheSimulatedDash()
    {
        DashSimulator sim;
        QVERIFY(sim.start());
        const QString port = sim.devicePath();

        const Run up = dashctl({"upload", "--port", port, "--last", "-o", tmp("last.KXL")});
        QVERIFY2(up.status == 0, up.err.constData());
        const LogFileRead log = readLogFile(tmp("last.KXL"));
        QVERIFY(log.result.ok);
        QVERIFY(log.dataLog.startsWith("Quarvelin Dash Log file Ver 1.0 "));
        QVERIFY(log.dataLog.contains('\x1e'));

        const Run read = dashctl({"config", "read", "--port", port, "-o", tmp("a.KXC")});
        QVERIFY2(read.status == 0, read.err.constData());
        const Run same = dashctl({"config", "diff", tmp("a.KXC"), tmp("a.KXC")});
        QCOMPARE(same.status, 0);
        QVERIFY(same.out.isEmpty());

        // One byte changed: the diff names it, the burn puts it into the dash.
        QFile a(tmp("a.KXC"));
        QVERIFY(a.open(QIODevice::ReadOnly));
        QByteArray text = a.readAll();
        int old = 0;
        sim.withDash([&](SimDash& d) { old = d.handler<ConfigMemory>()->at(2, 0); });
        const qsizetype at = text.indexOf("START~2");
        qsizetype value = text.indexOf('\n', at) + 1;
        while (text[value] == ' ' || text[value] == '\t')
            ++value;
        const qsizetype valueEnd = text.indexOf('\t', value);
        const int changed = (old + 1) % 256;
        text.replace(value, valueEnd - value, QByteArray::number(changed).rightJustified(3, '0'));
        QFile b(tmp("b.KXC"));
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write(text);
        b.close();
        const Run diff = dashctl({"config", "diff", tmp("a.KXC"), tmp("b.KXC")});
        QCOMPARE(diff.status, 1);
        QCOMPARE(diff.out, "block 2 offset 0: " + QByteArray::number(old) + " -> " + QByteArray::number(changed) + "\n");

        const Run burn = dashctl({"config", "burn", tmp("b.KXC"), "--port", port});
        QVERIFY2(burn.status == 0, burn.err.constData());
        int now = -1;
        sim.withDash([&](SimDash& d) { now = d.handler<ConfigMemory>()->at(2, 0); });
        QCOMPARE(now, changed);

        const Run map = dashctl({"map", "read", "--port", port, "-o", tmp("m.KXM")});
        QVERIFY2(map.status == 0, map.err.constData());
        QCOMPARE(QFile(tmp("m.KXM")).size(), 4097);
    }

    void aSilentDashFailsCleanly()
    {
        DashSimulator sim;
        QVERIFY(sim.start());
        sim.withDash([](SimDash& d) { d.faults.silent = true; });
        const Run read = dashctl({"config", "read", "--port", sim.devicePath(), "-o", tmp("silent.KXC")});
        QCOMPARE(read.status, 1);
        QVERIFY(!QFile::exists(tmp("silent.KXC")));
        QVERIFY(read.err.startsWith("dashctl: the read failed"));
    }
};

QTEST_GUILESS_MAIN(TestDashctl)
#include "TestDashctl.moc"
