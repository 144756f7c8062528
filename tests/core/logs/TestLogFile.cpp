/*
 * Tests the log file layer end to end: logHeader formatting, writeLogFile and readLogFile framing
 * a log between double quotes, decodeLogFile's field rules, the refusal of logs holding a quote,
 * save-dialog extensions from FileFilter, and decoding stored fixtures through decodeLog into a
 * LogSeries. Fixture files are found through the DASH_FIXTURES environment variable, which
 * initTestCase checks first so that an unset variable fails once with a hint rather than inside
 * every fixture test. Several tests write an earlier file first so that a later refusal or a
 * shorter save can be checked against what stays on disk.
 */
#include "core/base/FileFilter.h"
#include "core/logs/LogDecoder.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogHeader.h"
#include "core/logs/LogSeries.h"
#include "sim/LogGenerator.h"
#include "support/LogFixtures.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Resolves a fixture name inside the folder named by DASH_FIXTURES.
QString fixture(const char* name) { return QDir(qEnvironmentVariable("DASH_FIXTURES")).filePath(QLatin1String(name)); }

ByteText fileBytes(const QString& path)
{
    QFile f(path);
    // Returns a marker text when the file cannot be opened, so a failed open shows up as a
    // readable mismatch instead of passing as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : ByteText("<unreadable>");
}

// Every byte value but the double quote, CR LF included.
ByteText allBytesButQuote()
{
    ByteText text;
    // Collects the 255 byte values other than '"' in ascending order, then appends a CR LF, a word
    // and another CR LF, so the round trip also covers a log that ends with a line end.
    for (int b = 0; b < 256; ++b)
        if (b != '"')
            text += char(b);
    return text + "\r\nend\r\n";
}

} // namespace

class TestLogFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(!qEnvironmentVariableIsEmpty("DASH_FIXTURES"), "run through ctest"); }

    void header()
    {
        // The header is two lines, each followed by a blank line: the fixed title, then "Date
        // Created -", a tab and the upload moment as weekday, month name, day and year, then the
        // time on a 12-hour clock with am or pm.
        QCOMPARE(logHeader(fixtures::kUploadMoment),
                 ByteText("Quarvelin Dash Log file Ver 1.0 \r\n\r\nDate Created -\tSunday, June 14, 2026   "
                          "02:32:07 pm \r\n\r\n"));
    }

    // A double quote, the log byte for byte, a double quote, CR LF; and back.
    void roundTrip_data()
    {
        // No row holds a double quote, so logFileCanCarry must accept each one and every byte must
        // survive; the empty row still writes the two quotes and the CR LF.
        QTest::addColumn<QByteArray>("dataLog");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("every byte but the quote") << allBytesButQuote();
        QTest::newRow("leading blanks and line ends") << QByteArray("  \r\n\r\n  x  ");
        QTest::newRow("commas") << QByteArray("a,b,,c");
        QTest::newRow("generated drag run") << logHeader(fixtures::kUploadMoment) + LogGenerator().dragStripLog();
    }
    void roundTrip()
    {
        QFETCH(QByteArray, dataLog);
        QTemporaryDir dir;
        const QString path = dir.filePath("run.KXL");
        QVERIFY(writeLogFile(path, dataLog));
        // For the "commas" row the file is "a,b,,c" inside the quotes, and it reads back whole, so
        // commas inside a quoted field do not split it.
        QCOMPARE(fileBytes(path), '"' + dataLog + "\"\r\n");
        const LogFileRead read = readLogFile(path);
        QVERIFY(read.result);
        QCOMPARE(read.dataLog, dataLog);
        QVERIFY(logFileCanCarry(dataLog));
    }

    // A field opens with a double quote (blanks before it skipped) and runs to the next one;
    // the last field read is the log.
    void fields_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("dataLog");
        QTest::newRow("empty file") << QByteArray() << QByteArray();
        QTest::newRow("two quotes") << QByteArray("\"\"") << QByteArray();
        QTest::newRow("two quotes CR LF") << QByteArray("\"\"\r\n") << QByteArray();
        QTest::newRow("plain") << QByteArray("\"abc\"\r\n") << QByteArray("abc");
        QTest::newRow("no line end") << QByteArray("\"abc\"") << QByteArray("abc");
        QTest::newRow("blanks before") << QByteArray("  \t\"abc\"\r\n") << QByteArray("abc");
        QTest::newRow("line ends inside") << QByteArray("\"a\r\n\r\nb\"\r\n") << QByteArray("a\r\n\r\nb");
        QTest::newRow("blanks inside kept") << QByteArray("\" a \"\r\n") << QByteArray(" a ");
        QTest::newRow("last field wins") << QByteArray("\"first\"\r\n\"second\"\r\n") << QByteArray("second");
        // A comma ends a field, so "a","b" gives two fields and the log is the second one, "b".
        QTest::newRow("comma separates") << QByteArray("\"a\",\"b\"\r\n") << QByteArray("b");
        QTest::newRow("rest of line dropped") << QByteArray("\"abc\"xyz\r\n") << QByteArray("abc");
        // A field with no closing quote runs to the end of the file and keeps its CR LF.
        QTest::newRow("never closed") << QByteArray("\"abc\r\n") << QByteArray("abc\r\n");
        // A quote inside the log closes the field at "say ", and the rest of that line is dropped
        // as "xyz" is above; this is the loss that writeLogFile guards against by refusing quotes.
        QTest::newRow("quote inside ends early") << QByteArray("\"say \"hi\"\"\r\n") << QByteArray("say ");
        // A field without quotes loses its trailing blanks and its line end, giving "abc".
        QTest::newRow("unquoted field") << QByteArray("abc  \r\n") << QByteArray("abc");
        QTest::newRow("blank lines after") << QByteArray("\"abc\"\r\n\r\n  \r\n") << QByteArray("abc");
    }
    void fields()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, dataLog);
        QCOMPARE(decodeLogFile(file), dataLog);
    }

    // Saving gives a file that reads back to the same log, or refuses with the reason and writes
    // nothing (a quote would end the log early on reading: the format has no escape).
    void saveReadsBackOrRefuses_data()
    {
        QTest::addColumn<QByteArray>("dataLog");
        QTest::addColumn<bool>("saved");
        QTest::newRow("no quote") << QByteArray("NOTES: new tyres\r\n\r\n\x1e\t1\t2\r\n") << true;
        QTest::newRow("quote in a note") << QByteArray("NOTES: the \"new\" tyres\r\n\r\nlog") << false;
        QTest::newRow("quote in the dash's pages") << QByteArray("header\r\n\x1d\tBoost\"\t\r\n") << false;
        QTest::newRow("only a quote") << QByteArray("\"") << false;
    }
    void saveReadsBackOrRefuses()
    {
        QFETCH(QByteArray, dataLog);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath("run.KXL");
        // Writes an earlier log first so that a refused save can be shown to leave that file in
        // place.
        QVERIFY(writeLogFile(path, "earlier log"));
        const LogFileResult w = writeLogFile(path, dataLog);
        QCOMPARE(bool(w), saved);
        QCOMPARE(logFileCanCarry(dataLog), saved);
        if (saved) {
            QCOMPARE(readLogFile(path).dataLog, dataLog);
        } else {
            // A refusal names both its cause and the target path in its message.
            QVERIFY(w.message.contains(QStringLiteral("double quote")));
            QVERIFY(w.message.contains(path));
            QCOMPARE(readLogFile(path).dataLog, QByteArray("earlier log")); // the earlier file stays whole
        }
    }

    // A save dialog adds the extension of the chosen kind when the name was typed without one.
    void saveNameGetsTheExtension_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        // Filters are description and pattern pairs separated by '|'; kind picks a pair by index
        // from zero, so kind 1 of the log filter selects the text pattern.
        const QString log = QStringLiteral("LOG files (*.KXL)|*.KXL|Text files (*.txt)|*.txt");
        const QString config = QStringLiteral("Config files (*.KXC)|*.KXC");
        const QString map = QStringLiteral("Map files (*.KXM)|*.KXM");
        QTest::newRow("log") << log << 0 << "/pit/run"
                             << "/pit/run.KXL";
        QTest::newRow("log as text") << log << 1 << "/pit/run"
                                     << "/pit/run.txt";
        // An existing extension is kept whatever its case or kind, so "run.kxl" and "run.log" stay
        // as typed.
        QTest::newRow("log with its own extension") << log << 0 << "/pit/run.kxl"
                                                    << "/pit/run.kxl";
        QTest::newRow("other extension kept") << log << 0 << "/pit/run.log"
                                              << "/pit/run.log";
        // A bare trailing dot does not count as an extension, and the filter's extension is added
        // without doubling the dot.
        QTest::newRow("trailing dot") << log << 0 << "/pit/run."
                                      << "/pit/run.KXL";
        // Only a dot in the last path part counts, so the dot in the folder name leaves "run"
        // without an extension.
        QTest::newRow("dotted folder") << log << 0 << "/pit.2026/run"
                                       << "/pit.2026/run.KXL";
        QTest::newRow("config") << config << 0 << "/pit/car7"
                                << "/pit/car7.KXC";
        QTest::newRow("map") << map << 0 << "/pit/fuel"
                             << "/pit/fuel.KXM";
        // An empty name, as from a cancelled dialog, stays empty, and a kind past the last pair
        // adds nothing to the name.
        QTest::newRow("cancelled") << map << 0 << ""
                                   << "";
        QTest::newRow("no such kind") << map << 3 << "/pit/fuel"
                                      << "/pit/fuel";
    }
    void saveNameGetsTheExtension()
    {
        QFETCH(QString, filter);
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QCOMPARE(FileFilter::withExtension(typed, FileFilter::extension(filter, kind)), name);
    }

    // A save replaces the earlier content whole.
    void saveReplaces()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("run.KXL");
        // A 5000-byte log followed by a five-byte one checks that the second write truncates the
        // file; overwriting in place would leave the tail of the x's after "short".
        QVERIFY(writeLogFile(path, QByteArray(5000, 'x')));
        QVERIFY(writeLogFile(path, "short"));
        QCOMPARE(fileBytes(path), QByteArray("\"short\"\r\n"));
    }

    void failures()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath("plain-file");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A plain file where a folder is expected makes the path impossible to create, so the
        // write fails and its message names the file.
        const LogFileResult w = writeLogFile(blocker + "/inside.KXL", "log");
        QVERIFY(!w);
        QVERIFY(w.message.contains("inside.KXL"));

        // Reading a missing file reports failure naming that file and leaves the log empty.
        const LogFileRead r = readLogFile(dir.filePath("missing.KXL"));
        QVERIFY(!r.result);
        QVERIFY(r.result.message.contains("missing.KXL"));
        QVERIFY(r.dataLog.isEmpty());
    }

    // The generated fixtures are what the generator makes today (regenerate them with
    // make_log_fixtures after changing it).
    void fixturesMatchTheGenerator_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        const LogGenerator generator;
        QTest::newRow("drag strip") << fixture("dragstrip.KXL") << generator.dragStripLog();
        QTest::newRow("laps") << fixture("laps.KXL") << generator.lapSessionLog(fixtures::kLaps);
    }
    void fixturesMatchTheGenerator()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        const LogFileRead read = readLogFile(file);
        QVERIFY2(read.result, qPrintable(read.result.message));
        // Each fixture holds the header for the fixed upload moment followed by the generator's
        // content, so a change to either the generator or logHeader shows up here.
        QCOMPARE(read.dataLog, logHeader(fixtures::kUploadMoment) + content);
    }

    void dragStripFixture()
    {
        const LogFileRead read = readLogFile(fixture("dragstrip.KXL"));
        LogHeaderState state;
        LogSeries chart;
        const LogDecodeResult r = decodeLog(read.dataLog, state, chart);
        QVERIFY2(r.status.ok(), qPrintable(r.status.message));
        QVERIFY(r.records >= 150 && r.records <= 200);
        QVERIFY(r.header.information.startsWith("Quarvelin Dash Log file Ver 1.0 \r\n"));
        QCOMPARE(state.PressUnit, ByteText("b"));
        QVERIFY(!state.lapMode());
        QCOMPARE(r.header.captions->at(0), ByteText("0. RPM"));
        QCOMPARE(r.header.captions->at(31), ByteText("Marker"));

        // The marker channel steps through 0, then 1..6, each value once and in order.
        std::vector<double> steps;
        // Collapses runs of equal samples into one entry each, so the comparison sees the order of
        // marker values rather than how long each one lasted.
        for (double v : chart.channels[31])
            if (steps.empty() || steps.back() != v)
                steps.push_back(v);
        QCOMPARE(steps, (std::vector<double>{0, 1, 2, 3, 4, 5, 6}));
        // Engine speed plots in hundreds of rpm and stays inside the chart's band.
        const auto [lo, hi] = std::minmax_element(chart.channels[0].begin(), chart.channels[0].end());
        // With the hundreds scaling, 8 to 75 means 800 to 7500 rpm.
        QVERIFY(*lo >= 8 && *hi <= 75);
    }

    void lapFixture()
    {
        const LogFileRead read = readLogFile(fixture("laps.KXL"));
        LogHeaderState state;
        LogSeries chart;
        const LogDecodeResult r = decodeLog(read.dataLog, state, chart);
        QVERIFY2(r.status.ok(), qPrintable(r.status.message));
        QVERIFY(state.lapMode());
        QVERIFY(r.records > 1200); // a few minutes
        std::vector<double> steps;
        for (double v : chart.channels[31])
            if (steps.empty() || steps.back() != v)
                steps.push_back(v);
        QCOMPARE(steps, (std::vector<double>{0, 1, 2, 3, 4}));
        // Type 64 in lap mode: the lap's elapsed time in seconds.
        QCOMPARE(int(state.ChannelType[30]), 64);
        const double longest = *std::max_element(chart.channels[30].begin(), chart.channels[30].end());
        // The longest lap time must fall between one minute and two and a half minutes.
        QVERIFY(longest > 60 && longest < 150);
    }

    void faultyFixtures()
    {
        LogHeaderState state;
        LogSeries chart;
        // The same state and chart are reused for every decode below; decoding stops at the short
        // record with TooFewTabs but keeps the three records before it.
        LogFileRead read = readLogFile(fixture("short_record.KXL"));
        QCOMPARE(read.dataLog, fixtures::shortRecordLog());
        LogDecodeResult r = decodeLog(read.dataLog, state, chart);
        QCOMPARE(r.status.fault, LogFault::TooFewTabs);
        QCOMPARE(chart.channels[0], (std::vector<double>{10, 20, 30}));

        read = readLogFile(fixture("bad_type.KXL"));
        QCOMPARE(read.dataLog, fixtures::badTypeLog());
        r = decodeLog(read.dataLog, state, chart);
        QCOMPARE(r.status.fault, LogFault::TypeCodeOutOfRange);
        QCOMPARE(state.LogMode, ByteText("2")); // the identification step before it stays
        // The count is zero even though the previous decode left three values in channel 0.
        QCOMPARE(chart.count(), qsizetype(0));

        for (const char* name : {"empty.KXL", "quotes_only.KXL"}) {
            read = readLogFile(fixture(name));
            QVERIFY(read.result);
            QVERIFY(read.dataLog.isEmpty());
            r = decodeLog(read.dataLog, state, chart);
            // An empty log decodes without a fault and with no header information.
            QVERIFY(r.status.ok());
            QVERIFY(r.header.information.isEmpty());
            QCOMPARE(chart.count(), qsizetype(0));
        }
    }

    void pages()
    {
        const ByteText content = LogGenerator().dragStripLog();
        const QList<ByteText> pages = LogGenerator::pages(content, 256);
        // The page count rounds up, so 1000 bytes at 256 per page gives (1000 + 255) / 256 = 4
        // pages, the last one holding 232 bytes.
        QCOMPARE(pages.size(), (content.size() + 255) / 256);
        QCOMPARE(pages.join(), content);
        for (const ByteText& page : pages) // the upload's control bytes never appear in content
            QVERIFY(!page.contains('\x02') && !page.contains('\x03') && !page.contains('\x04'));
    }
};

QTEST_GUILESS_MAIN(TestLogFile)
#include "TestLogFile.moc"
