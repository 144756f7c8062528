#include "core/chart/ChartData.h"
#include "core/chart/ColumnExtents.h"

#include <QTest>
#include <cmath>
#include <random>

class TestChartData : public QObject {
    Q_OBJECT

    // Channel 0: 10, 20, 30, 40, 50 (a ramp); channel 1: 5, -5, 15, 0, 100.
    static ChartData fivePoints()
    {
        ChartData data;
        const double ramp[] = {10, 20, 30, 40, 50};
        const double rough[] = {5, -5, 15, 0, 100};
        for (int i = 0; i < 5; ++i) {
            data.addPoint(0, ramp[i]);
            data.addPoint(1, rough[i]);
        }
        return data;
    }

private slots:
    void pointCountFollowsTheLongestChannel()
    {
        ChartData data = fivePoints();
        QCOMPARE(data.pointCount(), 5);
        data.addPoint(7, 1);
        QCOMPARE(data.pointCount(), 5);
        data.addPoint(33, 1); // no such channel
        data.addPoint(-1, 1);
        QCOMPARE(data.channel(33).size(), size_t(0));
        data.setPointCount(2);
        QCOMPARE(data.pointCount(), 2);
        QCOMPARE(data.channel(1).back(), -5.0);
        data.clear();
        QCOMPARE(data.pointCount(), 0);
        QCOMPARE(data.logLength(), 0);
    }

