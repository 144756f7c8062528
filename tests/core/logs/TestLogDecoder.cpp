/*
 * Tests the log decoder from its number reader up: readNumber, readTypeCode, ScaleForChart,
 * DecodeHeader, and decodeLog, which fills a LogSeries chart and a LogHeaderState. Logs are built
 * with the logtext helpers and the FS, GS and RS separators. Each test checks what lands on the
 * chart, in the state and in the returned status. Several tests pass in state from an earlier
 * decode to show what a header keeps or replaces. The last test feeds random separator soup and
 * checks that every channel gets one point per counted record.
 */
#include "core/logs/ChannelScaling.h"
#include "core/logs/LogDecoder.h"
#include "core/logs/LogSeries.h"
#include "core/logs/NumberReading.h"
#include "support/LogText.h"
#include <QTest>
#include <cmath>
#include <limits>

using namespace logtext;

namespace {

// A sink that also counts clear() calls, to see the header pass empty the chart.
struct Recorder : LogSeries {
    int clears = 0;
    void clear() override
    {
        ++clears;
        // It still empties the points, so the counter adds to the base behaviour instead of
        // replacing it.
        LogSeries::clear();
    }
};

// A log whose every channel has type `type`, with the given identification characters and the
// records given as single values repeated over all 33 channels.
ByteText simpleLog(const ByteText& ident, const ByteText& type, const QList<ByteText>& records)
{
    // numbered("N") names channel k "Nk", and the same type code goes on all 33 channels.
    ByteText log = identification(ident) + types(same(type)) + names(numbered("N"));
    for (int i = 0; i < records.size(); ++i)
        log += record(i, same(records[i]));
    return log;
}

} // namespace

