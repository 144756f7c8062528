#include "core/chart/RunAlignment.h"

#include <QTest>

// Lap lists, alignment of a reference run and the gap, in lap and in drag-strip mode.
class TestRunAlignment : public QObject {
    Q_OBJECT
private slots:
    void lapList()
    {
        const std::vector<double> markers{0, 0, 1, 1, 1, 2, 2, 2, 2, 3};
        const auto laps = LogLaps::laps(markers);
        QCOMPARE(laps.size(), size_t(3));
        QCOMPARE(laps[0].number, 1.0);
        QCOMPARE(laps[0].start, 2);
        QCOMPARE(laps[0].end, 5);
        QVERIFY(laps[0].complete);
        QCOMPARE(laps[1].seconds(), 0.4);
        QCOMPARE(laps[2].start, 9);
        QCOMPARE(laps[2].end, 10); // the last runs to the end of the log
        QVERIFY(!laps[2].complete);
        QCOMPARE(LogLaps::bestLap(laps), 0); // 0.3 s against 0.4 s; the last lap does not count
        QCOMPARE(LogLaps::bestLap({laps[2]}), -1);
        QVERIFY(LogLaps::laps({0, 0, 0}).empty());
        QVERIFY(LogLaps::laps({}).empty());
        // Back to 0 (in the pits) closes a lap, unfinished, and opens none.
        const auto pits = LogLaps::laps({0, 1, 1, 0, 0, 2});
        QCOMPARE(pits.size(), size_t(2));
        QCOMPARE(pits[0].end, 3);
        QVERIFY(!pits[0].complete);
        QCOMPARE(pits[1].start, 5);
        // A mark on the first sample opens a lap there, as the marker step shows it.
        const auto first = LogLaps::laps({1, 1, 2, 2, 2, 3});
        QCOMPARE(first.size(), size_t(3));
        QCOMPARE(first[0].start, 0);
        QCOMPARE(LogLaps::bestLap(first), 0);
        QCOMPARE(LogLaps::lapIndexAt(first, 0), 0);
        QCOMPARE(LogLaps::lapIndexAt(first, 4), 1);
        QCOMPARE(LogLaps::lapIndexAt(first, 6), -1);
        QCOMPARE(LogLaps::lapIndexAt(pits, 4), -1);
    }

    // The stub after the last mark is never the best, however short: 22 laps, the best is lap 18.
    void bestAmongCompleteLaps()
    {
        std::vector<double> markers;
        for (int lap = 1; lap <= 22; ++lap)
            markers.insert(markers.end(), size_t(lap == 18 ? 287 : 300 + lap), double(lap));
        markers.insert(markers.end(), 5, 23.0); // the log ends 0.5 s into lap 23
        const auto laps = LogLaps::laps(markers);
        QCOMPARE(laps.size(), size_t(23));
        QCOMPARE(LogLaps::bestLap(laps), 17);
        QCOMPARE(laps[17].seconds(), 28.7);
        QVERIFY(!laps[22].complete);
    }

    // Lap 2 of this run laid over lap 1 of the reference: the shift makes their starts meet, and
    // the gap falls to the lap-time difference at the lap's end: this lap is slower, so behind.
    void lapAgainstLap()
    {
        const auto run = LogLaps::laps({0, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3});
        const auto reference = LogLaps::laps({0, 0, 0, 1, 1, 1, 1, 2});
        const double shift = RunAlignment::shiftFor(run[1].start, reference[0].start);
        QCOMPARE(shift, 1.0); // reference sample 3 is drawn at this run's sample 4
        const RunAlignment::Alignment aligned = RunAlignment::alignLaps(11, run[1], reference[0]);
        const std::vector<double> gap = RunAlignment::gap(aligned);
        QVERIFY(std::isnan(gap[3]));
        QCOMPARE(gap[4], 0.0);
        QCOMPARE(aligned.referenceAt[9], 7.0); // this lap's end meets the reference lap's end
        QCOMPARE(gap[9], -0.1); // 5 samples against 4: 0.1 s behind
        QVERIFY(std::isnan(gap[10]));
    }

    // Drag strip: Start meets Start; at each distance both runs reached, the gap is the
    // reference's time from Start to it less this run's.
    void dragAtEqualDistance()
    {
        //                        0  1  2  3  4  5  6  7  8  9 10 11
        const std::vector<double> run{0, 0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3};
        const std::vector<double> reference{0, 1, 1, 1, 2, 2, 3, 3};
        const auto marks = LogLaps::distanceMarks(run);
        const auto referenceMarks = LogLaps::distanceMarks(reference);
        QCOMPARE(*marks[0], 2);
        QCOMPARE(*marks[2], 7);
        QVERIFY(!marks[3]);
        QCOMPARE(RunAlignment::shiftFor(*marks[0], *referenceMarks[0]), 1.0);
        const std::vector<double> gap = RunAlignment::gap(RunAlignment::alignDrag(12, marks, referenceMarks));
        QVERIFY(std::isnan(gap[1]));
        QCOMPARE(gap[2], 0.0);
        QCOMPARE(gap[4], 0.1); // 60 ft: 2 samples from Start against 3: 0.1 s ahead
        QCOMPARE(gap[7], 0.0); // 330 ft: 5 against 5
        QVERIFY(qAbs(gap[5] - (0.1 - 0.1 / 3)) < 1e-12);
        QVERIFY(std::isnan(gap[8])); // past the last mark both share
        // A reference without a Start mark cannot be aligned by it.
        const auto none = RunAlignment::gap(RunAlignment::alignDrag(12, marks, LogLaps::distanceMarks({0, 0, 2})));
        QVERIFY(std::all_of(none.begin(), none.end(), [](double d) { return std::isnan(d); }));
    }
};

QTEST_GUILESS_MAIN(TestRunAlignment)
#include "TestRunAlignment.moc"
