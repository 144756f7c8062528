#include "core/chart/RunAlignment.h"

#include <QTest>

// Lap lists and alignment of a reference run, in lap and in drag-strip mode.
class TestRunAlignment : public QObject {
    Q_OBJECT
private slots:
    void lapList()
    {
        const std::vector<double> markers{0, 0, 1, 1, 1, 2, 2, 2, 2, 3};
        const auto laps = RunAlignment::laps(markers);
        QCOMPARE(laps.size(), size_t(3));
        QCOMPARE(laps[0].number, 1.0);
        QCOMPARE(laps[0].start, 2);
        QCOMPARE(laps[0].end, 5);
        QCOMPARE(laps[1].seconds(), 0.4);
        QCOMPARE(laps[2].start, 9);
        QCOMPARE(laps[2].end, 10); // the last runs to the end of the log
        QCOMPARE(RunAlignment::bestLap(laps), 0); // 0.3 s against 0.4 s; the last lap does not count
        QCOMPARE(RunAlignment::bestLap({laps[0]}), -1);
        QVERIFY(RunAlignment::laps({0, 0, 0}).empty());
        QVERIFY(RunAlignment::laps({}).empty());
        // Back to 0 (in the pits) closes a lap and opens none.
        const auto pits = RunAlignment::laps({0, 1, 1, 0, 0, 2});
        QCOMPARE(pits.size(), size_t(2));
        QCOMPARE(pits[0].end, 3);
        QCOMPARE(pits[1].start, 5);
    }

    // Lap 2 of this run laid over lap 1 of the reference: the shift makes their starts meet,
    // and the time difference grows to the lap-time difference at the lap's end.
    void lapAgainstLap()
    {
        const auto run = RunAlignment::laps({0, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3});
        const auto reference = RunAlignment::laps({0, 0, 0, 1, 1, 1, 1, 2});
        const double shift = RunAlignment::shiftFor(run[1].start, reference[0].start);
        QCOMPARE(shift, 1.0); // reference sample 3 is drawn at this run's sample 4
        const std::vector<double> diff = RunAlignment::lapTimeDifference(11, run[1], reference[0]);
        QVERIFY(std::isnan(diff[3]));
        QCOMPARE(diff[4], 0.0);
        QCOMPARE(diff[9], 0.1); // 5 samples against 4
        QVERIFY(std::isnan(diff[10]));
    }

    // Drag strip: Start meets Start; at each distance both runs reached, the difference is the
    // difference of their times from Start to it.
    void dragAtEqualDistance()
    {
        //                        0  1  2  3  4  5  6  7  8  9 10 11
        const std::vector<double> run{0, 0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3};
        const std::vector<double> reference{0, 1, 1, 1, 2, 2, 3, 3};
        const auto marks = RunAlignment::distanceMarks(run);
        const auto referenceMarks = RunAlignment::distanceMarks(reference);
        QCOMPARE(*marks[0], 2);
        QCOMPARE(*marks[2], 7);
        QVERIFY(!marks[3]);
        QCOMPARE(RunAlignment::shiftFor(*marks[0], *referenceMarks[0]), 1.0);
        const std::vector<double> diff = RunAlignment::dragTimeDifference(12, marks, referenceMarks);
        QVERIFY(std::isnan(diff[1]));
        QCOMPARE(diff[2], 0.0);
        QCOMPARE(diff[4], -0.1); // 60 ft: 2 samples from Start against 3
        QCOMPARE(diff[7], 0.0); // 330 ft: 5 against 5
        QVERIFY(qAbs(diff[5] - (-0.1 + 0.1 / 3)) < 1e-12);
        QVERIFY(std::isnan(diff[8])); // past the last mark both share
        // A reference without a Start mark cannot be aligned by it.
        const auto none = RunAlignment::dragTimeDifference(12, marks, RunAlignment::distanceMarks({0, 0, 2}));
        QVERIFY(std::all_of(none.begin(), none.end(), [](double d) { return std::isnan(d); }));
    }
};

QTEST_GUILESS_MAIN(TestRunAlignment)
#include "TestRunAlignment.moc"
