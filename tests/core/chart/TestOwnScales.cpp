#include "core/chart/OwnScales.h"

#include <QTest>
#include <cmath>

// Own scales: every channel in its own band, from its own minimum to its own maximum.
class TestOwnScales : public QObject {
    Q_OBJECT

    ChartData data;

private slots:
    void initTestCase()
    {
        data.setChannel(0, {9.02, 30, 65}); // RPM / 100
        data.setChannel(8, {13.9, 13.9, 13.9}); // a battery that never moves
        data.setChannel(3, {80, 90, 100});
    }

    void bandsShareTheAxisTopDown()
    {
        const auto bands = OwnScales::layout({0, 3, 8}, data, -25, 150);
        QCOMPARE(bands.size(), size_t(3));
        QCOMPARE(bands[0].channel, 0);
        QCOMPARE(bands[0].top, 150.0);
        QVERIFY(bands[0].bottom > bands[1].top); // a gap between bands
        QCOMPARE(bands[2].bottom, -25.0 + 175.0 / 3 * 0.08);
        // Each channel spans its band from its minimum to its maximum.
        QCOMPARE(bands[0].toAxis(9.02), bands[0].bottom);
        QCOMPARE(bands[0].toAxis(65), bands[0].top);
        QCOMPARE(bands[1].toAxis(90), (bands[1].bottom + bands[1].top) / 2);
        // And back, for the axis labels.
        QCOMPARE(bands[1].fromAxis(bands[1].toAxis(85)), 85.0);
        // A flat channel lies in the middle of its band and reads its value anywhere in it.
        QCOMPARE(bands[2].toAxis(13.9), (bands[2].bottom + bands[2].top) / 2);
        QCOMPARE(bands[2].fromAxis(bands[2].top), 13.9);
    }

    void bandUnderAPlace()
    {
        const auto bands = OwnScales::layout({0, 3, 8}, data, -25, 150);
        QCOMPARE(OwnScales::bandAt(bands, 149)->channel, 0);
        QCOMPARE(OwnScales::bandAt(bands, bands[0].bottom - 0.1)->channel, 0); // the gap below a band
        QCOMPARE(OwnScales::bandAt(bands, bands[1].top)->channel, 3);
        QCOMPARE(OwnScales::bandAt(bands, -24)->channel, 8);
        QVERIFY(!OwnScales::bandAt(bands, 151));
        QVERIFY(!OwnScales::bandAt(bands, -25.5));
        QCOMPARE(OwnScales::bandOf(bands, 3)->channel, 3);
        QVERIFY(!OwnScales::bandOf(bands, 5));
        QVERIFY(OwnScales::layout({}, data, -25, 150).empty());
    }

    // A math channel's empty samples hold no place in its band.
    void bandsPassOverEmptySamples()
    {
        ChartData math;
        math.setMathChannels(1);
        const double nan = std::nan("");
        math.setChannel(33, {nan, 10, nan, 30, 20});
        const auto bands = OwnScales::layout({33}, math, 0, 100);
        QCOMPARE(bands[0].min, 10.0);
        QCOMPARE(bands[0].max, 30.0);
    }

    void mappedSamplesAndTicks()
    {
        const auto bands = OwnScales::layout({3}, data, 0, 100);
        const std::vector<double> m = OwnScales::mapped(bands[0], data.channel(3));
        QCOMPARE(m.front(), bands[0].bottom);
        QCOMPARE(m.back(), 100.0);
        QCOMPARE(OwnScales::ticks(bands[0], 4), (std::vector<double>{80, 85, 90, 95, 100}));
        QCOMPARE(OwnScales::ticks(OwnScales::layout({8}, data, 0, 100)[0], 4), std::vector<double>{13.9});
    }

    // A fill stays in its band: to the channel's zero when its range holds zero, else to the
    // band's edge on zero's side (not to the shared axis's zero, through the other bands).
    void fillsEndInTheirBand_data()
    {
        QTest::addColumn<std::vector<double>>("samples");
        QTest::addColumn<double>("base"); // 0 = bottom, 1 = top, between: that share of the band
        QTest::newRow("all above zero") << std::vector<double>{9.02, 30, 65} << 0.0;
        QTest::newRow("all below zero") << std::vector<double>{-40, -10} << 1.0;
        QTest::newRow("across zero") << std::vector<double>{-10, 30} << 0.25;
        QTest::newRow("starting at zero") << std::vector<double>{0, 30} << 0.0;
        QTest::newRow("flat above zero") << std::vector<double>{13.9, 13.9} << 0.0;
        QTest::newRow("flat below zero") << std::vector<double>{-2, -2} << 1.0;
        QTest::newRow("flat at zero: the line itself") << std::vector<double>{0, 0} << 0.5;
    }
    void fillsEndInTheirBand()
    {
        QFETCH(std::vector<double>, samples);
        QFETCH(double, base);
        ChartData one;
        one.setChannel(5, samples);
        const OwnScales::Band band = OwnScales::layout({5}, one, 0, 100)[0];
        QCOMPARE(band.fillBase(), band.bottom + base * (band.top - band.bottom));
    }
};

QTEST_GUILESS_MAIN(TestOwnScales)
#include "TestOwnScales.moc"
