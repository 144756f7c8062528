// dashctl as a user runs it: the real program against fixture files and against the simulated
// dash on a pseudo-terminal.
#include "cli/PortCommands.h"
#include "core/base/CsvWriter.h"
#include "core/config/ConfigImage.h"
#include "core/logs/LogFile.h"
#include "core/port/DeviceMap.h"
#include "sim/ConfigMemory.h"
#include "sim/DashSimulator.h"
#include "sim/EcuMemory.h"
#include "sim/LogGenerator.h"
#include "sim/LogUploadSim.h"
#include "support/DashctlRun.h"
#include "support/FakeSerialDevices.h"
#include "support/LogText.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
using Run = DashctlRun;

// Concatenates blocks 1 to 8 of the simulated configuration memory, read under withDash, so that
// it compares with imageBlocks of a file.
QByteArray memoryImage(DashSimulator& sim)
{
    QByteArray all;
    sim.withDash([&](SimDash& d) {
        for (int n = 1; n <= 8; ++n)
            all += d.handler<ConfigMemory>()->block(n);
    });
    return all;
}

// A copy of every byte the PC has sent so far; tests note its size before a command and take mid()
// after it to see only that command's bytes.
QByteArray wire(DashSimulator& sim)
{
    QByteArray bytes;
    sim.withDash([&](SimDash& d) { bytes = d.received; });
    return bytes;
}

// Each parsed block is taken as 256 bytes so the result lines up with memoryImage; a file that
// does not parse gives an empty array, which matches no real image.
QByteArray imageBlocks(const QString& path)
{
    const ConfigImage::ImageParse p = ConfigImage::parseImage(ConfigImage::readFile(path).text);
    QByteArray all;
    for (const auto& b : p.blocks)
        all += QByteArray(reinterpret_cast<const char*>(b.data()), 256);
    return p.ok ? all : QByteArray();
}

// Only lines ending in CR are kept, with the CR removed, so the empty piece after the final LF
// drops out; a missing file gives an empty list.
QList<QByteArray> historyLines(const QString& folder)
{
    QFile f(folder + "/burns.log");
    QList<QByteArray> lines;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.endsWith('\r'))
                lines.append(l.chopped(1));
    return lines;
}

// The PDF's text with its layout kept; empty when pdftotext does not finish within 20 seconds.
QByteArray pdfText(const QString& path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    return text.waitForFinished(20000) ? text.readAllStandardOutput() : QByteArray();
}

// A lap-mode log of laps of the lengths given (in samples), ending `stub` samples into one more.
ByteText lapLog(const QList<int>& lengths, int stub)
{
    using namespace logtext;
    // A header of identification, types and names, then one record per sample with every value 0
    // except the lap number.
    ByteText log = identification("QL1Cb2") + types(same("0")) + names(numbered("N"));
    int n = 0;
    // The loop runs over lengths.size() + 1 laps, the last of stub samples; for example lengths
    // {30, 40, 35} and stub 10 give 115 records numbered 0 to 114, carrying laps 1 to 4 in value
    // 31.
    for (int lap = 0; lap <= lengths.size(); ++lap)
        for (int i = 0; i < (lap < lengths.size() ? lengths[lap] : stub); ++i) {
            QList<ByteText> values = same("0");
            values[31] = ByteText::number(lap + 1);
            log += record(n++, values);
        }
    return log;
}
} // namespace

