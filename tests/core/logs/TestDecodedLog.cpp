#include "core/logs/DecodedLog.h"
#include "support/LogText.h"

#include <QTest>

namespace {

// A log: channel 0 RPM (type 1, raw / 100 on the chart), channel 4 an oil pressure (type 12:
// x 10 on the chart in bar), channel 31 the markers given per sample.
ByteText makeLog(const ByteText& identification, const QList<double>& markers, const QList<double>& oil = {})
{
    using namespace logtext;
    QList<ByteText> types = same("0");
    types[0] = "1";
    types[4] = "12";
    ByteText log =
        "NOTES: wet\r\n\r\n" + logtext::identification(identification) + logtext::types(types) + names(numbered("N"));
    for (int n = 0; n < markers.size(); ++n) {
        QList<ByteText> values = same("0");
        values[0] = ByteText::number(5000 + n);
        values[4] = ByteText::number(oil.value(n, 8.5));
        values[31] = ByteText::number(markers[n]);
        log += record(n, values);
    }
    return log;
}

} // namespace

// One decode holds the header, names, notes, columns, marks and laps, and reads every sample
// back in the log's own units.
class TestDecodedLog : public QObject {
    Q_OBJECT
private slots:
    void oneDecodeHoldsTheLog()
    {
        const DecodedLog log = DecodedLog::decode(makeLog("QL1Cb2", {1, 1, 2, 2, 2, 3}, {8.5, 9, 9.5}));
        QVERIFY(log.status().ok());
        QVERIFY(log.lapMode());
        QVERIFY(log.pressureInBar());
        QCOMPARE(log.notes(), ByteText("NOTES: wet"));
        QVERIFY(log.hasNames());
        QCOMPARE(log.name(4), ByteText("N4"));
        QCOMPARE(log.caption(0), ByteText("0. N0"));
        QCOMPARE(log.samples(), 6);
        QCOMPARE(log.durationSeconds(), 0.6);
        // Chart values and readings: 5001 rpm is 50.01 on the chart; 9 bar is 90.
        QCOMPARE(log.chartValue(0, 1), 50.01);
        QCOMPARE(log.reading(0, 1), 5001.0);
        QCOMPARE(log.chartValue(4, 1), 90.0);
        QCOMPARE(log.reading(4, 1), 9.0);
        QCOMPARE(log.formatted(4, log.chartValueAt(4, 1.5)), ByteText("9.3")); // 9.25 between samples
        // A mark on the first sample is a lap, as the marks show it.
        QCOMPARE(log.marks().size(), size_t(3));
        QCOMPARE(log.marks()[0].sample, 0);
        QCOMPARE(*log.marks()[0].mark.text, ByteText("Lap 1"));
        QCOMPARE(log.laps().size(), size_t(3));
        QCOMPARE(log.bestLap(), 0); // 0.2 s against 0.3 s; lap 3 is unfinished
        QCOMPARE(log.lapNumberAt(0), 1.0);
        QCOMPARE(log.lapNumberAt(4), 2.0);
        QCOMPARE(log.lapIndexAt(5), 2);
        QCOMPARE(log.lastMarker(), 3.0);
    }

    // A log without an identification field keeps the units and mode in effect before it; the
    // marker step starts from the marker value met last.
    void keepsWhatCameBefore()
    {
        using namespace logtext;
        const ByteText bare = types(same("12")) + record(0, same("7")) + record(1, same("7"));
        LogHeaderState before;
        before.PressUnit = "b";
        const DecodedLog carried = DecodedLog::decode(bare, before, 7);
        QCOMPARE(carried.chartValue(3, 0), 70.0);
        QVERIFY(carried.marks().empty()); // 7 was the last marker before it
        const DecodedLog fresh = DecodedLog::decode(bare);
        QCOMPARE(fresh.chartValue(3, 0), 7.0);
        QCOMPARE(fresh.marks().size(), size_t(1));
        QVERIFY(!fresh.hasNames());
        QCOMPARE(fresh.name(3), ByteText("channel 3"));
    }

    // A partial upload: the text ends inside a record or a header line (no CR); what came before
    // it is the log. Any other fault leaves the log unusable.
    void cutLastRecord()
    {
        const ByteText whole = makeLog("QL1Cb1", {0, 0, 1, 1});
        const ByteText cut = whole.left(whole.size() - 20);
        const DecodedLog log = DecodedLog::decode(cut);
        QVERIFY(!log.status().ok());
        QVERIFY(log.cutShort());
        QVERIFY(log.usable());
        QCOMPARE(log.samples(), 3);
        const DecodedLog header = DecodedLog::decode(whole.left(whole.indexOf("N20")));
        QVERIFY(header.cutShort());
        QCOMPARE(header.samples(), 0);
        using namespace logtext;
        const DecodedLog shortRecord = DecodedLog::decode(types(same("0")) + record(0, same("1", 32)));
        QVERIFY(!shortRecord.cutShort());
        QVERIFY(!shortRecord.usable());
    }

    void rawValues()
    {
        const DecodedLog raw = DecodedLog::decode(makeLog("QL1Cb1", {0, 1}), {}, 0, DecodedLog::Values::Raw);
        QCOMPARE(raw.chartValue(0, 1), 5001.0);
        QCOMPARE(raw.reading(0, 1), 5001.0);
        QCOMPARE(raw.type(0), qint16(1));
    }
};

QTEST_GUILESS_MAIN(TestDecodedLog)
#include "TestDecodedLog.moc"
