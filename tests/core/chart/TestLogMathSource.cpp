// Math channels over a decoded log: channels enter as readings (units converted), laps come from
// the marker channel, and a math channel may use one defined before it.
#include "core/chart/LogMathSource.h"
#include "core/logs/LogCsv.h"
#include "core/logs/LogSeries.h"
#include "support/LogText.h"

#include <QTest>

namespace {
// Math::Empty marks a sample with no value, and E stands for it in the expected columns.
constexpr double E = Math::Empty;

// Holds the header state, the channel series and the decode result of one log together, since
// decodeLog fills all three.
struct Decoded {
    LogHeaderState state;
    LogSeries series;
    LogDecodeResult result;
};

// Lap mode, pressures in bar. Ch0 type 1 (chart raw / 100), Ch2 type 12 (chart raw x 10), Ch31 the
// laps 0, 0, 1, 1, 2, 2.
ByteText smallLog()
{
    using namespace logtext;
    QList<ByteText> types = same("0");
    types[0] = "1";
    types[2] = "12";
    ByteText log = identification("QL1Cb2") + logtext::types(types) + names(numbered("Ch"));
    const int laps[] = {0, 0, 1, 1, 2, 2};
    for (int i = 0; i < 6; ++i) {
        QList<ByteText> values = same("0");
        values[0] = ByteText::number(1000 * (i + 1));
        values[2] = "3";
        values[31] = ByteText::number(laps[i]);
        log += record(i, values);
    }
    return log;
}

void decodeSmallLog(Decoded& d) { d.result = decodeLog(smallLog(), d.state, d.series); }

// True when both have equal sizes, are empty in the same places, and every other pair of values
// lies within 1e-9.
bool same(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Math::isEmpty(a[i]) != Math::isEmpty(b[i]) || (!Math::isEmpty(a[i]) && std::fabs(a[i] - b[i]) > 1e-9))
            return false;
    return true;
}
} // namespace

class TestLogMathSource : public QObject {
    Q_OBJECT
private slots:
    void channelsInOrder()
    {
        Decoded d;
        decodeSmallLog(d);
        QVERIFY(d.result.status.ok());
        // The source reads channel k on demand from d's series, so d must outlive it.
        LogMathSource source([&](int k) -> const std::vector<double>& { return d.series.channels[size_t(k)]; },
                             d.series.count(), LogCsv::channelNames(d.result.header), d.state);
        // Each entry gives a name, an expression, a unit and a decimal count. The entries are
        // evaluated in order, so Twice can use Step, and [step] finds Step despite the case.
        const std::vector<MathColumn> out =
            evaluateMathChannels(source, {{"Step", "[Ch0] - [Ch0-1]", "rpm", 0},
                                          {"Ch1", "1", "", 0},
                                          {"Twice", "[step] * 2 + lap() + [Ch2]", "", 1},
                                          {"Oil", "[Oil Press]", "", 1}});
        QCOMPARE(out.size(), size_t(4));
        QVERIFY(out[0].error.ok());
        // Step has nothing before sample 0, and after that each reading is 1000 above the last.
        QVERIFY(same(out[0].values, {E, 1000, 1000, 1000, 1000, 1000}));
        // A name that a logged channel already has is refused, and its column is kept with every
        // value empty.
        QCOMPARE(out[1].error.message(), QStringLiteral("the name \"Ch1\" is taken"));
        QVERIFY(same(out[1].values, std::vector<double>(6, E)));
        QVERIFY(out[2].error.ok());
        // Samples 0 and 1 carry lap mark 0 and come out empty. From sample 2 on, 1000 times 2,
        // plus lap 1, plus Ch2's 3, gives 2004, and lap 2 gives 2005.
        QVERIFY(same(out[2].values, {E, E, 2004, 2004, 2005, 2005}));
        QCOMPARE(out[3].error.message(), QStringLiteral("this log has no channel \"Oil Press\" (at character 1)"));
        QVERIFY(same(out[3].values, std::vector<double>(6, E)));

        // The CSV carries them after the 33 logged channels, empty values as empty cells.
        std::vector<LogCsv::ExtraColumn> extra;
        for (const MathColumn& c : out)
            extra.push_back({c.channel.name.toLatin1(), c.values, c.channel.decimals});
        // Rows end in CR LF, so splitting on LF leaves a trailing CR on each row.
        const QList<QByteArray> rows = LogCsv::write(d.series.channels, LogCsv::channelNames(d.result.header), d.state,
                                                     false, LogCsv::allSamples(6), extra)
                                           .split('\n');
        QVERIFY(rows[0].endsWith(",Ch32,Step,Ch1,Twice,Oil\r"));
        // Row 1 is sample 0: Ch32 logs 0.0 and every math column is empty. Row 3 is sample 2,
        // where Step is written with 0 decimals and Twice with 1.
        QVERIFY2(rows[1].endsWith(",0.0,,,,\r"), rows[1].constData());
        QVERIFY2(rows[3].endsWith(",0.0,1000,,2004.0,\r"), rows[3].constData());
    }

    // Straight from a decoded log: its names, its laps, and the same readings whether it keeps
    // chart values or the raw ones `log csv --raw` writes.
    void fromADecodedLog_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::newRow("chart") << false;
        QTest::newRow("raw") << true;
    }
    void fromADecodedLog()
    {
        QFETCH(bool, raw);
        // Whether the log stores raw or chart values, the math channels see the same readings and
        // give the same columns.
        const DecodedLog log =
            DecodedLog::decode(smallLog(), {}, 0, raw ? DecodedLog::Values::Raw : DecodedLog::Values::Chart);
        QVERIFY(log.status().ok());
        LogMathSource source(log);
        const std::vector<MathColumn> out = evaluateMathChannels(
            source, {{"Step", "[Ch0] - [Ch0-1]", "", 0}, {"Twice", "[step] * 2 + lap() + [Ch2]", "", 1}});
        QVERIFY(out[0].error.ok() && out[1].error.ok());
        QVERIFY(same(out[0].values, {E, 1000, 1000, 1000, 1000, 1000}));
        QVERIFY(same(out[1].values, {E, E, 2004, 2004, 2005, 2005}));
    }

    void dragStripLogHasNoLaps()
    {
        Decoded d;
        decodeSmallLog(d);
        // LogMode 1 is set after decoding and before the source is built from that state, so lap()
        // is empty at every sample.
        d.state.LogMode = "1";
        LogMathSource source([&](int k) -> const std::vector<double>& { return d.series.channels[size_t(k)]; },
                             d.series.count(), LogCsv::channelNames(d.result.header), d.state);
        QVERIFY(same(evaluateMathChannels(source, {{"L", "lap()", "", 0}})[0].values, std::vector<double>(6, E)));
    }
};

QTEST_GUILESS_MAIN(TestLogMathSource)
#include "TestLogMathSource.moc"
