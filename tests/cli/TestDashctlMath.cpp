// dashctl's math channels and time in bands, run as a user runs them on the fixture logs, each
// figure checked against readings worked out here from the decoded log.
#include "core/base/TextFormat.h"
#include "core/logs/FormatReading.h"
#include "core/logs/LogCsv.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogLaps.h"
#include "core/logs/LogSeries.h"
#include "support/DashctlRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A fixture's readings by channel name, decoded here.
struct Readings {
    // Filled by decodeLog: state holds the header settings used to turn raw values into readings,
    // series the raw values per channel, names the channel names in channel order.
    LogHeaderState state;
    LogSeries series;
    std::array<ByteText, kLogChannels> names;

    // The fixture is decoded in the test itself, so expected figures do not come through dashctl.
    explicit Readings(const char* name)
    {
        const LogDecodeResult r = decodeLog(readLogFile(fixture(name)).dataLog, state, series);
        names = LogCsv::channelNames(r.header);
    }
    // Finds the channel by exact name and converts each raw value the way readings are shown,
    // using the channel's type, the pressure unit and the lap mode. An unknown name gives an empty
    // vector, which the tests check for before indexing.
    std::vector<double> operator[](const char* name) const
    {
        for (int k = 0; k < kLogChannels; ++k)
            if (names[size_t(k)] == name) {
                std::vector<double> out;
                for (double v : series.channels[size_t(k)])
                    out.push_back(
                        readingValue(state.ChannelType[size_t(k)], v, state.pressureInBar(), state.lapMode()));
                return out;
            }
        return {};
    }
};

// The math-channel library dashctl reads with --math; with XDG_CONFIG_HOME unset the path starts
// at /Quarvelin.
QString libraryPath()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Quarvelin/MathChannels.ini");
}

// QVERIFY here only returns from this helper on failure, but the failure is still recorded against
// the running test.
void writeLibrary(const QByteArray& text)
{
    QDir().mkpath(QFileInfo(libraryPath()).absolutePath());
    QFile f(libraryPath());
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
}

} // namespace

