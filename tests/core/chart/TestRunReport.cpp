#include "core/chart/RunReport.h"
#include "support/LogText.h"

#include <QTest>

namespace {

// A lap-mode log whose laps have the lengths given (in samples), the log ending `stub` samples
// into one more lap; channel 0 counts the samples.
ByteText lapLog(const QList<int>& lengths, int stub, int before = 0)
{
    using namespace logtext;
    ByteText log = identification("QL1Cb2") + types(same("0")) + names(numbered("N"));
    int n = 0;
    auto add = [&](double marker) {
        QList<ByteText> values = same("0");
        values[0] = ByteText::number(n);
        values[31] = ByteText::number(marker);
        log += record(n++, values);
    };
    for (int i = 0; i < before; ++i)
        add(0);
    for (int lap = 0; lap < lengths.size(); ++lap)
        for (int i = 0; i < lengths[lap]; ++i)
            add(lap + 1);
    for (int i = 0; i < stub; ++i)
        add(lengths.size() + 1);
    return log;
}

} // namespace

// The report's texts: every lap with the best and the unfinished marked, the reference, the
// between-points columns the table shows.
class TestRunReport : public QObject {
    Q_OBJECT
private slots:
    // 22 laps, the best lap 18 (28.7 s), then 68.2 s into lap 23 when the log ends.
    void everyLapListed()
    {
        QList<int> lengths;
        for (int lap = 1; lap <= 22; ++lap)
            lengths << (lap == 18 ? 287 : 300 + lap);
        const DecodedLog log = DecodedLog::decode(lapLog(lengths, 682, 5));
        RunReportInput input;
        input.log = &log;
        const RunReport report = buildRunReport(input);
        QCOMPARE(report.timing.size(), 1 + 23);
        // Lap 18 starts after 0.5 s and laps 1..17 (301..317 samples).
        QCOMPARE(report.timing[18], (QStringList{"18", "28.7", "525.8", "best"}));
        QCOMPARE(report.timing[23], (QStringList{"23", "-", "682.7", "unfinished"}));
        QCOMPARE(report.best, QStringLiteral("Best lap: 18 (28.7 s)"));
        for (int row = 1; row <= 22; ++row)
            QVERIFY2(row == 18 || report.timing[row][3].isEmpty(), qPrintable(report.timing[row].join(' ')));
    }

    // A mark on the first sample opens lap 1 there.
    void markOnTheFirstSample()
    {
        const DecodedLog log = DecodedLog::decode(lapLog({30, 40}, 3));
        RunReportInput input;
        input.log = &log;
        const RunReport report = buildRunReport(input);
        QCOMPARE(report.timing.size(), 1 + 3);
        QCOMPARE(report.timing[1], (QStringList{"1", "3.0", "0.0", "best"}));
    }

    // The reference is named with its laps; the between table carries the threshold and the
    // time above it, as the window's table does.
    void referenceAndBetween()
    {
        const DecodedLog log = DecodedLog::decode(lapLog({30, 40}, 3));
        RunReportInput input;
        input.log = &log;
        input.shown = {0, 1};
        input.points = std::make_pair(10.0, 30.0);
        input.thresholds[0] = 25.0;
        input.referenceName = QStringLiteral("best.KXL");
        input.referenceAlignment = "lap 2 (4.0 s) over lap 1 (3.0 s)";
        const RunReport report = buildRunReport(input);
        QCOMPARE(report.reference, QStringLiteral("Reference: best.KXL, lap 2 (4.0 s) over lap 1 (3.0 s)"));
        QCOMPARE(report.between[0].mid(7), (QStringList{"Above", "Secs above"}));
        QCOMPARE(report.between[1][0], QStringLiteral("0. N0"));
        QCOMPARE(report.between[1].mid(7), (QStringList{"25.0", "0.50"})); // 25..30 of 10..30
        QCOMPARE(report.between[2][7], QString());
        QCOMPARE(report.legend, (std::vector<int>{0, 1}));
        QCOMPARE(report.captions[1], QStringLiteral("1.N1"));
    }

    // The library's math channels follow the logged ones in the between table and the
    // statistics, each with its decimals, its threshold typed as a reading.
    void mathChannelRows()
    {
        const DecodedLog log = DecodedLog::decode(lapLog({30, 40}, 3)); // N0: 0..72
        const MathColumns math = mathColumns(log, {{"Half N0", "[N0]/2", "", 1}, {"Back", "[N0-1]", "s", 0}});
        RunReportInput input;
        input.log = &log;
        input.shown = {0, 1};
        input.points = std::make_pair(10.0, 30.0);
        input.math = &math;
        input.mathThresholds = {10.0};
        const RunReport report = buildRunReport(input);
        QCOMPARE(report.between.size(), 1 + 2 + 2);
        // Half N0 5 .. 15, above 10 from sample 20 to 30.
        QCOMPARE(report.between[3],
                 (QStringList{"Half N0", "5.0", "15.0", "10.0", "5.0", "15.0", "10.0", "10.0", "1.00"}));
        QCOMPARE(report.between[4], (QStringList{"Back [s]", "9", "29", "20", "9", "29", "19", "", ""}));
        QCOMPARE(report.statistics.size(), 1 + 33 + 2);
        QCOMPARE(report.statistics[34], (QStringList{"Half N0", "36.0", "0.0", "18.0"}));
        QCOMPARE(report.statistics[35].mid(0, 3), (QStringList{"Back [s]", "71", "0"})); // sample 0 empty
    }
};

QTEST_GUILESS_MAIN(TestRunReport)
#include "TestRunReport.moc"
