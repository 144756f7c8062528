// Time in bands against counts made by hand: which band a reading on an edge falls in, the open
// bands below and above, empty readings, overlapping sample ranges and the automatic edges.
#include "core/logs/TimeInBands.h"

#include <QRandomGenerator>
#include <QTest>

using namespace TimeInBands;

namespace {
// NaN marks an empty reading, which is counted in no band.
constexpr double E = std::numeric_limits<double>::quiet_NaN();
using Values = std::vector<double>;
using Edges = std::vector<double>;
// (from, to, samples) per band.
using Expected = QList<std::tuple<double, double, qsizetype>>;
constexpr double Inf = std::numeric_limits<double>::infinity();
} // namespace

class TestTimeInBands : public QObject {
    Q_OBJECT
private slots:
    void bands_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<Edges>("edges");
        QTest::addColumn<QList<Samples>>("ranges");
        QTest::addColumn<Expected>("expected");
        // Reading by reading, these values sit below, on, and just off the edges. There is -1
        // below 0 and 8000.5 above 8000, and the trailing E is an empty reading.
        const Values rpm{0, 1999, 2000, 4000, 5999, 6000, 8000, 8000.5, -1, E};
        // Readings 0 and 1999 fall in [0,2000), and 2000 starts the next band, so lower edges
        // belong to the band above them. 8000 equals the last edge and stays in the last closed
        // band. The total is 9 samples, or 0.9 s.
        QTest::newRow("lower edge in, last edge in the last band")
            << rpm << Edges{0, 2000, 4000, 6000, 8000} << wholeLog(10)
            << Expected{{-Inf, 0, 1}, {0, 2000, 2}, {2000, 4000, 1}, {4000, 6000, 2}, {6000, 8000, 2}, {8000, Inf, 1}};
        // Readings 1 and 2 fall in separate bands, and both 3s sit on the last edge. No open band
        // appears because nothing lies outside the edges.
        QTest::newRow("no open bands when nothing lies outside")
            << Values{1, 2, 3, 3} << Edges{1, 2, 3} << wholeLog(4) << Expected{{1, 2, 1}, {2, 3, 3}};
        // The range {2, 5} includes both ends. Its readings 2000, 4000, 5999 and 6000 split 1 and
        // 3 between the two bands.
        QTest::newRow("a range") << rpm << Edges{0, 4000, 8000} << QList<Samples>{{2, 5}}
                                 << Expected{{0, 4000, 1}, {4000, 8000, 3}};
        // The union of the ranges, clipped to samples 0 to 9, is 0–1 and 4–9. That gives 0 and
        // 1999 low, then 5999, 6000 and 8000, then 8000.5 above and -1 below. The empty sample 9
        // is not counted, and no sample is counted twice.
        QTest::newRow("overlapping ranges counted once, clipped to the log")
            << rpm << Edges{0, 4000, 8000} << QList<Samples>{{4, 6}, {-3, 1}, {5, 20}, {0, 0}}
            << Expected{{-Inf, 0, 1}, {0, 4000, 2}, {4000, 8000, 3}, {8000, Inf, 1}};
        // With nothing counted, the single band has 0 samples and a share of 0.
        QTest::newRow("only empty readings") << Values{E, E} << Edges{0, 1} << wholeLog(2) << Expected{{0, 1, 0}};
    }
    void bands()
    {
        QFETCH(Values, values);
        QFETCH(Edges, edges);
        QFETCH(QList<Samples>, ranges);
        QFETCH(Expected, expected);
        const Result r = timeInBands(values, edges, ranges);
        QVERIFY(r.ok());
        QCOMPARE(qsizetype(r.bands.size()), expected.size());
        qsizetype total = 0;
        for (const auto& [from, to, samples] : expected)
            total += samples;
        // Seconds are samples divided by 10, which matches 0.1 s per sample.
        QCOMPARE(r.seconds, double(total) / 10);
        double shares = 0;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const Band& b = r.bands[size_t(i)];
            const auto& [from, to, samples] = expected[i];
            QCOMPARE(b.from, from);
            QCOMPARE(b.to, to);
            QCOMPARE(b.samples, samples);
            QCOMPARE(b.seconds, double(samples) / 10);
            // When no sample is counted, each share is 0 rather than the result of dividing by
            // zero.
            QCOMPARE(b.share, total ? double(samples) / double(total) : 0.0);
            shares += b.share;
        }
        if (total)
            QVERIFY(std::fabs(shares - 1) < 1e-12);
    }

    // On generated readings: every sample lands in exactly the band a plain search puts it in.
    void generatedAgainstALinearSearch()
    {
        // The fixed seed makes every run draw the same readings.
        QRandomGenerator random(23);
        Values v(5000);
        for (double& x : v)
            x = std::round(random.generateDouble() * 9000 - 500);
        const Edges edges{0, 1500, 3000, 4500, 6000, 8000};
        std::vector<qsizetype> counts(edges.size() + 1, 0);
        // Slot 0 means below the first edge, and slot edges.size() means above the last. In
        // between, the loop stops at edges.size()-1, so 8000 lands in slot 5, [6000,8000]. A
        // reading of 1500 lands in slot 2.
        for (double x : v) {
            size_t slot = 0;
            if (x > edges.back())
                slot = edges.size();
            else if (x >= edges.front())
                for (slot = 1; slot < edges.size() - 1 && x >= edges[slot]; ++slot) { }
            ++counts[slot];
        }
        const Result r = timeInBands(v, edges, wholeLog(qsizetype(v.size())));
        QCOMPARE(r.bands.size(), counts.size());
        for (size_t i = 0; i < counts.size(); ++i)
            QCOMPARE(r.bands[i].samples, counts[i]);
    }

    void automatic_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<Edges>("expected");
        // Readings from 850 to 7420 get edges 1000 apart that cover them.
        QTest::newRow("rpm") << Values{850, 7420, 3000} << Edges{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
        QTest::newRow("temperatures") << Values{71.5, 98.2} << Edges{70, 75, 80, 85, 90, 95, 100};
        QTest::newRow("negative") << Values{-1.2, 1.3} << Edges{-1.5, -1, -0.5, 0, 0.5, 1, 1.5};
        // A single repeated value still gets a band one unit wide around it.
        QTest::newRow("flat") << Values{3.5, 3.5} << Edges{3, 4};
        // With no readings there are no edges, and the band check below is skipped.
        QTest::newRow("nothing") << Values{E} << Edges{};
    }
    void automatic()
    {
        QFETCH(Values, values);
        QFETCH(Edges, expected);
        const Edges edges = automaticEdges(values, wholeLog(qsizetype(values.size())));
        QCOMPARE(edges.size(), expected.size());
        for (size_t i = 0; i < edges.size(); ++i)
            QVERIFY2(std::fabs(edges[i] - expected[i]) < 1e-9, qPrintable(QString::number(edges[i])));
        // Automatic edges must cover every reading, so neither end band may be an open one.
        if (!edges.empty()) { // every reading falls in a band
            const Result r = timeInBands(values, edges, wholeLog(qsizetype(values.size())));
            QVERIFY(!r.bands.front().below() && !r.bands.back().above());
        }
    }

    void typedEdges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Edges>("edges");
        QTest::addColumn<QString>("error");
        QTest::newRow("good") << " 0, 2000 ,4000.5" << Edges{0, 2000, 4000.5} << QString();
        QTest::newRow("negative") << "-10,0" << Edges{-10, 0} << QString();
        QTest::newRow("one edge") << "5" << Edges{} << "bands need at least two edges, e.g. 0,2000,4000";
        QTest::newRow("not a number") << "0,x,3" << Edges{} << "edge 2 (\"x\") is not a number";
        // Fields are numbered from 1, and an empty field is quoted as "".
        QTest::newRow("empty field") << "0,,3" << Edges{} << "edge 2 (\"\") is not a number";
        // An edge equal to the one before it counts as not increasing.
        QTest::newRow("not increasing") << "0,2000,2000" << Edges{} << "edge 3 (2000) is not above the one before it";
        QTest::newRow("infinite") << "0,inf" << Edges{} << "edge 2 (\"inf\") is not a number";
    }
    void typedEdges()
    {
        QFETCH(QString, text);
        QFETCH(Edges, edges);
        QFETCH(QString, error);
        const EdgesParse p = parseEdges(text);
        QCOMPARE(p.error, error);
        if (error.isEmpty())
            QCOMPARE(p.edges, edges);
        // timeInBands itself refuses decreasing edges, independent of the parsed text.
        QVERIFY(!timeInBands(Values{1}, Edges{2, 1}, wholeLog(1)).ok());
    }
};

QTEST_GUILESS_MAIN(TestTimeInBands)
#include "TestTimeInBands.moc"
