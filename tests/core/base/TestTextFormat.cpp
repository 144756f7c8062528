/*
 * Checks the text written for numbers, dates and durations against fixed expected bytes. Each
 * _data slot builds rows whose columns the matching slot fetches by name, so a new case is one
 * more newRow with the same column order. Numbers go through formatNumber with a pattern of # and
 * 0 digits, a decimal point and literal text; dates go through formatDateTime; durations and the
 * date-created line are checked directly.
 */
#include "core/base/TextFormat.h"
#include <QTest>

class TestTextFormat : public QObject {
    Q_OBJECT
private slots:
    // In a pattern, 0 forces a digit and # adds one only when needed. So 7 with 000 gives 007,
    // while 1234567 with ####0 still prints all seven digits; text after the digits is copied as
    // it stands.
    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("one decimal") << 12.34 << QByteArray("####0.0") << QByteArray("12.3");
        QTest::newRow("zero keeps a digit") << 0.0 << QByteArray("####0.0") << QByteArray("0.0");
        QTest::newRow("half away from zero") << 2.25 << QByteArray("####0.0") << QByteArray("2.3");
        QTest::newRow("negative half") << -2.25 << QByteArray("####0.0") << QByteArray("-2.3");
        // -0.04 rounds to zero at one decimal and prints with no minus sign.
        QTest::newRow("negative to zero") << -0.04 << QByteArray("####0.0") << QByteArray("0.0");
        QTest::newRow("whole number") << 6543.0 << QByteArray("####0") << QByteArray("6543");
        QTest::newRow("more digits than #") << 1234567.0 << QByteArray("####0") << QByteArray("1234567");
        QTest::newRow("padded") << 7.0 << QByteArray("000") << QByteArray("007");
        QTest::newRow("byte 65") << 65.0 << QByteArray("000") << QByteArray("065");
        QTest::newRow("literal suffix") << 7.0 << QByteArray("##0:") << QByteArray("7:");
        QTest::newRow("two decimals") << 3.0 << QByteArray("#0.00") << QByteArray("3.00");
        QTest::newRow("three decimals lap") << 12.3456 << QByteArray("###0.000") << QByteArray("12.346");
        QTest::newRow("no leading zero") << 0.5 << QByteArray("#.00") << QByteArray(".50");
        // 1.005 is held in binary a little below itself, yet the expected 1.01 shows that rounding
        // works on the decimal digits, not on the stored binary value.
        QTest::newRow("binary error") << 1.005 << QByteArray("0.00") << QByteArray("1.01");
        // Large values round on the digits they were written with, halves away from zero.
        QTest::newRow("large, below a half") << 12345678901.449 << QByteArray("####0.0") << QByteArray("12345678901.4");
        QTest::newRow("large, a half") << 12345678901.45 << QByteArray("####0.0") << QByteArray("12345678901.5");
        QTest::newRow("large negative half")
            << -12345678901.45 << QByteArray("####0.0") << QByteArray("-12345678901.5");
        QTest::newRow("six decimals, below a half")
            << 100000.00000049 << QByteArray("##0.000000") << QByteArray("100000.000000");
        QTest::newRow("six decimals, a half")
            << 100000.0000005 << QByteArray("##0.000000") << QByteArray("100000.000001");
        // Rounding 9999999.96 up carries through every 9 and lengthens the integer part by one
        // digit.
        QTest::newRow("carry into a new digit") << 9999999.96 << QByteArray("####0.0") << QByteArray("10000000.0");
        QTest::newRow("beyond 15 digits") << 1e20 << QByteArray("####0") << QByteArray("100000000000000000000");
        QTest::newRow("tiny half") << 0.0005 << QByteArray("0.000") << QByteArray("0.001");
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, expected);
        QCOMPARE(formatNumber(value, pattern.constData()), expected);
    }

    void dates_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("expected");
        const QDateTime afternoon(QDate(2026, 12, 3), QTime(14, 5, 9));
        const QDateTime midnight(QDate(2026, 1, 4), QTime(0, 7, 0));
        // hh pads the hour to two digits and h does not, and the am/pm marker keeps the case it
        // has in the pattern: 14:05 reads as 02 pm here and as 2 PM in the upload-time row.
        QTest::newRow("date created") << afternoon << QByteArray("dddd, mmmm d, yyyy   hh:mm:ss am/pm ")
                                      << QByteArray("Thursday, December 3, 2026   02:05:09 pm ");
        // Hour 0 is shown as 12 am, not 00.
        QTest::newRow("midnight is 12") << midnight << QByteArray("dddd, mmmm d, yyyy   hh:mm:ss am/pm ")
                                        << QByteArray("Sunday, January 4, 2026   12:07:00 am ");
        QTest::newRow("upload time") << afternoon << QByteArray("h:mm:ss AM/PM") << QByteArray("2:05:09 PM");
        QTest::newRow("statistics") << afternoon << QByteArray("hh:mm:ss am/pm   dddd, mmmm d, yyyy")
                                    << QByteArray("02:05:09 pm   Thursday, December 3, 2026");
    }
    void dates()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, expected);
        QCOMPARE(formatDateTime(moment, pattern.constData()), expected);
    }

    void durations()
    {
        // Whole seconds split into hours, minutes and seconds: 65 is 0 h 1 min 5 s, and 3 * 3600 +
        // 7 is 3 h 0 min 7 s.
        QCOMPARE(formatDuration(65, "hh:mm:ss"), QByteArray("00:01:05"));
        QCOMPARE(formatDuration(3 * 3600 + 7, "hh:mm:ss"), QByteArray("03:00:07"));
        // The date-created line puts its label and a tab before the same long date pattern as the
        // date created row.
        QCOMPARE(dateCreatedLine(QDateTime(QDate(2026, 12, 13), QTime(9, 0, 0))),
                 QByteArray("Date Created -\tSunday, December 13, 2026   09:00:00 am "));
    }
};

QTEST_GUILESS_MAIN(TestTextFormat)
#include "TestTextFormat.moc"
