/*
 * Checks the figures read off one trace between two time points: the values at both points, their
 * difference, the minimum, maximum and average between them, and the time spent above a threshold.
 * The shared ChartData is filled once in initTestCase and only read afterwards, so every row sees
 * the same trace. BetweenPoints::figures works on a chart channel or on a plain sample vector, and
 * texts turns the figures into printed bytes, blank where a figure is NaN or absent.
 */
#include "core/chart/BetweenPoints.h"

#include <QTest>
#include <cmath>
#include <limits>

// The figures between the two time points on a five-sample trace 0, 10, 20, 30, 40.
class TestBetweenPoints : public QObject {
    Q_OBJECT

    ChartData data;

private slots:
    void initTestCase() { data.setChannel(0, {0, 10, 20, 30, 40}); }

    void figures_data()
    {
        QTest::addColumn<double>("point1");
        QTest::addColumn<double>("point2");
        QTest::addColumn<QList<double>>("expected"); // at 1, at 2, difference, min, max, avg, seconds above 15
        // Worked example: the trace passes 15 halfway between samples 1 and 2, so from 1.5 to 3 it
        // is above for 1.5 samples. That reads as 0.15 s, which puts one sample at 0.1 s.
        QTest::newRow("in order") << 1.0 << 3.0 << QList<double>{10, 30, 20, 10, 30, 20, 0.15};
        // Swapping the points negates only the difference; min, max, average and time above stay
        // the same.
        QTest::newRow("reverse order") << 3.0 << 1.0 << QList<double>{30, 10, -20, 10, 30, 20, 0.15};
        QTest::newRow("first and last sample") << 0.0 << 4.0 << QList<double>{0, 40, 40, 0, 40, 20, 0.25};
        QTest::newRow("last and first sample") << 4.0 << 0.0 << QList<double>{40, 0, -40, 0, 40, 20, 0.25};
        QTest::newRow("between samples") << 0.5 << 2.5 << QList<double>{5, 25, 20, 5, 25, 15, 0.1};
        // Points outside the trace are held to its first and last sample, giving the same figures
        // as 0 to 4.
        QTest::newRow("beyond the ends") << -3.0 << 9.0 << QList<double>{0, 40, 40, 0, 40, 20, 0.25};
        QTest::newRow("both at one place") << 2.0 << 2.0 << QList<double>{20, 20, 0, 20, 20, 20, 0};
        // Inside one piece the line is read between samples: it is above 15 from 1.5 to 1.75, a
        // quarter sample, so 0.025 s.
        QTest::newRow("within one piece") << 1.25 << 1.75 << QList<double>{12.5, 17.5, 5, 12.5, 17.5, 15, 0.025};
    }
    void figures()
    {
        QFETCH(double, point1);
        QFETCH(double, point2);
        QFETCH(QList<double>, expected);
        const BetweenFigures f = BetweenPoints::figures(data, 0, point1, point2, 15.0);
        QCOMPARE(f.atPoint1, expected[0]);
        QCOMPARE(f.atPoint2, expected[1]);
        QCOMPARE(f.difference, expected[2]);
        QCOMPARE(f.min, expected[3]);
        QCOMPARE(f.max, expected[4]);
        QVERIFY(qAbs(f.avg - expected[5]) < 1e-12);
        QVERIFY(f.secondsAbove);
        QVERIFY(qAbs(*f.secondsAbove - expected[6]) < 1e-12);
    }

    // A math channel's empty samples take no part: no time, no area, and a figure with nothing
    // to read is blank.
    void emptySamplesLeftOut()
    {
        const double E = std::numeric_limits<double>::quiet_NaN();
        const std::vector<double> gappy{0, 10, E, 30, 40};
        BetweenFigures f = BetweenPoints::figures(gappy, 0, 4, 5.0);
        QCOMPARE(f.atPoint1, 0.0);
        QCOMPARE(f.atPoint2, 40.0);
        QCOMPARE(f.min, 0.0);
        QCOMPARE(f.max, 40.0);
        QCOMPARE(f.avg, 20.0); // (5 x 1 + 35 x 1) over the 2 samples' time read
        QVERIFY(qAbs(*f.secondsAbove - 0.15) < 1e-12); // 0.5 + 1 samples above 5
        // Both points lie on the piece that leads into the empty sample 2, so nothing can be read
        // and every figure is NaN.
        f = BetweenPoints::figures(gappy, 1.5, 2);
        QVERIFY(std::isnan(f.atPoint1) && std::isnan(f.atPoint2) && std::isnan(f.difference));
        QVERIFY(std::isnan(f.min) && std::isnan(f.max) && std::isnan(f.avg));
        const BetweenTexts t = BetweenPoints::texts(f, 1);
        QVERIFY(t.atPoint1.isEmpty() && t.min.isEmpty() && t.avg.isEmpty());
        QCOMPARE(BetweenPoints::texts(BetweenPoints::figures(gappy, 0, 4), 1).avg, QByteArray("20.0"));
        // typedThreshold trims surrounding spaces before parsing and gives no value for text that
        // is not a number.
        QCOMPARE(BetweenPoints::typedThreshold(QStringLiteral(" -2.5 ")), std::optional<double>(-2.5));
        QVERIFY(!BetweenPoints::typedThreshold(QStringLiteral("x")));
    }

    void withoutAThresholdNoTimeAbove()
    {
        // With no threshold, secondsAbove stays unset rather than zero, and its text is empty.
        QVERIFY(!BetweenPoints::figures(data, 0, 0, 4).secondsAbove);
        QVERIFY(BetweenPoints::texts(BetweenPoints::figures(data, 0, 0, 4), 0, {}).secondsAbove.isEmpty());
    }

    // The figures read as the dash logged them, and a threshold typed as a reading.
    void readings()
    {
        LogHeaderState header;
        const std::optional<double> threshold =
            BetweenPoints::thresholdFromReading(QStringLiteral(" 1500 "), 1, header);
        QVERIFY(threshold);
        QCOMPARE(*threshold, 15.0); // rpm: chart value x 100
        // Points 3 then 1 with threshold 15: the chart values 30, 10 and 20 print scaled by 100,
        // and the time above stays 0.15 as in the in-order row.
        const BetweenTexts t = BetweenPoints::texts(BetweenPoints::figures(data, 0, 3, 1, threshold), 1, header);
        QCOMPARE(t.atPoint1, QByteArray("3000"));
        QCOMPARE(t.atPoint2, QByteArray("1000"));
        QCOMPARE(t.difference, QByteArray("-2000"));
        QCOMPARE(t.min, QByteArray("1000"));
        QCOMPARE(t.max, QByteArray("3000"));
        QCOMPARE(t.avg, QByteArray("2000"));
        QCOMPARE(t.secondsAbove, QByteArray("0.15"));

        QCOMPARE(*BetweenPoints::thresholdFromReading(QStringLiteral("2.5"), 10, header), 25.0); // chart / 10
        QVERIFY(!BetweenPoints::thresholdFromReading(QStringLiteral("fast"), 1, header));
        QVERIFY(!BetweenPoints::thresholdFromReading(QString(), 1, header));
    }
};

QTEST_GUILESS_MAIN(TestBetweenPoints)
#include "TestBetweenPoints.moc"