    // Math channels follow the 33 logged ones; clearing empties them but keeps their places.
    void mathChannelsAfterTheLogged()
    {
        ChartData data = fivePoints();
        QCOMPARE(data.channelCount(), ChartData::Channels);
        data.setMathChannels(2);
        QCOMPARE(data.channelCount(), ChartData::Channels + 2);
        for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0})
            data.addPoint(34, v);
        QCOMPARE(data.pointCount(), 6);
        QCOMPARE(data.valueAt(34, 1.5), 2.5);
        data.addPoint(35, 1); // past the math channels
        QCOMPARE(data.channel(35).size(), size_t(0));
        data.clear();
        QCOMPARE(data.channelCount(), ChartData::Channels + 2);
        data.setChannel(33, {1, 2});
        data.setMathChannels(0); // the library emptied: the longest channel left decides
        QCOMPARE(data.channelCount(), ChartData::Channels);
        QCOMPARE(data.pointCount(), 0);
    }

    void valueAtFractionalPosition_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("expected");
        QTest::newRow("on a sample") << 0 << 2.0 << 30.0;
        QTest::newRow("between samples") << 0 << 1.25 << 22.5;
        QTest::newRow("hundredths") << 1 << 3.01 << 1.0;
        QTest::newRow("before the log") << 0 << -3.5 << 10.0;
        QTest::newRow("after the log") << 1 << 123.4 << 100.0;
        QTest::newRow("last sample exactly") << 1 << 4.0 << 100.0;
        QTest::newRow("empty channel") << 9 << 1.0 << 0.0;
        QTest::newRow("no such channel") << 40 << 1.0 << 0.0;
        QTest::newRow("not a number") << 0 << std::nan("") << 0.0;
    }
    void valueAtFractionalPosition()
    {
        QFETCH(int, channel);
        QFETCH(double, position);
        QFETCH(double, expected);
        QCOMPARE(fivePoints().valueAt(channel, position), expected);
    }

    void windowFigures_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("avg");
        // Channel 1: 5, -5, 15, 0, 100.
        QTest::newRow("whole log") << 0.0 << 4.0 << 100.0 << -5.0 << 23.0;
        QTest::newRow("inner samples") << 1.0 << 3.0 << 15.0 << -5.0 << 10.0 / 3;
        QTest::newRow("fractional ends take the whole samples inside") << 0.5 << 2.9 << 15.0 << -5.0 << 5.0;
        QTest::newRow("partly before the log") << -30.0 << 1.0 << 5.0 << -5.0 << 0.0;
        QTest::newRow("partly after the log") << 3.0 << 53.0 << 100.0 << 0.0 << 50.0;
        QTest::newRow("reversed ends") << 3.0 << 1.0 << 15.0 << -5.0 << 10.0 / 3;
        QTest::newRow("between two samples reads the trace at both ends") << 2.25 << 2.75 << 11.25 << 3.75 << 7.5;
        QTest::newRow("wholly after the log reads the last sample") << 10.0 << 60.0 << 100.0 << 100.0 << 100.0;
    }
    void windowFigures()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, max);
        QFETCH(double, min);
        QFETCH(double, avg);
        const ChartData::Figures f = fivePoints().figures(1, from, to);
        QCOMPARE(f.max, max);
        QCOMPARE(f.min, min);
        QCOMPARE(f.avg, avg);
    }

    void visibleFiguresFollowTheWindowAndLogFiguresDoNot()
    {
        ChartData data = fivePoints();
        data.viewLeft = 1.5;
        data.viewRight = 3.5;
        QCOMPARE(data.visibleFigures(1).max, 15.0);
        QCOMPARE(data.visibleFigures(1).min, 0.0);
        QCOMPARE(data.visibleFigures(1).avg, 7.5);
        QCOMPARE(data.logFigures(1).max, 100.0);
        QCOMPARE(data.logFigures(1).min, -5.0);
        QCOMPARE(data.logFigures(1).avg, 23.0);
        data.viewLeft = -20;
        data.viewRight = 2;
        QCOMPARE(data.visibleFigures(0).avg, 20.0);
        data.cursor = 3.5;
        QCOMPARE(data.valueAtCursor(0), 45.0);
        // Figures of an empty channel read 0.
        QCOMPARE(data.logFigures(12).max, 0.0);
        QCOMPARE(data.visibleFigures(12).avg, 0.0);
    }

    // Columns of pixels: what a trace covers in each one.
    void columnExtentsDense()
    {
        // 8 samples over 2 columns (4 per column): each column spans its samples and the line
        // that joins it to the next column.
        const double v[] = {1, 5, 2, 3, 10, -4, 6, 6};
        std::vector<ColumnExtent> out;
        traceColumnExtents(v, 8, 0.0, 0.5, 4, out);
        QCOMPARE(out.size(), size_t(4));
        QCOMPARE(out[0].lo, 1.0);
        QCOMPARE(out[0].hi, 5.0);
        QCOMPARE(out[1].lo, 2.0);
        QCOMPARE(out[1].hi, 10.0);
        QCOMPARE(out[2].lo, -4.0);
        QCOMPARE(out[2].hi, 10.0);
        QCOMPARE(out[3].lo, 6.0); // the line from -4 reaches 6 just as this column starts
        QCOMPARE(out[3].hi, 6.0);
    }
    // A dashed trace: the columns of each dash as the solid trace has them, the gaps empty.
    void columnExtentsDashed()
    {
        const double v[] = {1, 5, 2, 3, 10, -4, 6, 6, 0, 9, 2, 7};
        std::vector<ColumnExtent> solid, dashed;
        traceColumnExtents(v, 12, 0.0, 0.5, 6, solid);
        traceColumnExtents(v, 12, 0.0, 0.5, 6, dashed, 2);
        for (int c = 0; c < 6; ++c) {
            if ((c / 2) % 2 == 1) {
                QVERIFY(dashed[size_t(c)].empty());
            } else {
                QCOMPARE(dashed[size_t(c)].lo, solid[size_t(c)].lo);
                QCOMPARE(dashed[size_t(c)].hi, solid[size_t(c)].hi);
            }
        }
    }
    // Many samples a column, in runs of every length: each column holds the lowest and highest of
    // its own samples and of the line where it crosses the column's edges.
    void columnExtentsManyPerColumn()
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> value(-50, 150);
        std::vector<double> v(1000);
        for (double& x : v)
            x = value(random);
        const double offset = 0.37, step = 1 / 7.3;
        std::vector<ColumnExtent> out;
        traceColumnExtents(v.data(), v.size(), offset, step, 140, out);
        auto lineAt = [&](double x) {
            const double s = (x - offset) / step;
            const auto i = std::min(std::size_t(s), v.size() - 2);
            return v[i] + (v[i + 1] - v[i]) * (s - double(i));
        };
        const double end = offset + double(v.size() - 1) * step;
        for (int c = 0; c < 140; ++c) {
            const double x0 = std::max(double(c), offset), x1 = std::min(c + 1.0, end);
            if (x0 > x1) {
                QVERIFY(out[size_t(c)].empty());
                continue;
            }
            double lo = std::min(lineAt(x0), lineAt(x1)), hi = std::max(lineAt(x0), lineAt(x1));
            for (std::size_t i = 0; i < v.size(); ++i) {
                const double x = offset + double(i) * step;
                if (x >= x0 && x <= x1) {
                    lo = std::min(lo, v[i]);
                    hi = std::max(hi, v[i]);
                }
            }
            QVERIFY2(std::abs(out[size_t(c)].lo - lo) < 1e-9 && std::abs(out[size_t(c)].hi - hi) < 1e-9,
                     qPrintable(QStringLiteral("column %1").arg(c)));
        }
    }
    void columnExtentsSparseInterpolates()
    {
        // Two samples 4 columns apart: each column holds its quarter of the line.
        const double v[] = {0, 40};
        std::vector<ColumnExtent> out;
        traceColumnExtents(v, 2, 1.0, 4.0, 6, out);
        QVERIFY(out[0].empty());
        QCOMPARE(out[1].lo, 0.0);
        QCOMPARE(out[1].hi, 10.0);
        QCOMPARE(out[4].lo, 30.0);
        QCOMPARE(out[4].hi, 40.0);
        QCOMPARE(out[5].lo, 40.0);
        QCOMPARE(out[5].hi, 40.0); // the last sample sits at x = 5 exactly
    }
    // Empty samples (a math channel's look-back before the log, a division by zero) leave gaps:
    // the line stops at the last real sample, never at a made-up pixel.
    void columnExtentsLeaveGapsAtEmptySamples()
    {
        const double nan = std::nan("");
        const double v[] = {1, 2, nan, nan, 5, 6, 7, 8};
        std::vector<ColumnExtent> out;
        traceColumnExtents(v, 8, 0.0, 1.0, 8, out);
        QCOMPARE(out[0].lo, 1.0);
        QCOMPARE(out[0].hi, 2.0);
        QCOMPARE(out[1].lo, 2.0); // sample 1 alone: the line to sample 2 is not drawn
        QCOMPARE(out[1].hi, 2.0);
        QVERIFY(out[2].empty());
        QCOMPARE(out[3].lo, 5.0);
        QCOMPARE(out[3].hi, 5.0);
        QCOMPARE(out[4].lo, 5.0);
        QCOMPARE(out[4].hi, 6.0);
        // Many samples a column: the empty ones among them are passed over.
        const double dense[] = {nan, 3, nan, 9, 4, nan, 2, 1};
        traceColumnExtents(dense, 8, 0.0, 0.25, 2, out);
        QCOMPARE(out[0].lo, 3.0);
        QCOMPARE(out[0].hi, 9.0);
        QCOMPARE(out[1].lo, 1.0);
        QCOMPARE(out[1].hi, 4.0);
        const double none[] = {nan, nan, nan, nan};
        traceColumnExtents(none, 4, 0.0, 0.5, 2, out);
        QVERIFY(out[0].empty() && out[1].empty());
    }

    void columnExtentsOutsideAndReversed()
    {
        const double v[] = {1, 2, 3, 4};
        std::vector<ColumnExtent> out;
        traceColumnExtents(v, 4, 100.0, 1.0, 10, out); // all right of the columns
        for (const auto& e : out)
            QVERIFY(e.empty());
        traceColumnExtents(v, 4, 3.5, -1.0, 4, out); // samples run right to left
        QCOMPARE(out[3].lo, 1.0);
        QCOMPARE(out[0].hi, 4.0);
        traceColumnExtents(v, 4, 0.0, 0.0, 4, out); // a degenerate axis draws nothing
        QVERIFY(out[0].empty());
        traceColumnExtents(v, 1, 2.2, 1.0, 4, out); // one sample
        QCOMPARE(out[2].lo, 1.0);
    }
};

QTEST_APPLESS_MAIN(TestChartData)
#include "TestChartData.moc"
