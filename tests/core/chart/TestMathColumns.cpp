// The library's math channels over a decoded log, as the viewer keeps them: readings in the
// log's own units (a reference in another mode reads differently), a failing channel kept as a
// blank column in its place, values between samples, and the CSV columns.
#include "core/chart/MathColumns.h"
#include "support/LogText.h"

#include <QTest>

namespace {
constexpr double E = Math::Empty;

// Ch0 type 64 (a reading of logged / 10 in lap mode, / 1000 in drag mode) logs 100 n; Ch1 logs n.
DecodedLog tenSamples(const ByteText& identification)
{
    using namespace logtext;
    QList<ByteText> types = same("0");
    types[0] = "64";
    ByteText log = logtext::identification(identification) + logtext::types(types) + names(numbered("N"));
    for (int n = 0; n < 10; ++n) {
        QList<ByteText> values = same("0");
        values[0] = ByteText::number(100 * n);
        values[1] = ByteText::number(n);
        log += record(n, values);
    }
    return DecodedLog::decode(log);
}

const QList<MathChannel> library{
    {"Twice N0", "[N0]*2", "km/h", 1}, {"Bad", "[Nope]+1", "", 0}, {"Step", "[N1]-[N1-1]", "", 0}};
} // namespace

class TestMathColumns : public QObject {
    Q_OBJECT
private slots:
    void columnsInTheLogsOwnUnits()
    {
        const DecodedLog lap = tenSamples("QL1Cb2"), drag = tenSamples("QL1Cb1");
        QVERIFY(lap.lapMode() && !drag.lapMode());
        const MathColumns mine = mathColumns(lap, library), theirs = mathColumns(drag, library);
        QCOMPARE(mine.size(), 3);
        QCOMPARE(theirs.size(), 3);
        for (int n = 0; n < 10; ++n) {
            QCOMPARE(mine.values(0)[size_t(n)], 100.0 * n / 10 * 2);
            QCOMPARE(theirs.values(0)[size_t(n)], 100.0 * n / 1000 * 2);
            QVERIFY(Math::isEmpty(mine.values(1)[size_t(n)]));
            if (n == 0)
                QVERIFY(Math::isEmpty(mine.values(2)[0])); // nothing before the first sample
            else
                QCOMPARE(mine.values(2)[size_t(n)], 1.0);
        }
        QCOMPARE(mine.values(1).size(), size_t(10)); // blank, but in its place
        QCOMPARE(mine.problems().size(), 1);
        QVERIFY2(mine.problems().first().startsWith(QStringLiteral("Bad: ")), qPrintable(mine.problems().first()));
        QVERIFY(mine.problems().first().contains(QStringLiteral("Nope")));

        QVERIFY(mathColumns(lap, {}).empty());
        QCOMPARE(mathColumns(DecodedLog(), library).values(0).size(), size_t(0));
    }

    void readAndWritten()
    {
        const MathColumns m = mathColumns(tenSamples("QL1Cb2"), library);
        QCOMPARE(m.valueAt(0, 2.5), 50.0); // 40 and 60
        QCOMPARE(m.valueAt(0, -3), 0.0);
        QCOMPARE(m.valueAt(0, 20), 180.0);
        QVERIFY(Math::isEmpty(m.valueAt(2, 0.5))); // sample 0 is empty
        QCOMPARE(m.valueAt(2, 1.5), 1.0);
        QCOMPARE(m.caption(0), QStringLiteral("Twice N0 [km/h]"));
        QCOMPARE(m.caption(2), QStringLiteral("Step"));
        QCOMPARE(m.formatted(0, 20), ByteText("20.0"));
        QCOMPARE(m.formatted(2, E), ByteText());

        const ChannelStatistics step = m.statistics(2); // sample 0 empty, then 1 nine times
        QCOMPARE(step.max, 1.0);
        QCOMPARE(step.min, 1.0);
        QCOMPARE(step.avg, 1.0);
        const ChannelStatistics twice = m.statistics(0); // 0, 20, ..., 180
        QCOMPARE(twice.max, 180.0);
        QCOMPARE(twice.min, 0.0);
        QCOMPARE(twice.avg, 90.0);
        QVERIFY(Math::isEmpty(m.statistics(1).avg));
        const ChannelStatistics view = m.figures(0, 6.5, 2.5); // samples 3..6: 60 .. 120
        QCOMPARE(view.max, 120.0);
        QCOMPARE(view.min, 60.0);
        QCOMPARE(view.avg, 90.0);
        const ChannelStatistics within = m.figures(0, 2.25, 2.75); // no whole sample: 45 and 55
        QCOMPARE(within.max, 55.0);
        QCOMPARE(within.min, 45.0);
        QCOMPARE(within.avg, 50.0);

        const std::vector<LogCsv::ExtraColumn> csv = m.csvColumns();
        QCOMPARE(csv.size(), size_t(3));
        QCOMPARE(csv[0].name, ByteText("Twice N0"));
        QCOMPARE(csv[0].decimals, 1);
        QCOMPARE(csv[2].values[3], 1.0);
    }
};

QTEST_MAIN(TestMathColumns)
#include "TestMathColumns.moc"