class TestLogDecoder : public QObject {
    Q_OBJECT
private slots:
    // readNumber skips blanks and tabs anywhere, takes a sign, a point and an exponent, and stops
    // at the first other character. It gives 0 when no digit was read.
    void numbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole") << QByteArray("6500") << 6500.0;
        QTest::newRow("decimal point") << QByteArray("12.5") << 12.5;
        QTest::newRow("blanks around") << QByteArray("  12.5  ") << 12.5;
        // Blanks and tabs are dropped even between digits: "1 2\t3. 5" reads 123.5.
        QTest::newRow("blanks and tabs inside") << QByteArray("1 2\t3. 5") << 123.5;
        QTest::newRow("negative") << QByteArray("-3.25") << -3.25;
        QTest::newRow("sign then blank") << QByteArray("- 7") << -7.0;
        QTest::newRow("plus") << QByteArray("+4") << 4.0;
        QTest::newRow("no leading digit") << QByteArray(".5") << 0.5;
        QTest::newRow("trailing point") << QByteArray("5.") << 5.0;
        QTest::newRow("stops at a letter") << QByteArray("12abc") << 12.0;
        // A comma is not a decimal separator: "1,5" reads 1, and a second point likewise ends the
        // number.
        QTest::newRow("stops at a comma") << QByteArray("1,5") << 1.0;
        QTest::newRow("second point stops") << QByteArray("1.2.3") << 1.2;
        // Text with no leading number still has a value, 0; only overflow gives no value, as
        // numberTooLarge shows.
        QTest::newRow("not a number") << QByteArray("x5") << 0.0;
        QTest::newRow("empty") << QByteArray("") << 0.0;
        QTest::newRow("sign alone") << QByteArray("-") << 0.0;
        QTest::newRow("point alone") << QByteArray(".") << 0.0;
        // Negative zero must come back as plain 0; the signbit check in numbers() holds it to
        // that.
        QTest::newRow("negative zero reads 0") << QByteArray("-0") << 0.0;
        QTest::newRow("exponent") << QByteArray("1.5E-2") << 0.015;
        // An e with no exponent digits is left unread, so "7e" and "7e+x" both read 7.
        QTest::newRow("letter e without digits") << QByteArray("7e") << 7.0;
        QTest::newRow("exponent sign without digits") << QByteArray("7e+x") << 7.0;
        // Values are compared exactly, so the text must give the same nearest double as the
        // literal.
        QTest::newRow("tenths are exact") << QByteArray("0.1") << 0.1;
        QTest::newRow("many digits") << QByteArray("123456789012345678901234") << 123456789012345678901234.0;
        QTest::newRow("many decimals") << QByteArray("0.12345678901234567890123") << 0.12345678901234567890123;
        // A value below the smallest double reads 0 instead of failing.
        QTest::newRow("underflow") << QByteArray("1e-400") << 0.0;
        // The largest finite double still reads, while "1e400" and "-1e309" in numberTooLarge give
        // no value.
        QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << std::numeric_limits<double>::max();
    }
    void numbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(double, expected);
        const std::optional<double> v = readNumber(text);
        QVERIFY(v.has_value());
        QCOMPARE(*v, expected);
        // The sign bit must match too: only negative expectations may carry it, which rules out
        // -0.
        QVERIFY(!std::signbit(*v) || expected < 0);
    }

    // Numbers past the double range, of either sign, and a run of 400 nines give no value instead
    // of infinity.
    void numberTooLarge()
    {
        QVERIFY(!readNumber(QByteArray("1e400")).has_value());
        QVERIFY(!readNumber(QByteArray("-1e309")).has_value());
        QVERIFY(!readNumber(QByteArray(400, '9')).has_value());
    }

    // The two-pointer form stops at the end pointer: of "12345" it reads only "12", though digits
    // follow.
    void numberStaysInsideItsField()
    {
        const QByteArray text("12345");
        QCOMPARE(readNumber(text.constData(), text.constData() + 2), std::optional<double>(12.0));
    }

    // A record's field reads exactly as the same text read on its own, whatever its shape.
    void fieldsReadLikeNumbers_data()
    {
        QTest::addColumn<QByteArray>("field");
        // Field shapes cover blanks, signs, leading zeros, long digit strings that a double cannot
        // hold exactly, a tiny value and an overflow.
        for (const char* f : {"12",
                              "-12.5",
                              "0.1",
                              "0.85",
                              "13.8",
                              " 7",
                              "7 ",
                              "1 2",
                              "1e3",
                              "x",
                              "",
                              "-",
                              "-0",
                              ".",
                              "5.",
                              "+4",
                              "00012.50",
                              "123456789012345678",
                              "1234567890123456789",
                              "9007199254740993",
                              "0.000000000000000000000001",
                              "1e999"})
            QTest::newRow(f) << QByteArray(f);
    }
    void fieldsReadLikeNumbers()
    {
        QFETCH(QByteArray, field);
        // Every channel gets 1 except channel 32, the last field, which gets the text under test.
        QList<ByteText> values = same("1");
        values[32] = field;
        LogHeaderState state;
        LogSeries chart;
        // The status is ok exactly when readNumber gives a value, so one overflowing field fails
        // the whole decode.
        const LogDecodeResult r = decodeLog(record(0, values), state, chart);
        const std::optional<double> expected = readNumber(field);
        QCOMPARE(r.status.ok(), expected.has_value());
        if (expected) {
            QCOMPARE(chart.channels[32].front(), *expected);
            // Sign bits are compared as well, since -0 and 0 compare equal as doubles.
            QCOMPARE(std::signbit(chart.channels[32].front()), std::signbit(*expected));
        }
    }

    // readTypeCode reads a number, rounds it half away from zero and gives a value only if the
    // result fits qint16. For example, 32767.4 rounds to 32767 and is kept, while 32767.5 rounds
    // to 32768 and fails.
    void typeCodes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("inRange");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << QByteArray("12") << true << 12;
        QTest::newRow("nearest whole") << QByteArray("11.6") << true << 12;
        QTest::newRow("half up") << QByteArray("12.5") << true << 13;
        QTest::newRow("negative half") << QByteArray("-12.5") << true << -13;
        QTest::newRow("top") << QByteArray("32767") << true << 32767;
        QTest::newRow("rounds to top") << QByteArray("32767.4") << true << 32767;
        QTest::newRow("rounds past top") << QByteArray("32767.5") << false << 0;
        QTest::newRow("bottom") << QByteArray("-32768") << true << -32768;
        QTest::newRow("below bottom") << QByteArray("-32769") << false << 0;
        QTest::newRow("far out") << QByteArray("40000") << false << 0;
        QTest::newRow("too large for a double") << QByteArray("1e999") << false << 0;
        // Text that reads as no number becomes code 0, which is in range.
        QTest::newRow("text reads 0") << QByteArray("rpm") << true << 0;
    }
    void typeCodes()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, inRange);
        QFETCH(int, expected);
        const std::optional<qint16> code = readTypeCode(text.constData(), text.constData() + text.size());
        QCOMPARE(code.has_value(), inRange);
        if (inRange)
            QCOMPARE(int(*code), expected);
    }

    // ScaleForChart divides or multiplies each type by a fixed factor. Types 12 and 57 are
    // multiplied by ten only when PressUnit is exactly "b". Type 64 is divided by 10 when LogMode
    // is "2" and by 100 otherwise. Other codes pass through unchanged.
    void scaling_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("raw");
        QTest::addColumn<QByteArray>("pressUnit");
        QTest::addColumn<QByteArray>("logMode");
        QTest::addColumn<double>("expected");
        QTest::newRow("1: rpm / 100") << 1 << 6500.0 << QByteArray() << QByteArray() << 65.0;
        QTest::newRow("53: / 100") << 53 << 1234.0 << QByteArray() << QByteArray() << 12.34;
        QTest::newRow("2: / 10") << 2 << 1013.0 << QByteArray() << QByteArray() << 101.3;
        QTest::newRow("39: / 10") << 39 << 5.0 << QByteArray() << QByteArray() << 0.5;
        QTest::newRow("61: / 10") << 61 << 250.0 << QByteArray() << QByteArray() << 25.0;
        QTest::newRow("25: / 2") << 25 << 193.0 << QByteArray() << QByteArray() << 96.5;
        QTest::newRow("10: * 10") << 10 << 0.85 << QByteArray() << QByteArray() << 8.5;
        QTest::newRow("41: * 10") << 41 << 3.0 << QByteArray() << QByteArray() << 30.0;
        // Results are compared exactly: 13.8 x 5 must give 69.0.
        QTest::newRow("11: * 5") << 11 << 13.8 << QByteArray() << QByteArray() << 69.0;
        QTest::newRow("27: * 50") << 27 << 3.0 << QByteArray() << QByteArray() << 150.0;
        QTest::newRow("12 in bar") << 12 << 3.0 << QByteArray("b") << QByteArray() << 30.0;
        QTest::newRow("12 not in bar") << 12 << 3.0 << QByteArray("p") << QByteArray() << 3.0;
        QTest::newRow("12 no unit") << 12 << 3.0 << QByteArray() << QByteArray() << 3.0;
        // The unit check is case sensitive: capital B leaves type 12 unscaled.
        QTest::newRow("12 capital B is not bar") << 12 << 3.0 << QByteArray("B") << QByteArray() << 3.0;
        QTest::newRow("57 in bar") << 57 << 1.5 << QByteArray("b") << QByteArray() << 15.0;
        QTest::newRow("64 lap mode") << 64 << 1234.0 << QByteArray() << QByteArray("2") << 123.4;
        QTest::newRow("64 drag mode") << 64 << 1234.0 << QByteArray() << QByteArray("1") << 12.34;
        QTest::newRow("64 no mode") << 64 << 1234.0 << QByteArray() << QByteArray() << 12.34;
        // PressUnit has no effect on type 64; only LogMode does.
        QTest::newRow("64 bar changes nothing") << 64 << 1234.0 << QByteArray("b") << QByteArray("2") << 123.4;
        // Codes 0, 3, 31, 65, 66 and negative codes leave the raw value as it is.
        QTest::newRow("0 raw") << 0 << 77.0 << QByteArray() << QByteArray() << 77.0;
        QTest::newRow("negative raw") << -5 << 77.0 << QByteArray() << QByteArray() << 77.0;
        QTest::newRow("3 raw") << 3 << 88.5 << QByteArray() << QByteArray() << 88.5;
        QTest::newRow("31 raw") << 31 << 40.0 << QByteArray() << QByteArray() << 40.0;
        QTest::newRow("65 raw") << 65 << 1.25 << QByteArray() << QByteArray() << 1.25;
        QTest::newRow("66 raw") << 66 << 1234.0 << QByteArray() << QByteArray() << 1234.0;
    }
    void scaling()
    {
        QFETCH(int, type);
        QFETCH(double, raw);
        QFETCH(QByteArray, pressUnit);
        QFETCH(QByteArray, logMode);
        QFETCH(double, expected);
        QCOMPARE(ScaleForChart(qint16(type), raw, pressUnit, logMode), expected);
    }

    // Tabs in a record: 34 decode all 33 values; 33 stop decoding at that record, keeping the
    // records before it, and no point of the faulty record reaches the chart.
    void recordTabs()
    {
        // Two good records come first; faultyAt is where the short record starts, the offset the
        // status must report.
        ByteText log = simpleLog("QL1Cb1", "3", {"1", "2"});
        const qsizetype faultyAt = log.size();
        ByteText shortRecord = record(2, same("3", 32)); // leading field + 32 values: 33 tabs
        log += shortRecord + record(3, same("4"));
        LogHeaderState state;
        Recorder chart;
        // Decoding stops at record 2 with TooFewTabs; record 3, though well formed, is never read.
        const LogDecodeResult r = decodeLog(log, state, chart);
        QCOMPARE(r.status.fault, LogFault::TooFewTabs);
        QCOMPARE(r.status.record, qsizetype(2));
        QCOMPARE(r.status.offset, faultyAt);
        QVERIFY(!r.status.message.isEmpty());
        // records counts only the records fully decoded, here 0 and 1.
        QCOMPARE(r.records, qsizetype(2));
        for (const std::vector<double>& channel : chart.channels)
            QCOMPARE(channel, (std::vector<double>{1, 2}));
    }

    // What follows the 34th tab of a line is ignored.
    void textAfterTheLastTab()
    {
        ByteText log = simpleLog("QL1Cb1", "3", {});
        ByteText rec = record(0, same("5"));
        // The extra fields go before the closing CRLF, after the 34th tab, so they trail the last
        // value.
        rec.insert(rec.size() - 2, "99\t100\tjunk");
        log += rec;
        LogHeaderState state;
        LogSeries chart;
        QVERIFY(decodeLog(log, state, chart).status.ok());
        // The extras add no sample and leave channel 32 at 5.
        QCOMPARE(chart.count(), qsizetype(1));
        QCOMPARE(chart.channels[32].front(), 5.0);
    }

    // Channels 0..30 are scaled by their type; 31 and 32 go to the chart as logged.
    void markerChannelsUnscaled()
    {
        // Type 1 on every channel, so every scaled channel shows 6500 / 100 = 65.
        const ByteText log = simpleLog("QL1Cb2", "1", {"6500"});
        LogHeaderState state;
        LogSeries chart;
        QVERIFY(decodeLog(log, state, chart).status.ok());
        QCOMPARE(chart.channels[0].front(), 65.0);
        QCOMPARE(chart.channels[30].front(), 65.0);
        // Channels 31 and 32 keep 6500 though their type is 1 as well.
        QCOMPARE(chart.channels[31].front(), 6500.0);
        QCOMPARE(chart.channels[32].front(), 6500.0);
    }

    // The identification field's characters 5, 6 and 7, counted from 1 at the FS, steer the
    // scaling of pressures and of type 64.
    void identificationField_data()
    {
        // Each row gives the field's characters and the TempUnit, PressUnit and LogMode they must
        // set. Type-12 raw 3 charts as 30 in bar and 3 otherwise; type-64 raw 1234 charts as 123.4
        // in mode 2 and 12.34 otherwise.
        QTest::addColumn<QByteArray>("chars");
        QTest::addColumn<QByteArray>("temp");
        QTest::addColumn<QByteArray>("press");
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<double>("pressure"); // chart value of a type-12 raw 3
        QTest::addColumn<double>("time"); // chart value of a type-64 raw 1234
        // Characters past the seventh, "xyz" here, are ignored.
        QTest::newRow("bar, lap mode") << QByteArray("QL1Cb2xyz") << QByteArray("C") << QByteArray("b")
                                       << QByteArray("2") << 30.0 << 123.4;
        QTest::newRow("psi, drag mode") << QByteArray("QL1Fp1") << QByteArray("F") << QByteArray("p") << QByteArray("1")
                                        << 3.0 << 12.34;
        // A field too short to reach a character leaves that setting empty, not at the earlier
        // log's value.
        QTest::newRow("no mode character")
            << QByteArray("QL1Cb") << QByteArray("C") << QByteArray("b") << QByteArray() << 30.0 << 12.34;
        QTest::newRow("short field") << QByteArray("QL") << QByteArray() << QByteArray() << QByteArray() << 3.0
                                     << 12.34;
        // A blank mode is stored as a blank and, not being "2", scales type 64 by 100.
        QTest::newRow("blank mode reads 0")
            << QByteArray("QL1Cb ") << QByteArray("C") << QByteArray("b") << QByteArray(" ") << 30.0 << 12.34;
    }
    void identificationField()
    {
        QFETCH(QByteArray, chars);
        QFETCH(QByteArray, temp);
        QFETCH(QByteArray, press);
        QFETCH(QByteArray, mode);
        QFETCH(double, pressure);
        QFETCH(double, time);
        QList<ByteText> codes = same("0");
        codes[4] = "12";
        codes[5] = "64";
        // Channel 4 is type 12 and channel 5 type 64; record 0 gives raw 3 and record 1 raw 1234
        // to every channel.
        const ByteText log = identification(chars) + types(codes) + record(0, same("3")) + record(1, same("1234"));
        LogHeaderState state;
        state.TempUnit = state.PressUnit = state.LogMode = "?"; // from an earlier log
        LogSeries chart;
        QVERIFY(decodeLog(log, state, chart).status.ok());
        // Each unit is replaced by its character or emptied, so none of the "?" values survives.
        QCOMPARE(state.TempUnit, temp);
        QCOMPARE(state.PressUnit, press);
        QCOMPARE(state.LogMode, mode);
        QCOMPARE(chart.channels[4][0], pressure);
        QCOMPARE(chart.channels[5][1], time);
    }

    // DecodeHeader alone must clear the chart once, set every channel's type from the type line,
    // return the information text and build captions.
    void header()
    {
        const ByteText front = "Quarvelin Dash Log file Ver 1.0 \r\n\r\n";
        // A plain line between the identification and the type line ends up in the information
        // text and changes nothing else.
        const ByteText head = identification("QL1Cb1") + "Mode\tDrag\r\n" + types(numbered()) + names(numbered("Ch"));
        const ByteText log = front + head + record(0, same("1")) + record(1, same("2"));
        LogHeaderState state;
        Recorder chart;
        chart.channels[0] = {9, 9, 9}; // the previous log's points
        const LogHeaderInfo info = DecodeHeader(log, state, chart);
        QVERIFY(info.status.ok());
        QCOMPARE(chart.clears, 1);
        QCOMPARE(chart.count(), qsizetype(0));
        QCOMPARE(info.information, front + head + RS); // up to and including the first RS
        for (int k = 0; k < kLogChannels; ++k)
            QCOMPARE(int(state.ChannelType[size_t(k)]), k);
        QVERIFY(info.captions.has_value());
        // Channel 0 gets "0. " with a blank, channels 1 to 30 get their number and a point with no
        // blank, and marker channels 31 and 32 get the bare name.
        QCOMPARE(info.captions->at(0), ByteText("0. Ch0"));
        QCOMPARE(info.captions->at(1), ByteText("1.Ch1"));
        QCOMPARE(info.captions->at(30), ByteText("30.Ch30"));
        QCOMPARE(info.captions->at(31), ByteText("Ch31"));
        QCOMPARE(info.captions->at(32), ByteText("Ch32"));
    }

    // Notes at the front of the log change the information text and nothing on the chart.
    void notesChangeOnlyTheInformation()
    {
        // Type 12 in bar, so the values are scaled and any shift caused by the notes would show.
        const ByteText log = simpleLog("QL1Cb2", "12", {"1", "2.5", "3"});
        const ByteText noted = "NOTES: Wet track, new tyres\r\n\r\n" + log;
        LogHeaderState a, b;
        LogSeries plain, withNotes;
        const LogDecodeResult r1 = decodeLog(log, a, plain);
        const LogDecodeResult r2 = decodeLog(noted, b, withNotes);
        QVERIFY(r1.status.ok() && r2.status.ok());
        // The notes go in front of the information unchanged, blank line included.
        QCOMPARE(r2.header.information, "NOTES: Wet track, new tyres\r\n\r\n" + r1.header.information);
        QCOMPARE(withNotes.channels, plain.channels);
        QCOMPARE(b.ChannelType, a.ChannelType);
        QCOMPARE(*r2.header.captions, *r1.header.captions);
    }

    // Decoding the same text twice gives the same chart: the header pass clears it first.
    void decodingTwice()
    {
        const ByteText log = simpleLog("QL1Cb1", "1", {"100", "200"});
        LogHeaderState state;
        LogSeries chart;
        // State and chart are reused from the first decode, as when a log is decoded again.
        decodeLog(log, state, chart);
        const auto first = chart.channels;
        decodeLog(log, state, chart);
        QCOMPARE(chart.channels, first);
    }

    // A log without an FS or without a type line keeps the previous log's units and types; one
    // without a name line brings no captions.
    void stateKeptBetweenLogs()
    {
        LogHeaderState state;
        LogSeries chart;
        // A full first log sets bar, lap mode 2 and type 12 on every channel.
        QVERIFY(decodeLog(simpleLog("QL1Cb2", "12", {"1"}), state, chart).status.ok());

        // A lone record, with no FS, GS or name line.
        const LogDecodeResult bare = decodeLog(record(0, same("3")), state, chart);
        QVERIFY(bare.status.ok());
        QVERIFY(!bare.header.captions.has_value());
        // The information is just the RS that opens the record.
        QCOMPARE(bare.header.information, ByteText(1, RS));
        QCOMPARE(state.PressUnit, ByteText("b"));
        QCOMPARE(state.LogMode, ByteText("2"));
        QCOMPARE(int(state.ChannelType[0]), 12);
        QCOMPARE(chart.channels[0], (std::vector<double>{30})); // still scaled as bar

        // An FS but no GS: new units, old types.
        QVERIFY(decodeLog(identification("QL1Cp1") + record(0, same("3")), state, chart).status.ok());
        // Units come from the new identification field; with no type line the types stay 12, so
        // raw 3 now charts as 3.
        QCOMPARE(state.PressUnit, ByteText("p"));
        QCOMPARE(int(state.ChannelType[0]), 12);
        QCOMPARE(chart.channels[0], (std::vector<double>{3}));
    }

    void noRecords()
    {
        LogHeaderState state;
        Recorder chart;
        const LogDecodeResult r = decodeLog(identification("QL1Cb1") + types(same("1")), state, chart);
        QVERIFY(r.status.ok());
        // Without an RS the information text stays empty though a header was read, and the chart
        // is still cleared once.
        QVERIFY(r.header.information.isEmpty());
        QCOMPARE(r.records, qsizetype(0));
        QCOMPARE(chart.clears, 1);

        // Empty text decodes as ok and leaves the chart empty.
        const LogDecodeResult empty = decodeLog(ByteText(), state, chart);
        QVERIFY(empty.status.ok());
        QVERIFY(empty.header.information.isEmpty());
        QCOMPARE(chart.count(), qsizetype(0));
    }

    // Malformed headers stop at the first fault; steps before it stay in effect, the faulty step
    // changes nothing and no record is loaded.
    void malformedHeader_data()
    {
        // Rows follow the header steps in order, so the later a step faults, the more of the
        // header stays in effect.
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QByteArray>("press"); // PressUnit afterwards (was "old")
        QTest::addColumn<int>("type0"); // ChannelType[0] afterwards (was 7)
        QTest::addColumn<bool>("captions");

        QList<ByteText> outOfRange = same("1");
        outOfRange[20] = "40000";
        const ByteText ident = identification("QL1Cb1");
        const ByteText recs = record(0, same("1"));
        // An FS field not followed by a tab faults at once, so the units stay "old" and the types
        // stay 7.
        QTest::newRow("FS without TAB") << ByteText(FS + ByteText("QL1Cb1\r\n") + GS + "Type 1 2\r\n" + RS +
                                                    "0 1 2\r\n")
                                        << int(LogFault::IdentificationWithoutTab) << QByteArray("old") << 7 << false;
        // 40000 does not fit qint16; the identification has already set bar, but no type changes,
        // not even channel 0's valid one.
        QTest::newRow("type code out of range") << ByteText(ident + types(outOfRange) + names(numbered()) + recs)
                                                << int(LogFault::TypeCodeOutOfRange) << QByteArray("b") << 7 << false;
        // The type line ends without CR and faults before any type is stored.
        QTest::newRow("type line without CR")
            << ByteText(ident + GS + "Type\t1\t2\t") << int(LogFault::LineWithoutEnd) << QByteArray("b") << 7 << false;
        // 32 type codes are one field short, and again no type is stored.
        QTest::newRow("type line short") << ByteText(ident + types(same("1", 32)) + recs) << int(LogFault::TooFewTabs)
                                         << QByteArray("b") << 7 << false;
        // The types are stored, so channel 0 becomes 1, before the short name line faults, and no
        // captions are made.
        QTest::newRow("name line short") << ByteText(ident + types(same("1")) + names(same("n", 32)) + recs)
                                         << int(LogFault::TooFewTabs) << QByteArray("b") << 1 << false;
        // A third GS line with 31 fields is short too; by then the types and captions are in
        // place.
        QTest::newRow("third line short")
            << ByteText(ident + types(same("1")) + names(numbered()) + line(GS, "Unit", same("u", 31)) + recs)
            << int(LogFault::TooFewTabs) << QByteArray("b") << 1 << true;
    }
    void malformedHeader()
    {
        QFETCH(QByteArray, log);
        QFETCH(int, fault);
        QFETCH(QByteArray, press);
        QFETCH(int, type0);
        QFETCH(bool, captions);
        LogHeaderState state;
        state.PressUnit = "old";
        state.ChannelType.fill(7);
        LogSeries chart;
        const LogDecodeResult r = decodeLog(log, state, chart);
        // The overall status and the header's status must carry the same fault.
        QCOMPARE(int(r.status.fault), fault);
        QVERIFY(!r.status.message.isEmpty());
        QCOMPARE(r.header.status.fault, r.status.fault);
        QCOMPARE(state.PressUnit, press);
        QCOMPARE(int(state.ChannelType[0]), type0);
        QCOMPARE(int(state.ChannelType[32]), type0);
        QCOMPARE(r.header.captions.has_value(), captions);
        // No record is decoded after a header fault, though well-formed records follow.
        QCOMPARE(r.records, qsizetype(0));
        QCOMPARE(chart.count(), qsizetype(0));
    }

    // The third line needs only the 33 tabs that its fields 1..32 take.
    void thirdLineReadsThirtyTwoFields()
    {
        // 32 values after "Unit" are enough for the third line, and the record after it is
        // decoded.
        const ByteText log = identification("QL1Cb1") + types(same("1")) + names(numbered()) +
                             line(GS, "Unit", same("u", 32)) + record(0, same("1"));
        LogHeaderState state;
        LogSeries chart;
        QVERIFY(decodeLog(log, state, chart).status.ok());
        QCOMPARE(chart.count(), qsizetype(1));
    }

    void malformedRecords_data()
    {
        QTest::addColumn<QByteArray>("tail"); // after two good records
        QTest::addColumn<int>("fault");
        // The last record ends after its final tab with no CR.
        QTest::newRow("no CR at the end")
            << ByteText(RS + ByteText("2\t") + same("1").join('\t') + '\t') << int(LogFault::LineWithoutEnd);
        // Channel 32 overflows a double.
        QTest::newRow("value too large") << record(2, QList<ByteText>(32, "1") << "1e999")
                                         << int(LogFault::NumberTooLarge);
        // A line ended by LF alone still faults as LineWithoutEnd.
        QTest::newRow("LF only") << ByteText(RS + ByteText("2\t") + same("1").join('\t') + "\t\n")
                                 << int(LogFault::LineWithoutEnd);
    }
    void malformedRecords()
    {
        QFETCH(QByteArray, tail);
        QFETCH(int, fault);
        const ByteText log = simpleLog("QL1Cb1", "3", {"1", "2"}) + tail;
        LogHeaderState state;
        LogSeries chart;
        const LogDecodeResult r = decodeLog(log, state, chart);
        QCOMPARE(int(r.status.fault), fault);
        // The fault names record 2, and the two good records stay; channel 31 is checked because
        // it is unscaled.
        QCOMPARE(r.status.record, qsizetype(2));
        QCOMPARE(r.records, qsizetype(2));
        QCOMPARE(chart.channels[31], (std::vector<double>{1, 2}));
    }

    // Every RS starts a record, even one standing inside an earlier record's line; such a record
    // takes the tabs that follow it on the same line.
    void recordInsideARecord()
    {
        // The first record has an empty leading field, "RS 7" for channel 0 and 100 to 131 after
        // it. The inner RS starts a second record with 7 as its leading field and 100 to 132; one
        // CRLF ends both.
        ByteText log = ByteText(1, RS) + TAB + RS + "7" + TAB;
        for (int k = 0; k < 33; ++k)
            log += ByteText::number(100 + k) + TAB;
        log += CRLF;
        LogHeaderState state;
        LogSeries chart;
        const LogDecodeResult r = decodeLog(log, state, chart);
        QVERIFY(r.status.ok());
        QCOMPARE(r.records, qsizetype(2));
        QCOMPARE(chart.channels[0], (std::vector<double>{0, 100})); // "RS 7" does not start with a number
        QCOMPARE(chart.channels[1], (std::vector<double>{100, 101}));
        QCOMPARE(chart.channels[32], (std::vector<double>{131, 132}));

        // Three records in one line, the first two with RS bytes for their leading field.
        const ByteText shared = ByteText(3, RS) + TAB + same("2.5").join(TAB) + TAB + CRLF;
        LogSeries three;
        QVERIFY(decodeLog(shared, state, three).status.ok());
        // The three RS bytes give three records sharing the values after them, each reading 2.5 on
        // every channel.
        QCOMPARE(three.count(), qsizetype(3));
        QCOMPARE(three.channels[32], (std::vector<double>{2.5, 2.5, 2.5}));
    }

    void anyBytesAreSafe()
    {
        // Separators in every order and position; the decoder must neither crash nor read past.
        const char pieces[] = {FS, GS, RS, '\t', '\r', '\n', '1', 'b', '2', '.', 'e', '-', ' '};
        // A fixed seed and a linear congruential step make the 2000 logs the same on each run; the
        // shift by 16 uses the higher bits, whose pattern repeats less often than the low ones.
        quint32 x = 12345;
        for (int round = 0; round < 2000; ++round) {
            ByteText log;
            // Lengths run from 0 to 299 bytes.
            const int n = int(x % 300);
            for (int i = 0; i < n; ++i) {
                x = x * 1103515245u + 12345u;
                log += pieces[(x >> 16) % sizeof(pieces)];
            }
            LogHeaderState state;
            LogSeries chart;
            // Whatever the status, every channel must hold exactly one point per counted record,
            // so a fault never leaves part of a record on the chart.
            const LogDecodeResult r = decodeLog(log, state, chart);
            for (const std::vector<double>& channel : chart.channels)
                QCOMPARE(qsizetype(channel.size()), r.records);
        }
    }
};

QTEST_GUILESS_MAIN(TestLogDecoder)
#include "TestLogDecoder.moc"