class TestDashctl : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // A path inside the temporary directory, which lives as long as the test object, so each test
    // uses file names of its own.
    QString tmp(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

private slots:
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        // Status 2 stands for a refused command line, 1 for a failure while running (a missing
        // file, an absent port, a malformed log).
        QTest::newRow("nothing") << QStringList{} << 2;
        QTest::newRow("unknown command") << QStringList{"fly"} << 2;
        QTest::newRow("unknown log command") << QStringList{"log", "plot", "x.KXL"} << 2;
        QTest::newRow("csv without file") << QStringList{"log", "csv"} << 2;
        QTest::newRow("upload without port") << QStringList{"upload", "-o", "x.KXL"} << 2;
        QTest::newRow("bad settings") << QStringList{"upload", "--port", "/dev/null", "--settings",
                                                     "fast",   "-o",     "x.KXL"}
                                      << 2;
        QTest::newRow("diff with one file") << QStringList{"config", "diff", "a.KXC"} << 2;
        QTest::newRow("missing log file") << QStringList{"log", "info", "/nonexistent/x.KXL"} << 1;
        QTest::newRow("absent port") << QStringList{"map", "read", "--port", "/dev/nonexistent-dash", "-o", "x.KXM"}
                                     << 1;
        QTest::newRow("ports with an argument") << QStringList{"ports", "Com1"} << 2;
        QTest::newRow("malformed log") << QStringList{"log", "csv", fixture("bad_type.KXL")} << 1;
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        const Run r = dashctl(args);
        QCOMPARE(r.status, status);
        const QList<QByteArray> errLines = r.err.trimmed().split('\n');
        // Every failure must be one line starting with "dashctl: "; with no arguments at all only
        // the status is checked.
        QVERIFY2(r.err.startsWith("dashctl: ") || args.isEmpty(), r.err.constData());
        if (!args.isEmpty())
            QCOMPARE(errLines.size(), 1);
    }

    void help()
    {
        for (const QStringList& args :
             {QStringList{"--help"}, QStringList{"log", "csv", "--help"}, QStringList{"upload", "--help"},
              QStringList{"config", "burn", "--help"}, QStringList{"config", "restore", "--help"},
              QStringList{"map", "read", "--help"}, QStringList{"map", "burn", "--help"}}) {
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
        // The RPM entry of the channel list is accepted with a space before it or at the start of
        // a line.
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
        // 33 commas make 34 columns, time and 33 channels; rows 1 and 2 start at 0.0 and 0.1, the
        // samples 0.1 s apart.
        QVERIFY(rows.first().startsWith("time_s,RPM,Speed,"));
        QCOMPARE(rows.first().count(','), 33);
        QVERIFY(rows.size() > 100);
        QVERIFY(rows[1].startsWith("0.0,"));
        QVERIFY(rows[2].startsWith("0.1,"));
        QCOMPARE(rows[1].count(','), 33);

        const Run raw = dashctl({"log", "csv", fixture("dragstrip.KXL"), "--raw"});
        QCOMPARE(raw.status, 0);
        // The file's newline count is rows.size() - 1, since splitting leaves an empty piece after
        // the last newline; --raw on stdout must give as many lines.
        QCOMPARE(raw.out.count('\n'), qsizetype(rows.size() - 1));
        QVERIFY(raw.out != f.fileName().toLatin1());
    }

    // A range in seconds gives exactly the full CSV's rows of the samples in it, ends included.
    void logCsvRange_data()
    {
        QTest::addColumn<QStringList>("range");
        QTest::addColumn<int>("first"); // sample numbers
        QTest::addColumn<int>("last");
        // At 0.1 s a sample, 12.3 s is sample 123 and 15 s sample 150, both ends included.
        QTest::newRow("12.3 to 15") << QStringList{"--from", "12.3", "--to", "15"} << 123 << 150;
        QTest::newRow("from 330 to the end") << QStringList{"--from", "330"} << 3300 << 3334;
        QTest::newRow("up to the first sample") << QStringList{"--to", "0"} << 0 << 0;
        // With first 1 and last 0, all.mid(2, 0) is empty: a range starting after the end yields
        // the header alone.
        QTest::newRow("after the end") << QStringList{"--from", "1000"} << 1 << 0;
        // With --raw for both runs, 0.05 to 0.25 s takes samples 1 and 2, at 0.1 and 0.2 s.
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
        // rows.mid(1, size - 2) drops the header and the empty piece after the last newline;
        // all.mid(1 + first, ...) skips the header, so for 12.3 to 15 it is all.mid(124, 28).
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
        // A refused range gives status 2, an error and nothing on stdout.
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }

    // The run report: one A4 page whose text holds the drag-strip times, the statistics with
    // channel names, the notes and the header (read back with pdftotext from poppler-utils).
    void logReport()
    {
        const LogFileRead read = readLogFile(fixture("dragstrip.KXL"));
        // A notes line and a blank line are put before the fixture's log so the report has notes
        // to show.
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
        // These strings carry the column spacing of pdftotext -layout, so moving a column of the
        // report breaks them.
        for (const char* expected : {"NOTES: fuel map 2", "Quarvelin Dash Log", "Date Created", "Drag strip",
                                     "60 ft              1.700", "1320 ft           11.200", "Statistics",
                                     "0. RPM         6871     895    5430", "8.Battery      13.90   13.90   13.90"})
            QVERIFY2(page.contains(expected), expected);

        // No -o is a refused command line (2); a missing log and an output folder that does not
        // exist are failures while running (1).
        QCOMPARE(dashctl({"log", "report", tmp("noted.KXL")}).status, 2); // no -o
        QCOMPARE(dashctl({"log", "report", tmp("missing.KXL"), "-o", tmp("x.pdf")}).status, 1);
        QCOMPARE(dashctl({"log", "report", tmp("noted.KXL"), "-o", tmp("no such folder/x.pdf")}).status, 1);
    }

    // Every lap with its start, time and whether it is complete; the best among the complete.
    void logLaps()
    {
        const Run json = dashctl({"log", "laps", fixture("laps.KXL"), "--json"});
        QCOMPARE(json.status, 0);
        const QJsonObject doc = QJsonDocument::fromJson(json.out).object();
        const QJsonArray laps = doc.value("laps").toArray();
        // The fixture holds four laps, the last unfinished; lap 2 is best at 83.7 s, just under
        // lap 1's 83.8 s.
        QCOMPARE(laps.size(), 4);
        QCOMPARE(laps[0].toObject().value("lap").toDouble(), 1.0);
        QCOMPARE(laps[0].toObject().value("start_s").toDouble(), 43.8);
        QCOMPARE(laps[0].toObject().value("time_s").toDouble(), 83.8);
        QVERIFY(laps[0].toObject().value("complete").toBool());
        QVERIFY(!laps[3].toObject().value("complete").toBool()); // the log ends in lap 4
        QCOMPARE(doc.value("best").toDouble(), 2.0);

        const Run plain = dashctl({"log", "laps", fixture("laps.KXL")});
        QCOMPARE(plain.status, 0);
        QVERIFY2(plain.out.contains("unfinished") && plain.out.contains("Best lap: 2 (83.7 s)"), plain.out.constData());

        // lapLog({}, 30) has only its unfinished stub lap, so no lap is complete and best is null.
        QVERIFY(writeLogFile(tmp("stub.KXL"), lapLog({}, 30)));
        const Run none = dashctl({"log", "laps", tmp("stub.KXL"), "--json"});
        QCOMPARE(none.status, 0);
        QVERIFY(QJsonDocument::fromJson(none.out).object().value("best").isNull());
    }

    // The comparison as CSV: the best laps by default, the laps named, Start on Start for drag runs.
    void logCompare()
    {
        // At 0.1 s a sample, slow has laps of 3.0, 4.0 and 3.5 s, fast of 3.2, 2.5 and 4.5 s, each
        // followed by a stub of 10 samples; by default each side's best complete lap is used.
        QVERIFY(writeLogFile(tmp("slow.KXL"), lapLog({30, 40, 35}, 10)));
        QVERIFY(writeLogFile(tmp("fast.KXL"), lapLog({32, 25, 45}, 10)));
        Run r = dashctl({"log", "compare", tmp("slow.KXL"), tmp("fast.KXL"), "-o", tmp("cmp.csv")});
        QCOMPARE(r.status, 0);
        QFile f(tmp("cmp.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QList<QByteArray> rows = f.readAll().split('\n');
        QVERIFY(rows[0].startsWith("time_s,ref_time_s,gap_s,N0,ref:N0,N1,ref:N1,"));
        // 68 commas make 69 columns: time, reference time, gap, then each of 33 channels twice.
        QCOMPARE(rows[0].count(','), 2 + 66);
        // Lap 1 (3.0 s, from 0) against the reference's lap 2 (2.5 s, from 3.2 s): behind by 0.5 s
        // at the lap's end.
        QCOMPARE(rows.size(), 1 + 31 + 1);
        QVERIFY2(rows[1].startsWith("0.0,3.200,0.000,"), rows[1].constData());
        // At 3.0 s slow's lap 1 ends; fast's lap 2 ends at 3.2 + 2.5 = 5.7 s, and the gap is 2.5 -
        // 3.0 = -0.5.
        QVERIFY2(rows[31].startsWith("3.0,5.700,-0.500,"), rows[31].constData());

        r = dashctl(
            {"log", "compare", tmp("slow.KXL"), tmp("fast.KXL"), "--lap", "2", "--ref-lap", "3", "-o", tmp("cmp.csv")});
        QCOMPARE(r.status, 0);
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        rows = f.readAll().split('\n');
        // Slow's lap 2 runs from 3.0 s for 4.0 s, so row 41 is 7.0; fast's lap 3 ends at 5.7 + 4.5
        // = 10.2; the gap is 4.5 - 4.0 = 0.5.
        QVERIFY2(rows[41].startsWith("7.0,10.200,0.500,"), rows[41].constData()); // 4.0 s against 4.5 s

        // An unfinished lap, a lap that is not there, a missing -o, a lap for a drag run.
        QCOMPARE(dashctl({"log", "compare", tmp("slow.KXL"), tmp("fast.KXL"), "--lap", "4", "-o", tmp("x.csv")}).status,
                 1);
        // Lap 9 does not exist, and like the unfinished lap 4 it fails while running with status
        // 1.
        QCOMPARE(dashctl({"log", "compare", tmp("slow.KXL"), tmp("fast.KXL"), "--lap", "9", "-o", tmp("x.csv")}).status,
                 1);
        // Without -o the command line is refused with status 2.
        QCOMPARE(dashctl({"log", "compare", tmp("slow.KXL"), tmp("fast.KXL")}).status, 2);
        // --lap for a drag-strip log is refused as a command line error, status 2.
        QCOMPARE(dashctl({"log", "compare", fixture("dragstrip.KXL"), fixture("dragstrip.KXL"), "--lap", "1", "-o",
                          tmp("x.csv")})
                     .status,
                 2);
        // Drag runs are lined up Start on Start, and stderr says so.
        r = dashctl({"log", "compare", fixture("dragstrip.KXL"), fixture("dragstrip.KXL"), "-o", tmp("drag.csv")});
        QCOMPARE(r.status, 0);
        QVERIFY(r.err.contains("Start on Start"));
    }

    // The report lists every lap, however many: those beyond the first page's room run on to a
    // second; the best is marked, and the unfinished one.
    void logReportListsEveryLap()
    {
        // Laps 1 to 60 are 30 to 36 samples (30 + lap % 7) except lap 48 at 20, the single best at
        // 2.0 s; the 12-sample stub makes an unfinished lap 61.
        QList<int> lengths;
        for (int lap = 1; lap <= 60; ++lap)
            lengths << (lap == 48 ? 20 : 30 + lap % 7);
        QVERIFY(writeLogFile(tmp("many.KXL"), lapLog(lengths, 12)));
        const Run r = dashctl({"log", "report", tmp("many.KXL"), "-o", tmp("many.pdf")});
        QCOMPARE(r.status, 0);
        const QByteArray text = pdfText(tmp("many.pdf"));
        QVERIFY2(!text.isEmpty(), "pdftotext (poppler-utils) is needed");
        // "best" must appear exactly once, marking only lap 48.
        QCOMPARE(text.count("best"), 1);
        QVERIFY2(text.contains("Laps (continued)"), text.constData());
        QRegularExpression best(QStringLiteral("\\b48\\s+2\\.0\\s+[0-9.]+\\s+best"));
        QVERIFY2(best.match(QString::fromLatin1(text)).hasMatch(), text.constData());
        // un.{1,2}nished matches whether the fi comes out of the PDF as one character or two.
        QVERIFY(QRegularExpression(QStringLiteral("\\b61\\s+-\\s+[0-9.]+\\s+un.{1,2}nished"))
                    .match(QString::fromUtf8(text))
                    .hasMatch());
        // Each lap 1 to 61 needs its number after whitespace or at a line start, so lap 1 cannot
        // match inside 11, followed by a time or "-" and then a number with one decimal.
        for (int lap = 1; lap <= 61; ++lap)
            QVERIFY2(QRegularExpression(QStringLiteral("(^|\\s)%1\\s+(-|[0-9]+\\.[0-9])\\s+[0-9]+\\.[0-9]").arg(lap))
                         .match(QString::fromLatin1(text))
                         .hasMatch(),
                     qPrintable(QString::number(lap)));
    }

    void csvQuoting()
    {
        // A field is quoted only when it holds a comma or a quote, inner quotes are doubled, and a
        // row ends in CR LF.
        QCOMPARE(Csv::field("Oil Press"), QByteArray("Oil Press"));
        QCOMPARE(Csv::field("Temp, C"), QByteArray("\"Temp, C\""));
        QCOMPARE(Csv::field("6\" wheel"), QByteArray("\"6\"\" wheel\""));
        QCOMPARE(Csv::row({"a", "b,c"}), QByteArray("a,\"b,c\"\r\n"));
    }

    void logStats()
    {
        const Run r = dashctl({"log", "stats", fixture("dragstrip.KXL")});
        QCOMPARE(r.status, 0);
        // One "--> " line per channel, 33 in all.
        QCOMPARE(r.out.count("--> "), 33);
        QVERIFY(r.out.contains("--> 0. RPM\t\tMax "));
    }

    // A file that holds no log (no record, no channel line) is said to hold none.
    void logCommandsOnAFileWithoutALog_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("content");
        // Three commands each against three files without a log make nine rows.
        for (const char* command : {"info", "csv", "stats"}) {
            QTest::addRow("%s, configuration file", command)
                << command
                << QByteArray("Quarvelin VE-Zodi Config Ver 1.0 \r\n\r\nProgram Details\r\nSTART~1\r\n000\t\r\n");
            QTest::addRow("%s, text file", command) << command << QByteArray("shopping list\nfuel, tyres\n");
            QTest::addRow("%s, empty log file", command) << command << QByteArray("\"\"\r\n");
        }
    }
    void logCommandsOnAFileWithoutALog()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, content);
        const QString path = tmp("nolog.KXL");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const Run r = dashctl({"log", command, path});
        QCOMPARE(r.status, 1);
        // The path is encoded with toLocal8Bit to match how dashctl prints it.
        QCOMPARE(r.err, "dashctl: " + path.toLocal8Bit() + " holds no log\n");
        QVERIFY(r.out.isEmpty());
    }

    // An upload cut off keeps the pages received whole in NAME.partial.KXL, and fails.
    void uploadCutOffKeepsItsPages()
    {
        DashSimulator sim;
        QVERIFY(sim.start());
        QList<ByteText> pages;
        sim.withDash([&](SimDash& d) {
            LogUploadSim& upload = *d.handler<LogUploadSim>();
            // The simulated upload stops answering after page 2; pages cuts the content the dash
            // would send at the default page size, to compare with what was kept.
            upload.silentAfterPage = 2;
            pages = LogGenerator::pages(upload.lastLogContent(), LogUploadSim::DefaultPageSize);
        });
        const Run up = dashctl({"upload", "--port", sim.devicePath(), "--last", "-o", tmp("cut.KXL")});
        QCOMPARE(up.status, 1);
        // The requested output is not made; only the .partial file is.
        QVERIFY(!QFile::exists(tmp("cut.KXL")));
        const QString partial = tmp("cut.partial.KXL");
        QVERIFY2(up.err.contains("Upload cut off after 2 pages: the dash sent nothing for 5 seconds. The 2 pages were "
                                 "saved to " +
                                 partial.toLocal8Bit() + "."),
                 up.err.constData());
        const LogFileRead log = readLogFile(partial);
        QVERIFY(log.result.ok);
        // The data begins after the blank line that follows "Date Created -"; after that header
        // the file must hold exactly the first two pages.
        const qsizetype headerEnd = log.dataLog.indexOf("\r\n\r\n", log.dataLog.indexOf("Date Created -")) + 4;
        QVERIFY(log.dataLog.startsWith("Quarvelin Dash Log file Ver 1.0 "));
        QCOMPARE(log.dataLog.mid(headerEnd), pages[0] + pages[1]);

        // dashctl reads the partial log as the viewer does: what came before the cut, and a note
        // that it was cut; here the cut falls in the header, below in a record.
        const LogFileRead whole = readLogFile(fixture("laps.KXL"));
        // A second partial log is the fixture with its last 50 bytes cut, so the cut falls inside
        // a record rather than in the header.
        QVERIFY(writeLogFile(tmp("laps.partial.KXL"), whole.dataLog.left(whole.dataLog.size() - 50)));
        for (const QString& file : {partial, tmp("laps.partial.KXL")})
            for (const char* command : {"info", "csv", "stats"}) {
                const Run r = dashctl({"log", command, file});
                QVERIFY2(r.status == 0, r.err.constData());
                QVERIFY2(r.err.contains("cut off at its end (a partial upload)"), r.err.constData());
                QCOMPARE(r.err.count('\n'), 1);
            }
        const Run info = dashctl({"log", "info", tmp("laps.partial.KXL")});
        // With the cut record dropped, 3334 whole records remain of the fixture's 3335 (samples 0
        // to 3334).
        QVERIFY2(info.err.contains("has no CR at its end") && info.err.contains("the 3334 whole records"),
                 info.err.constData());
        QCOMPARE(dashctl({"log", "laps", tmp("laps.partial.KXL")}).status, 0);
        QCOMPARE(dashctl({"log", "report", partial, "-o", tmp("cut.pdf")}).status, 0);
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
        // The value at block 2, offset 0 before the edit, taken straight from the simulated
        // memory.
        sim.withDash([&](SimDash& d) { old = d.handler<ConfigMemory>()->at(2, 0); });
        // The first value after the START~2 line, leading blanks skipped, becomes (old + 1) % 256
        // in three digits; for example old 255 gives 000, so it stays in 0 to 255.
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
        QCOMPARE(diff.out,
                 "block 2 offset 0: " + QByteArray::number(old) + " -> " + QByteArray::number(changed) + "\n");

        // A dry run reads, prints the review and writes nothing.
        const QByteArray image = memoryImage(sim);
        // The wire size before the dry run, so mid(sent) shows only the dry run's bytes.
        const qsizetype sent = wire(sim).size();
        const QString backups = tmp("backups");
        const Run dry = dashctl({"config", "burn", tmp("b.KXC"), "--port", port, "--dry-run", "--backups", backups});
        QVERIFY2(dry.status == 0, dry.err.constData());
        QVERIFY2(dry.out.contains("1 byte changes.\nsection   value  (hex)    old ->  new\n      2       1  (0x00)"),
                 dry.out.constData());
        // The exact bytes the dry run sends; memoryImage must be unchanged and no history written.
        QCOMPARE(wire(sim).mid(sent), QByteArray("\xFE\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8q"));
        QCOMPARE(memoryImage(sim), image);
        QVERIFY(!QFileInfo::exists(backups + "/burns.log"));

        const Run burn = dashctl({"config", "burn", tmp("b.KXC"), "--port", port, "--backups", backups});
        QVERIFY2(burn.status == 0, burn.err.constData());
        QVERIFY(burn.out.contains("1 byte changes."));
        int now = -1;
        sim.withDash([&](SimDash& d) { now = d.handler<ConfigMemory>()->at(2, 0); });
        QCOMPARE(now, changed);
        // The burn keeps one backup, equal to the memory before the burn, and the first history
        // line ends in OK and a tab.
        const QStringList kept = QDir(backups).entryList({"*.KXC"});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(imageBlocks(backups + "/" + kept[0]), image);
        QVERIFY(historyLines(backups).value(0).endsWith("\tOK\t"));

        // Restore: the newest backup goes back in.
        const Run restore = dashctl({"config", "restore", "--port", port, "--backups", backups});
        QVERIFY2(restore.status == 0, restore.err.constData());
        QCOMPARE(memoryImage(sim), image);
        // The restore adds a second history line.
        QCOMPARE(historyLines(backups).size(), 2);

        const Run map = dashctl({"map", "read", "--port", port, "-o", tmp("m.KXM")});
        QVERIFY2(map.status == 0, map.err.constData());
        QCOMPARE(QFile(tmp("m.KXM")).size(), 4097);

        // map burn FILE: the file's first 2048 bytes go into the unit.
        QByteArray mapRead;
        // The unit's map is kept, then every byte of the eight blocks is set to 5, so burning the
        // read file must visibly bring it back.
        sim.withDash([&](SimDash& d) {
            for (int b = 1; b <= 8; ++b) {
                mapRead += d.handler<EcuMemory>()->mapBlock(b);
                for (int i = 0; i < 256; ++i)
                    d.handler<EcuMemory>()->setMap(b, i, 5);
            }
        });
        const Run mapBurn = dashctl({"map", "burn", tmp("m.KXM"), "--port", port, "--backups", backups});
        QVERIFY2(mapBurn.status == 0, mapBurn.err.constData());
        QVERIFY(mapBurn.out.contains("Review of the burn of " + QFileInfo(tmp("m.KXM")).absoluteFilePath().toLatin1()));
        QByteArray mapNow;
        sim.withDash([&](SimDash& d) {
            for (int b = 1; b <= 8; ++b)
                mapNow += d.handler<EcuMemory>()->mapBlock(b);
        });
        // After the burn the map equals what was read, and the backup made before the burn holds
        // the fives.
        QCOMPARE(mapNow, mapRead);
        const QStringList mapBackups = QDir(backups).entryList({"*.KXM"});
        QCOMPARE(mapBackups.size(), 1);
        QFile mapBackup(backups + "/" + mapBackups[0]);
        QVERIFY(mapBackup.open(QIODevice::ReadOnly));
        QCOMPARE(mapBackup.readAll().left(2048), QByteArray(2048, '\x05'));
    }

    // Nothing goes to the dash for an image that does not parse: one line, status 1.
    void refusedImageSendsNothing()
    {
        DashSimulator sim;
        QVERIFY(sim.start());
        QFile f(tmp("bad.KXC"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray text = "Quarvelin VE-Zodi Config Ver 1.0 \r\n\r\n";
        for (int n = 1; n <= 8; ++n) {
            text += "\r\nProgram Details\r\nSTART~" + QByteArray::number(n) + "\r\n";
            for (int i = 0; i < 256; ++i)
                text += (n == 3 && i == 20 ? QByteArray("O27") : QByteArray("001")) + (i % 16 == 15 ? "\t\r\n" : "\t");
            text += "END~" + QByteArray::number(n) + "\r\n";
        }
        f.write(text);
        f.close();
        // A real burn and a dry run are refused the same way.
        for (const QStringList& extra : {QStringList{}, QStringList{"--dry-run"}}) {
            const Run r = dashctl(QStringList{"config", "burn", tmp("bad.KXC"), "--port", sim.devicePath(), "--backups",
                                              tmp("nobackups")} +
                                  extra);
            QCOMPARE(r.status, 1);
            QCOMPARE(r.err, "dashctl: " + tmp("bad.KXC").toLatin1() +
                                ": section 3, line 47: \"O27\" is not a value from 0 to 255\n");
        }
        // Nothing went on the wire and no backup folder was made: the image is refused before the
        // port is opened.
        QCOMPARE(wire(sim), QByteArray());
        QVERIFY(!QFileInfo::exists(tmp("nobackups")));
    }

    // A wrong data echo ends in status 1 with the failure in the history; the backup restores.
    void failedBurnAndRestore()
    {
        DashSimulator sim;
        QVERIFY(sim.start());
        const QString port = sim.devicePath(), backups = tmp("fail-backups");
        QVERIFY(dashctl({"config", "read", "--port", port, "-o", tmp("f.KXC")}).status == 0);
        const QByteArray image = memoryImage(sim);
        sim.withDash([](SimDash& d) {
            // The dash echoes data byte 7 of block 2 wrongly; the part already written leaves the
            // memory unlike the image.
            d.handler<ConfigMemory>()->faults.wrongDataBlock = 2;
            d.handler<ConfigMemory>()->faults.wrongDataByte = 7;
        });
        const Run burn = dashctl({"config", "burn", tmp("f.KXC"), "--port", port, "--backups", backups});
        QCOMPARE(burn.status, 1);
        QVERIFY2(burn.err.startsWith("dashctl: the burn failed: block 2: data byte 7 came back wrong"),
                 burn.err.constData());
        QCOMPARE(burn.err.count('\n'), 1);
        QVERIFY(historyLines(backups).value(0).contains("\tFAIL\tblock 2: data byte 7 came back wrong"));
        QVERIFY(memoryImage(sim) != image);

        // With the wrong-echo fault switched off, the restore of the backup can go through.
        sim.withDash([](SimDash& d) { d.handler<ConfigMemory>()->faults.wrongDataByte = -1; });
        const QString backup = QDir(backups).entryList({"*.KXC"}).value(0);
        const Run restore = dashctl({"config", "restore", backup, "--port", port, "--backups", backups});
        QVERIFY2(restore.status == 0, restore.err.constData());
        QCOMPARE(memoryImage(sim), image);
    }

    // The numbered faults of a restore, as a user meets them with dashctl.
    void restoreKnowsItsDash()
    {
        DashSimulator sim;
        QVERIFY(sim.start());
        const QString port = sim.devicePath(), backups = tmp("dash-backups");
        sim.withDash([](SimDash& d) { d.handler<ConfigMemory>()->setDashId("QD4-A"); });
        QVERIFY(dashctl({"config", "read", "--port", port, "-o", tmp("a.KXC")}).status == 0);
        const QByteArray dashA = memoryImage(sim);
        QByteArray text = ConfigImage::readFile(tmp("a.KXC")).text;
        // The + 9 skips "START~4" and its CR LF to the first value of block 4, set to 222 so the
        // burn has a change and keeps a backup of dash A.
        text.replace(text.indexOf("START~4\r\n") + 9, 3, "222");
        QFile edited(tmp("a2.KXC"));
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.write(text);
        edited.close();
        QVERIFY(dashctl({"config", "burn", tmp("a2.KXC"), "--port", port, "--backups", backups}).status == 0);
        const QString backupA = QDir(backups).entryList({"*.KXC"}).value(0);

        // Another dash: nothing of its own to restore; nothing but the identity request is sent.
        sim.withDash([](SimDash& d) {
            // A new Dash ID and one changed byte make dash B's memory differ from dash A's.
            d.handler<ConfigMemory>()->setDashId("QD4-B");
            d.handler<ConfigMemory>()->set(1, 1, 1);
        });
        const QByteArray dashB = memoryImage(sim);
        qsizetype sent = wire(sim).size();
        const Run none = dashctl({"config", "restore", "--port", port, "--backups", backups});
        QCOMPARE(none.status, 1);
        QVERIFY2(none.err.contains("no configuration backup of Dash ID QD4-B read in a known state"),
                 none.err.constData());
        QCOMPARE(wire(sim).mid(sent), QByteArray("\xFEq")); // the identity request and the goodbye
        QCOMPARE(memoryImage(sim), dashB);
        // Named, another dash's backup needs --other-dash.
        const Run other = dashctl({"config", "restore", backupA, "--port", port, "--backups", backups});
        QCOMPARE(other.status, 1);
        QVERIFY2(other.err.contains("is a backup of Dash ID QD4-A, the connected dash is QD4-B (--other-dash burns "
                                    "it anyway)"),
                 other.err.constData());
        QCOMPARE(memoryImage(sim), dashB);
        // --other-dash burns A's backup into B anyway, so the memory becomes dash A's.
        const Run forced =
            dashctl({"config", "restore", backupA, "--other-dash", "--port", port, "--backups", backups});
        QVERIFY2(forced.status == 0, forced.err.constData());
        QCOMPARE(memoryImage(sim), dashA);
    }

    // A burn that fails inside a block sends nothing more (not even the goodbye) and says to
    // switch the dash off and on; after that, restore with nothing named brings the dash back.
    void failureInsideABlock()
    {
        DashSimulator sim;
        QVERIFY(sim.start());
        const QString port = sim.devicePath(), backups = tmp("open-backups");
        QVERIFY(dashctl({"config", "read", "--port", port, "-o", tmp("o.KXC")}).status == 0);
        const QByteArray original = memoryImage(sim);
        QByteArray text = ConfigImage::readFile(tmp("o.KXC")).text;
        text.replace(text.indexOf("START~2\r\n") + 9, 3, "007");
        QFile edited(tmp("o2.KXC"));
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.write(text);
        edited.close();
        // Block 2 goes silent at data byte 50 and stays open, so the burn stops in the middle of
        // the block.
        sim.withDash([](SimDash& d) {
            d.handler<ConfigMemory>()->faults.keepsBlockOpen = true;
            d.handler<ConfigMemory>()->faults.silentBlock = 2;
            d.handler<ConfigMemory>()->faults.silentByte = 50;
        });
        const Run burn = dashctl({"config", "burn", tmp("o2.KXC"), "--port", port, "--backups", backups});
        QCOMPARE(burn.status, 1);
        QVERIFY2(burn.err.contains("switch the dash off and on before anything else (block 2 may still be taking "
                                   "data), then \"dashctl config restore "),
                 burn.err.constData());
        const QString backup = QDir(backups).absoluteFilePath(QDir(backups).entryList({"*.KXC"}).value(0));
        QVERIFY(burn.err.contains(backup.toLatin1()));
        // The last byte the dash got is data byte 50 of block 2; the block holds the image's bytes.
        int open = 0;
        QByteArray taken;
        sim.withDash([&](SimDash& d) {
            open = d.handler<ConfigMemory>()->openBlock();
            taken = d.handler<ConfigMemory>()->takenData();
        });
        QCOMPARE(open, 2);
        // Block 2 is the image's second 256 bytes; data bytes 0 to 50 are the 51 taken, the last
        // of them the silent one.
        QCOMPARE(taken, imageBlocks(tmp("o2.KXC")).mid(256, 51));
        QCOMPARE(wire(sim).right(1), taken.right(1)); // not even the goodbye went out after it

        // The power cycle gives up the open block; restore with no file named then uses the backup
        // made before the burn.
        sim.withDash([](SimDash& d) { d.switchOffAndOn(); });
        const Run restore = dashctl({"config", "restore", "--port", port, "--backups", backups});
        QVERIFY2(restore.status == 0, restore.err.constData());
        QCOMPARE(memoryImage(sim), original);
    }

    // A configuration burned as a map is refused before the port is opened; the history that
    // cannot be written stops a burn unless --no-history; a Dash ID with control bytes is
    // printed escaped.
    void mapBurnHistoryAndDashId()
    {
        DashSimulator sim;
        QVERIFY(sim.start());
        const QString port = sim.devicePath();
        QVERIFY(dashctl({"config", "read", "--port", port, "-o", tmp("SETUP.KXC")}).status == 0);
        const qsizetype sent = wire(sim).size();
        const Run map = dashctl({"map", "burn", tmp("SETUP.KXC"), "--port", port, "--backups", tmp("m-backups")});
        QCOMPARE(map.status, 1);
        // The file is refused by its content before the port opens, so the wire size is unchanged;
        // the name is printed without its folder.
        QCOMPARE(map.err, QByteArray("dashctl: SETUP.KXC is a configuration image, not a map\n"));
        QCOMPARE(wire(sim).size(), sent);

        const QString backups = tmp("h-backups");
        // A directory made at burns.log's path means the history file cannot be opened for
        // writing.
        QVERIFY(QDir().mkpath(backups + "/burns.log"));
        // A Dash ID with CR and LF must be printed escaped as \x0D\x0A.
        sim.withDash([](SimDash& d) { d.handler<ConfigMemory>()->setDashId("X\r\nY"); });
        const Run refused = dashctl({"config", "burn", tmp("SETUP.KXC"), "--port", port, "--backups", backups});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains("the burn history cannot be written") &&
                     refused.err.contains("(--no-history burns without it)"),
                 refused.err.constData());
        QCOMPARE(wire(sim).mid(sent), QByteArray("q")); // only the goodbye
        const Run burned =
            dashctl({"config", "burn", tmp("SETUP.KXC"), "--port", port, "--backups", backups, "--no-history"});
        QVERIFY2(burned.status == 0, burned.err.constData());
        QVERIFY2(burned.out.contains("the connected dash is X\\x0D\\x0AY."), burned.out.constData());
        QVERIFY(!burned.out.contains("X\r\nY"));
    }

    // map restore starts as map burn does (on the engine-control side, back and the goodbye at the
    // end) and burns the unit's backup back.
    void mapRestoreBurnsTheBackupBack()
    {
        DashSimulator sim;
        QVERIFY(sim.start());
        const QString port = sim.devicePath(), backups = tmp("map-restore-backups");
        // The unit's eight map blocks, read under withDash.
        auto unitMap = [&] {
            QByteArray all;
            sim.withDash([&](SimDash& d) {
                for (int b = 1; b <= 8; ++b)
                    all += d.handler<EcuMemory>()->mapBlock(b);
            });
            return all;
        };
        QVERIFY(dashctl({"map", "read", "--port", port, "-o", tmp("unit.KXM")}).status == 0);
        const QByteArray before = unitMap();
        QFile read(tmp("unit.KXM"));
        QVERIFY(read.open(QIODevice::ReadOnly));
        QFile fives(tmp("fives.KXM"));
        QVERIFY(fives.open(QIODevice::WriteOnly));
        // The first 2048 bytes become 5s and the rest of the read file is kept.
        fives.write(QByteArray(2048, '\x05') + read.readAll().mid(2048));
        fives.close();
        const Run burn = dashctl({"map", "burn", tmp("fives.KXM"), "--port", port, "--backups", backups});
        QVERIFY2(burn.status == 0, burn.err.constData());
        QCOMPARE(unitMap(), QByteArray(2048, '\x05'));

        const qsizetype sent = wire(sim).size();
        const Run restore = dashctl({"map", "restore", "--port", port, "--backups", backups});
        QVERIFY2(restore.status == 0, restore.err.constData());
        // With nothing named, restore takes a backup from the folder and says which.
        QVERIFY2(restore.err.contains("restoring " + backups.toLatin1()), restore.err.constData());
        QCOMPARE(unitMap(), before);
        const QByteArray bytes = wire(sim).mid(sent);
        QVERIFY(bytes.startsWith('\xFD')); // the engine-control side first
        QVERIFY(bytes.endsWith("\xFC"
                               "dq")); // the live link, back from the engine side, goodbye
    }

    void aSilentDashFailsCleanly()
    {
        DashSimulator sim;
        QVERIFY(sim.start());
        // The dash answers nothing: the read must fail and leave no output file.
        sim.withDash([](SimDash& d) { d.faults.silent = true; });
        const Run read = dashctl({"config", "read", "--port", sim.devicePath(), "-o", tmp("silent.KXC")});
        QCOMPARE(read.status, 1);
        QVERIFY(!QFile::exists(tmp("silent.KXC")));
        QVERIFY(read.err.startsWith("dashctl: the read failed"));
    }

    void portsListsTheDevicesWithTheirComNumbers()
    {
        FakeSerialDevices system;
        // Two devices, the USB one with vendor, product and serial; Com2 is mapped to that serial
        // and Com3 to one that is not attached.
        system.set({"/dev/ttyS0", "/dev/ttyUSB0 0403:6001:A10K3XYZ"});
        DeviceMap devices(&system);
        devices.setExplicitPath(2, QStringLiteral("usb:0403:6001:A10K3XYZ"));
        devices.setExplicitPath(3, QStringLiteral("usb:0403:6001:OTHER"));
        const QList<QByteArray> lines = PortCommands::listing(devices).split('\n');
        // Five pieces: the header, the USB device, ttyS0, the missing Com3 entry and the empty
        // piece after the final newline.
        QVERIFY2(lines.size() == 5, PortCommands::listing(devices).constData());
        QVERIFY(lines[0].startsWith("Com "));
        // The USB device is listed under both Com1 and Com2, with its mapping entry at the end of
        // the line.
        QVERIFY(lines[1].startsWith("Com1,Com2 ") && lines[1].contains("/dev/ttyUSB0") &&
                lines[1].contains("0403:6001") && lines[1].endsWith("usb:0403:6001:A10K3XYZ"));
        QVERIFY(lines[2].startsWith("-") && lines[2].endsWith("/dev/ttyS0")); // Com2 is taken by its entry
        QCOMPARE(lines[3], QByteArray("Com3: usb:0403:6001:OTHER (not found)"));

        // With no devices the listing starts with the no-device line; the real dashctl ports
        // succeeds with output on any machine.
        system.set({});
        QVERIFY(PortCommands::listing(devices).startsWith("No serial device found.\n"));
        const Run r = dashctl({"ports"});
        QCOMPARE(r.status, 0);
        QVERIFY(!r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDashctl)
#include "TestDashctl.moc"
