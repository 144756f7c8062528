/*
 * Tests the statistics text: statisticsHeader formats the moment, statisticsLine scales a
 * channel's max, min and average by its type code and log mode, and statisticsTable joins the
 * header, a blank line and one line per channel, all ending in CR LF.
 */
#include "core/logs/LogStatistics.h"

#include <QTest>

// The statistics table, byte for byte.
class TestLogStatistics : public QObject {
    Q_OBJECT

private slots:
    void header_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("afternoon") << QDateTime(QDate(2026, 6, 14), QTime(14, 32, 7))
                                   << QByteArray("DataLOG STATISTICS - \t02:32:07 pm   Sunday, June 14, 2026\r\n\r\n");
        // The time comes first on a 12-hour clock, so five past midnight reads 12:05:09 am.
        QTest::newRow("just after midnight")
            << QDateTime(QDate(2026, 1, 1), QTime(0, 5, 9))
            << QByteArray("DataLOG STATISTICS - \t12:05:09 am   Thursday, January 1, 2026\r\n\r\n");
    }
    void header()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QByteArray, expected);
        QCOMPARE(statisticsHeader(moment), expected);
    }

    void lineConvertsByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("avg");
        QTest::addColumn<bool>("lap");
        QTest::addColumn<QByteArray>("figures");
        // Type 1 is scaled by 100 with no decimals (65.43 gives 6543), type 26 is divided by 50
        // with two decimals (150 gives 3.00), type 0 shows one decimal, and type 64 shows three,
        // divided by ten outside lap mode (12.3456 gives 1.235).
        QTest::newRow("engine speed x100")
            << 1 << 65.43 << 8.97 << 30.0 << false << QByteArray("Max 6543\t\tMin 897\t\tAvg 3000");
        QTest::newRow("type 26 / 50") << 26 << 150.0 << 0.0 << 75.0 << false
                                      << QByteArray("Max 3.00\t\tMin 0.00\t\tAvg 1.50");
        QTest::newRow("type 0 plain") << 0 << 12.34 << -1.0 << 5.56 << false
                                      << QByteArray("Max 12.3\t\tMin -1.0\t\tAvg 5.6");
        QTest::newRow("type 64 lap") << 64 << 12.3456 << 0.0 << 1.0 << true
                                     << QByteArray("Max 12.346\t\tMin 0.000\t\tAvg 1.000");
        QTest::newRow("type 64 drag strip")
            << 64 << 12.3456 << 0.0 << 1.0 << false << QByteArray("Max 1.235\t\tMin 0.000\t\tAvg 0.100");
    }
    void lineConvertsByType()
    {
        QFETCH(int, type);
        QFETCH(double, max);
        QFETCH(double, min);
        QFETCH(double, avg);
        QFETCH(bool, lap);
        QFETCH(QByteArray, figures);
        LogHeaderState state;
        state.ChannelType[3] = qint16(type);
        // LogMode "2" selects lap mode and "1" drag strip, as the lap column of the rows expects.
        state.LogMode = lap ? "2" : "1";
        QCOMPARE(statisticsLine(3, "3.Oil Temp", {max, min, avg}, state), "--> 3.Oil Temp\t\t" + figures + "\r\n");
    }

    void tableHasEveryChannelInOrder()
    {
        std::array<ByteText, kLogChannels> captions;
        // Zeroed figures with the default type give "0.0" on every line; splitting on LF leaves
        // each line's CR at its end.
        std::array<ChannelStatistics, kLogChannels> figures{};
        for (int k = 0; k < kLogChannels; ++k)
            captions[size_t(k)] = "C" + ByteText::number(k);
        const ByteText table = statisticsTable(QDateTime(QDate(2026, 6, 14), QTime(9, 0, 0)), captions, figures, {});
        const QList<QByteArray> lines = table.split('\n');
        QCOMPARE(lines.size(), 2 + 33 + 1); // header, empty line, 33 channels, nothing after the last CR LF
        QVERIFY(lines[0].startsWith("DataLOG STATISTICS - \t09:00:00 am"));
        QCOMPARE(lines[1], QByteArray("\r"));
        for (int k = 0; k < kLogChannels; ++k)
            QCOMPARE(lines[k + 2], "--> C" + ByteText::number(k) + "\t\tMax 0.0\t\tMin 0.0\t\tAvg 0.0\r");
        QVERIFY(lines.last().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLogStatistics)
#include "TestLogStatistics.moc"
