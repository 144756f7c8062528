/*
 * Checks FormatReading, which turns a chart value back into the text a reading is shown with. Each
 * row gives a type code, a chart value, whether pressures are in bar, whether the log is in lap
 * mode, and the exact bytes expected; readings() calls FormatReading once per row.
 */
#include "core/logs/FormatReading.h"
#include <QTest>

class TestFormatReading : public QObject {
    Q_OBJECT
private slots:
    void readings_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("chart");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<bool>("lap");
        QTest::addColumn<QByteArray>("shown");
        // Very large type-0 values keep one decimal instead of an exponent form: 12345678901.449
        // shows as 12345678901.4.
        QTest::newRow("type 0, large") << 0 << 12345678901.449 << false << false << QByteArray("12345678901.4");
        QTest::newRow("type 65, large") << 65 << 100000.00000049 << false << false << QByteArray("100000.000000");
        // Type 1 undoes the chart's divide by 100: 65.43 shows as 6543, and 65.435 rounds half up
        // to 6544.
        QTest::newRow("rpm max") << 1 << 65.43 << false << false << QByteArray("6543");
        QTest::newRow("rpm half up") << 1 << 65.435 << false << false << QByteArray("6544");
        QTest::newRow("x10 negative") << 2 << -1.25 << false << false << QByteArray("-12.5");
        QTest::newRow("x2 half") << 4 << 1.025 << false << false << QByteArray("2.1");
        QTest::newRow("/10 two decimals") << 10 << 123.0 << false << false << QByteArray("12.30");
        QTest::newRow("/5") << 11 << 10.0 << false << false << QByteArray("2.00");
        // Type 12 follows the bar flag: in bar the chart value 30 shows as 3.0; otherwise it shows
        // as 30.0.
        QTest::newRow("pressure bar") << 12 << 30.0 << true << false << QByteArray("3.0");
        QTest::newRow("pressure psi") << 12 << 30.0 << false << false << QByteArray("30.0");
        QTest::newRow("three decimals") << 21 << 12.3456 << false << false << QByteArray("1.235");
        QTest::newRow("/10 whole") << 23 << 125.0 << false << false << QByteArray("13");
        QTest::newRow("/50") << 26 << 150.0 << false << false << QByteArray("3.00");
        QTest::newRow("/50 negative") << 27 << -25.0 << false << false << QByteArray("-0.50");
        QTest::newRow("type 40") << 40 << 55.0 << false << false << QByteArray("5.5");
        QTest::newRow("type 58") << 58 << 1.23 << false << false << QByteArray("12.3");
        QTest::newRow("type 61") << 61 << 1.2345 << false << false << QByteArray("12.35");
        // Type 64 follows lap mode: in lap mode 12.3456 keeps its size with three decimals;
        // otherwise it is divided by ten to 1.235.
        QTest::newRow("64 lap") << 64 << 12.3456 << false << true << QByteArray("12.346");
        QTest::newRow("64 drag") << 64 << 12.3456 << false << false << QByteArray("1.235");
        QTest::newRow("65 six decimals") << 65 << 0.5 << false << false << QByteArray("0.500000");
        QTest::newRow("type 0 one decimal") << 0 << 7.25 << false << false << QByteArray("7.3");
        // Codes above 65 and negative codes fall back to one decimal, like type 0.
        QTest::newRow("type above 65") << 99 << -7.25 << false << false << QByteArray("-7.3");
        QTest::newRow("negative code") << -3 << 4.0 << false << false << QByteArray("4.0");
        // A value that rounds to zero shows as 0.0, not -0.0.
        QTest::newRow("tiny negative is zero") << 3 << -0.01 << false << false << QByteArray("0.0");
    }
    void readings()
    {
        QFETCH(int, type);
        QFETCH(double, chart);
        QFETCH(bool, bar);
        QFETCH(bool, lap);
        QFETCH(QByteArray, shown);
        QCOMPARE(FormatReading(qint16(type), chart, bar, lap), shown);
    }
};

QTEST_GUILESS_MAIN(TestFormatReading)
#include "TestFormatReading.moc"
