#include "core/chart/LogComparison.h"
#include "support/LogText.h"

#include <QTest>

namespace {

// A lap-mode log: channel 4 an oil pressure (type 12) in the unit given ("b" bar, "p" not), channel
// 31 the lap marks given per sample.
ByteText lapLog(const char* pressUnit, const QList<double>& markers, const ByteText& oil)
{
    using namespace logtext;
    QList<ByteText> types = same("0");
    types[4] = "12";
    QList<ByteText> names = numbered("N");
    names[4] = "OilP";
    ByteText log = identification(ByteText("QL1C") + pressUnit + "2") + logtext::types(types) + logtext::names(names);
    for (int n = 0; n < markers.size(); ++n) {
        QList<ByteText> values = same("0");
        values[0] = ByteText::number(n);
        values[4] = oil;
        values[31] = ByteText::number(markers[n]);
        log += record(n, values);
    }
    return log;
}

QList<double> laps(const QList<int>& lengths)
{
    QList<double> out;
    for (int i = 0; i < lengths.size(); ++i)
        out += QList<double>(lengths[i], double(i));
    return out;
}

} // namespace

// A run against a reference: the gap (positive: ahead) and the comparison CSV, each log's
// readings in its own units.
class TestLogComparison : public QObject {
    Q_OBJECT
private slots:
    // Lap 1 of the run takes 1.0 s, lap 1 of the reference 2.0 s: the run gains steadily and is
    // 1.0 s ahead at the lap's end.
    void gapAndCsv_data()
    {
        QTest::addColumn<QByteArray>("runUnit");
        QTest::addColumn<QByteArray>("runOil");
        QTest::addColumn<QByteArray>("referenceUnit");
        QTest::addColumn<QByteArray>("referenceOil");
        // Each log's reading in its own unit, whatever the other's: the mixed-unit overlay both ways.
        QTest::newRow("psi run, bar reference")
            << QByteArray("p") << QByteArray("100.3") << QByteArray("b") << QByteArray("8.2");
        QTest::newRow("bar run, psi reference")
            << QByteArray("b") << QByteArray("8.2") << QByteArray("p") << QByteArray("100.3");
    }
    void gapAndCsv()
    {
        QFETCH(QByteArray, runUnit);
        QFETCH(QByteArray, runOil);
        QFETCH(QByteArray, referenceUnit);
        QFETCH(QByteArray, referenceOil);
        const DecodedLog run = DecodedLog::decode(lapLog(runUnit.constData(), laps({2, 10, 10, 3}), runOil));
        const DecodedLog reference =
            DecodedLog::decode(lapLog(referenceUnit.constData(), laps({0, 20, 5}), referenceOil));
        QCOMPARE(run.laps().size(), size_t(3));
        const LogComparison::Aligned aligned = LogComparison::align(run, reference, std::make_pair(0, 0));
        QCOMPARE(aligned.shift, 2.0);
        QCOMPARE(aligned.description, ByteText("lap 1 (2.0 s) over lap 1 (1.0 s)"));
        QCOMPARE(RunAlignment::gapAt(aligned.alignment, 12), 1.0);
        QCOMPARE(RunAlignment::gapAt(aligned.alignment, 7), 0.5);
        QVERIFY(std::isnan(RunAlignment::gapAt(aligned.alignment, 1)));

        const QList<QByteArray> rows = LogComparison::csv(run, reference, aligned.alignment).split('\n');
        QVERIFY(rows[0].startsWith("time_s,ref_time_s,gap_s,N0,ref:N0,N1,ref:N1,N2,ref:N2,N3,ref:N3,OilP,ref:OilP,"));
        QCOMPARE(rows.size(), 1 + 11 + 1); // samples 2..12, the empty piece after the last CR LF
        const QList<QByteArray> last = rows[11].trimmed().split(',');
        QCOMPARE(last[0], QByteArray("1.2"));
        QCOMPARE(last[1], QByteArray("2.000"));
        QCOMPARE(last[2], QByteArray("1.000"));
        QCOMPARE(last[3], QByteArray("12.0")); // channel 0 counts the samples
        QCOMPARE(last[4], QByteArray("20.0"));
        QCOMPARE(last[11], runOil);
        QCOMPARE(last[12], referenceOil);
    }

    // Drag strip, Start on Start; no Start in one of them: nothing to align.
    void dragStrip()
    {
        using namespace logtext;
        auto drag = [](const QList<double>& markers) {
            ByteText log = identification("QL1Cb1") + types(same("0")) + names(numbered("N"));
            for (int n = 0; n < markers.size(); ++n) {
                QList<ByteText> values = same("0");
                values[31] = ByteText::number(markers[n]);
                log += record(n, values);
            }
            return DecodedLog::decode(log);
        };
        const DecodedLog run = drag({0, 0, 1, 1, 2, 2, 2});
        const DecodedLog reference = drag({0, 1, 1, 1, 2, 2});
        const LogComparison::Aligned aligned = LogComparison::align(run, reference, std::nullopt);
        QCOMPARE(aligned.description, ByteText("Start on Start"));
        QCOMPARE(aligned.shift, 1.0);
        QCOMPARE(RunAlignment::gapAt(aligned.alignment, 4), 0.1); // 60 ft: 0.2 s from Start against 0.3 s
        QVERIFY(LogComparison::align(run, drag({0, 0, 2}), std::nullopt).description.isEmpty());
        QCOMPARE(LogComparison::gapText(0.1), ByteText("+0.10 s"));
        QCOMPARE(LogComparison::gapText(-1.304), ByteText("-1.30 s"));
        QCOMPARE(LogComparison::gapText(-0.001), ByteText("+0.00 s"));
    }
};

QTEST_GUILESS_MAIN(TestLogComparison)
#include "TestLogComparison.moc"