class TestDashctlMath : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function, so a library written by one test never reaches the next.
    void cleanup() { QFile::remove(libraryPath()); }

    void csvAddsTypedChannelsAfterTheLoggedOnes()
    {
        const Readings log("laps.KXL");
        const std::vector<double> rr = log["Whl RR"], speed = log["Speed"], rpm = log["RPM"];
        QVERIFY(!rr.empty() && !speed.empty() && !rpm.empty());
        // Both the formatted and the --raw CSV must carry the same math columns, worked out from
        // readings, so the formulas are evaluated on readings in both modes.
        for (bool raw : {false, true}) {
            QStringList args{"log",
                             "csv",
                             fixture("laps.KXL"),
                             "--channel",
                             "Slip RR=([Whl RR]-[Speed])/[Speed]*100",
                             "--channel",
                             "dRPM = [RPM] - [RPM-1]"};
            if (raw)
                args << "--raw";
            const DashctlRun r = dashctl(args);
            QCOMPARE(r.status, 0);
            QVERIFY(r.err.isEmpty());
            const QList<QByteArray> rows = r.out.split('\n');
            // Rows end in CRLF, so each line keeps a trailing carriage return; the two new columns
            // follow the last logged one in the order given.
            QVERIFY(rows[0].endsWith(",Fuel Level,Slip RR,dRPM\r"));
            // One header, one line per sample, and an empty piece after the final newline.
            QCOMPARE(rows.size(), qsizetype(rr.size()) + 2);
            int blanks = 0;
            for (size_t i = 0; i < rr.size(); ++i) {
                const QList<QByteArray> cells = rows[qsizetype(i) + 1].chopped(1).split(',');
                // 34 logged columns plus the two math columns, so the math values sit at cells 34
                // and 35.
                QCOMPARE(cells.size(), 36);
                const QByteArray slip =
                    speed[i] == 0 ? QByteArray() : formatNumber((rr[i] - speed[i]) / speed[i] * 100, "0.00");
                blanks += slip.isEmpty();
                QCOMPARE(cells[34], slip);
                // [RPM-1] has no sample before the first one, so the first dRPM cell is empty.
                QCOMPARE(cells[35], i == 0 ? QByteArray() : formatNumber(rpm[i] - rpm[i - 1], "0.00"));
            }
            QVERIFY(blanks > 0); // the car stands still at some point: those cells are blank, not 0 or inf
        }
    }

    void csvAddsTheLibrary()
    {
        writeLibrary("[Brake On]\nFormula=[Brake] > 0\nDecimals=0\n"
                     "[Oil Delta]\nFormula=[Oil Pressure] - 1\n" // no such channel in this log
                     "[Half Speed]\nFormula=[speed] / 2\nUnit=km/h\nDecimals=1\n"
                     "Colour=red\n");
        const DashctlRun r = dashctl({"log", "csv", fixture("dragstrip.KXL"), "--math"});
        QCOMPARE(r.status, 0);
        // Both problems go to stderr as warnings while the run still exits with 0.
        QVERIFY2(r.err.contains("line 10: unknown key \"Colour\""), r.err.constData());
        QVERIFY(r.err.contains("library channel \"Oil Delta\": this log has no channel \"Oil Pressure\" "
                               "(at character 1); its column is left blank"));
        const QList<QByteArray> rows = r.out.split('\n');
        QVERIFY(rows[0].endsWith(",Brake On,Oil Delta,Half Speed\r"));
        const Readings log("dragstrip.KXL");
        const std::vector<double> brake = log["Brake"], speed = log["Speed"];
        // Every seventh sample is checked, which covers the whole log without comparing every row.
        for (size_t i = 0; i < speed.size(); i += 7) {
            const QList<QByteArray> cells = rows[qsizetype(i) + 1].chopped(1).split(',');
            QCOMPARE(cells[34], QByteArray(brake[i] > 0 ? "1" : "0"));
            QCOMPARE(cells[35], QByteArray());
            // Decimals=1 gives one decimal place.
            QCOMPARE(cells[36], formatNumber(speed[i] / 2, "0.0"));
        }
        // Without --math the library is not read.
        QCOMPARE(dashctl({"log", "csv", fixture("dragstrip.KXL")}).out.split('\n')[0].count(','), 33);
    }

    // Each row gives the exact message after the "dashctl: " prefix; status 2 for a malformed
    // command line, 1 for a command the log cannot satisfy.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("error");
        const QString laps = fixture("laps.KXL"), drag = fixture("dragstrip.KXL");
        QTest::newRow("no name") << QStringList{"log", "csv", laps, "--channel", "[RPM]*2"} << 2
                                 << QByteArray(
                                        "--channel takes NAME=FORMULA, e.g. 'Slip RR=([Whl RR]-[Speed])/[Speed]*100', "
                                        "not \"[RPM]*2\"");
        QTest::newRow("formula error") << QStringList{"log", "csv", laps, "--channel", "X=smooth([RPM] 1)"} << 2
                                       << QByteArray("channel \"X\": expected \",\" or \")\" in smooth(...), found the "
                                                     "number 1 (at character 14)");
        QTest::newRow("channel the log lacks")
            << QStringList{"log", "csv", laps, "--channel", "X=[Boost] + [Nitrous]"} << 1
            << QByteArray("channel \"X\": this log has no channel \"Nitrous\" (at "
                          "character 11)");
        // Names are compared with logged channels without regard to case, so "rpm" collides with
        // RPM.
        QTest::newRow("name of a logged channel") << QStringList{"log", "csv", laps, "--channel", "rpm=1"} << 1
                                                  << QByteArray("channel \"rpm\": the name \"rpm\" is taken");
        QTest::newRow("bands: unknown channel") << QStringList{"log", "bands", laps, "Nitrous"} << 1
                                                << (laps + " has no channel \"Nitrous\" (add --math for the library's "
                                                           "math channels)")
                                                       .toLocal8Bit();
        // Edges are numbered from 1 and must rise strictly: 4000 after 5000 is the third edge.
        QTest::newRow("bands: bad edges") << QStringList{"log", "bands", laps, "RPM", "--edges", "0,5000,4000"} << 2
                                          << QByteArray("--edges: edge 3 (4000) is not above the one before it");
        QTest::newRow("bands: laps of a drag-strip log")
            << QStringList{"log", "bands", drag, "RPM", "--laps", "1"} << 1
            << (drag + " is a drag-strip log: it has no laps").toLocal8Bit();
        QTest::newRow("bands: a lap the log lacks") << QStringList{"log", "bands", laps, "RPM", "--laps", "2,9"} << 1
                                                    << (laps + " has no lap 9 (its laps: 1, 2, 3, 4)").toLocal8Bit();
        QTest::newRow("bands: one file") << QStringList{"log", "bands", laps} << 2
                                         << QByteArray("log bands takes one log file and one channel name");
        QTest::newRow("bands: bad count") << QStringList{"log", "bands", laps, "RPM", "--bands", "0"} << 2
                                          << QByteArray("--bands takes a number from 1 to 1000, not \"0\"");
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QByteArray, error);
        const DashctlRun r = dashctl(args);
        QCOMPARE(r.status, status);
        // The whole of stderr must be that one line, and stdout must stay empty.
        QCOMPARE(r.err, "dashctl: " + error + "\n");
        QVERIFY(r.out.isEmpty());
    }

    // Seconds and shares counted here, band by band, from the readings, over the chosen samples.
    void bandsAgainstACountMadeHere_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("lap"); // 0: no lap chosen
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("whole log") << QStringList{} << 0 << -1.0 << -1.0;
        QTest::newRow("lap 2") << QStringList{"--laps", "2"} << 2 << -1.0 << -1.0;
        QTest::newRow("10 to 60 s") << QStringList{"--from", "10", "--to", "60"} << 0 << 10.0 << 60.0;
    }
    void bandsAgainstACountMadeHere()
    {
        QFETCH(QStringList, options);
        QFETCH(int, lap);
        QFETCH(double, from);
        QFETCH(double, to);
        const Readings log("laps.KXL");
        const std::vector<double> rpm = log["RPM"];
        // Inclusive sample range; the whole log unless a lap or a time span narrows it.
        qsizetype first = 0, last = qsizetype(rpm.size()) - 1;
        if (lap) {
            const auto laps = LogLaps::laps(log.series.channels[kMarkerChannel]);
            first = laps[size_t(lap - 1)].start;
            // Lap ends are exclusive, hence the -1; lap 2 is at index 1.
            last = laps[size_t(lap - 1)].end - 1;
        }
        if (from >= 0) {
            // Samples are 0.1 s apart: 10 to 60 s gives samples 100 to 600, 501 in all. The small
            // margins stop a product such as 100.0000001 from rounding to 101.
            first = qsizetype(std::ceil(from * 10 - 1e-6));
            last = qsizetype(std::floor(to * 10 + 1e-6));
        }
        const double edges[] = {0, 2000, 4000, 6000, 8000};
        double counts[4] = {};
        // Bands are half-open, lower edge included, except the top one, which also takes exactly
        // 8000.
        for (qsizetype i = first; i <= last; ++i)
            for (int b = 0; b < 4; ++b)
                if (rpm[size_t(i)] >= edges[b] && (rpm[size_t(i)] < edges[b + 1] || (b == 3 && rpm[size_t(i)] == 8000)))
                    ++counts[b];
        const double total = double(last - first + 1);
        QCOMPARE(counts[0] + counts[1] + counts[2] + counts[3], total); // nothing outside 0..8000

        const DashctlRun r = dashctl(
            QStringList{"log", "bands", fixture("laps.KXL"), "RPM", "--edges", "0,2000,4000,6000,8000", "--json"} +
            options);
        QCOMPARE(r.status, 0);
        const QJsonObject doc = QJsonDocument::fromJson(r.out).object();
        // Seconds are samples times 0.1: 501 samples give 50.1 s.
        QCOMPARE(doc["seconds"].toDouble(), total / 10);
        const QJsonArray bands = doc["bands"].toArray();
        QCOMPARE(bands.size(), 4);
        for (int b = 0; b < 4; ++b) {
            const QJsonObject band = bands[b].toObject();
            QCOMPARE(band["from"].toDouble(), edges[b]);
            QCOMPARE(band["to"].toDouble(), edges[b + 1]);
            QCOMPARE(band["seconds"].toDouble(), counts[b] / 10);
            // The share is a fraction of the samples counted, compared with a tolerance since the
            // division can round differently.
            QVERIFY(std::fabs(band["share"].toDouble() - counts[b] / total) < 1e-12);
        }

        const DashctlRun text = dashctl(
            QStringList{"log", "bands", fixture("laps.KXL"), "RPM", "--edges", "0,2000,4000,6000,8000"} + options);
        QCOMPARE(text.status, 0);
        const QList<QByteArray> lines = text.out.split('\n');
        QCOMPARE(lines[0], "Time in bands of RPM: " + formatNumber(total / 10, "0.0") + " s with a reading");
        for (int b = 0; b < 4; ++b)
            QCOMPARE(lines[b + 2].simplified(), plainLine(edges[b], edges[b + 1], counts[b], total));
    }

    // A math channel by name, open bands for readings outside the edges, automatic edges.
    void bandsOfAMathChannel()
    {
        writeLibrary("[Half RPM]\nFormula=[RPM] / 2\n");
        const DashctlRun r =
            dashctl({"log", "bands", fixture("laps.KXL"), "half rpm", "--math", "--edges", "1000,2000", "--json"});
        QCOMPARE(r.status, 0);
        const QJsonObject doc = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(doc["channel"].toString(), QStringLiteral("Half RPM"));
        const QJsonArray bands = doc["bands"].toArray();
        const std::vector<double> rpm = Readings("laps.KXL")["RPM"];
        double below = 0, inside = 0, above = 0;
        for (double v : rpm)
            (v / 2 < 1000 ? below : v / 2 > 2000 ? above : inside) += 0.1;
        QCOMPARE(bands.size(), 3);
        // Readings below the first edge and above the last get open bands, with null for the
        // missing edge.
        QVERIFY(bands[0].toObject()["from"].isNull());
        QCOMPARE(bands[0].toObject()["to"].toDouble(), 1000.0);
        QVERIFY(std::fabs(bands[0].toObject()["seconds"].toDouble() - below) < 1e-9);
        QVERIFY(std::fabs(bands[1].toObject()["seconds"].toDouble() - inside) < 1e-9);
        QVERIFY(bands[2].toObject()["to"].isNull());
        QVERIFY(std::fabs(bands[2].toObject()["seconds"].toDouble() - above) < 1e-9);

        // With no --edges, dashctl picks edges itself; the test asks only for at least two bands,
        // each with both edges set.
        const DashctlRun automatic = dashctl({"log", "bands", fixture("laps.KXL"), "Water Temp", "--json"});
        QCOMPARE(automatic.status, 0);
        const QJsonArray autoBands = QJsonDocument::fromJson(automatic.out).object()["bands"].toArray();
        QVERIFY(autoBands.size() >= 2);
        for (const QJsonValue& b : autoBands)
            QVERIFY(!b.toObject()["from"].isNull() && !b.toObject()["to"].isNull());
    }

private:
    // Expected text row after whitespace is collapsed: edges, seconds and percent, each with one
    // decimal; 250 samples of 1000 give "25.0 25.0 %".
    static QByteArray plainLine(double from, double to, double count, double total)
    {
        return QByteArray::number(from) + ' ' + QByteArray::number(to) + ' ' + formatNumber(count / 10, "0.0") + ' ' +
               formatNumber(count / total * 100, "0.0") + " %";
    }
};

QTEST_GUILESS_MAIN(TestDashctlMath)
#include "TestDashctlMath.moc"
