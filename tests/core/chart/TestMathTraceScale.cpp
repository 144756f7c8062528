// A math channel's scale on the strip chart: its lowest..highest reading across 0..100, empty
// readings left as gaps, and chart values read back as readings for the own-scale axis.
#include "core/chart/AnalysisColumns.h"
#include "core/chart/MathTraceScale.h"
#include "support/LogText.h"

#include <QTest>
#include <cmath>

Q_DECLARE_METATYPE(std::vector<double>)

namespace {
constexpr double E = Math::Empty;
}

class TestMathTraceScale : public QObject {
    Q_OBJECT
private slots:
    void chartValues_data()
    {
        QTest::addColumn<std::vector<double>>("readings");
        QTest::addColumn<std::vector<double>>("chart"); // NaN: a gap
        QTest::newRow("spread") << std::vector<double>{-20, 0, 60} << std::vector<double>{0, 25, 100};
        QTest::newRow("empties skipped") << std::vector<double>{E, 3, E, 5, 4, E}
                                         << std::vector<double>{E, 0, E, 100, 50, E};
        QTest::newRow("flat") << std::vector<double>{7, 7, E} << std::vector<double>{50, 50, E};
        QTest::newRow("every one empty") << std::vector<double>{E, E} << std::vector<double>{E, E};
        QTest::newRow("none") << std::vector<double>{} << std::vector<double>{};
    }
    void chartValues()
    {
        QFETCH(std::vector<double>, readings);
        QFETCH(std::vector<double>, chart);
        const MathTraceScale scale = MathTraceScale::over(readings);
        const std::vector<double> got = scale.chartValues(readings);
        QCOMPARE(got.size(), chart.size());
        for (size_t i = 0; i < got.size(); ++i) {
            if (std::isnan(chart[i]))
                QVERIFY2(std::isnan(got[i]), qPrintable(QString::number(i)));
            else
                QCOMPARE(got[i], chart[i]);
        }
        // Back to readings (the own-scale axis's labels), where the channel is not flat.
        for (size_t i = 0; i < got.size(); ++i)
            if (!std::isnan(got[i]) && scale.high > scale.low)
                QCOMPARE(scale.toReading(got[i]), readings[i]);
    }

    // The analysis windows take the viewer's math columns as they are, after the logged ones.
    void analysisColumnsTakeTheMathColumns()
    {
        using namespace logtext;
        ByteText text = identification("QL1Cb2") + types(same("0")) + names(numbered("N"));
        for (int n = 0; n < 6; ++n) {
            QList<ByteText> values = same("0");
            values[1] = ByteText::number(n);
            text += record(n, values);
        }
        const DecodedLog log = DecodedLog::decode(text);
        MathColumns math;
        math.columns.push_back({{" Given ", "[N1]*2", "", 0}, {1, E, 2, 3, 4, 5}, {}});
        math.columns.push_back({{"Short", "[N1]", "", 0}, {9}, {}});
        const LogMathSource source(log);
        const AnalysisColumns columns = analysisColumns(source, math);
        QCOMPARE(columns.names.size(), 33 + 2);
        QCOMPARE(columns.indexOf(QStringLiteral("Given")), 33);
        // Not the formula worked out again (that would read 0, 2, 4, ...): the columns given.
        const std::vector<double>& given = columns.readings[33];
        QCOMPARE(given.size(), size_t(6));
        QCOMPARE(given[0], 1.0);
        QVERIFY(std::isnan(given[1]));
        QCOMPARE(given[5], 5.0);
        // A short column is made as long as the log with empty readings.
        QCOMPARE(columns.readings[34].size(), size_t(6));
        QVERIFY(std::isnan(columns.readings[34][5]));
        QCOMPARE(columns.readings[1][3], 3.0);
    }
};

QTEST_APPLESS_MAIN(TestMathTraceScale)
#include "TestMathTraceScale.moc"
