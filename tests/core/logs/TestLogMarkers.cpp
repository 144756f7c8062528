/*
 * Tests markerStep, which compares each chart sample with the previous one held in a caller-owned
 * variable and returns a marker when the value changes, along with plainNumber and dragStripLabel
 * formatting.
 */
#include "core/logs/LogMarkers.h"
#include <QTest>

class TestLogMarkers : public QObject {
    Q_OBJECT

    static QStringList run(const QList<double>& values, bool lap, double& last)
    {
        QStringList out;
        // Formats each marker as sample index, text ("-" when it has none) and text height; last
        // is passed by reference, so consecutive calls continue one sequence.
        for (int i = 0; i < values.size(); ++i)
            if (auto m = markerStep(values[i], last, lap))
                out << QStringLiteral("%1:%2@%3")
                           .arg(i)
                           .arg(QString::fromLatin1(m->text.value_or("-")))
                           .arg(m->textHeight);
        return out;
    }

private slots:
    void dragStrip()
    {
        double last = 0;
        QCOMPARE(run({0, 0, 1, 1, 2, 3, 3, 6}, false, last),
                 (QStringList{"2:Start@-2", "4:60 ft@-6", "5:330 ft@-2", "7:1320 ft@-6"}));
        // The same log again: it starts on 0 after ending on 6, so its first sample is marked too.
        QCOMPARE(run({0, 0, 1}, false, last), (QStringList{"0:-@0", "2:Start@-2"}));
    }
    void laps()
    {
        double last = 0;
        QCOMPARE(run({0, 1, 1, 2}, true, last), (QStringList{"1:Lap 1@-6", "3:Lap 2@-6"}));
        QCOMPARE(run({0}, true, last), (QStringList{"0:Lap 0@-6"}));
    }
    void otherValues()
    {
        double last = 0;
        // Drag-strip values with no label, such as 2.5 or 7, still give a marker, with no text and
        // height 0.
        QCOMPARE(run({2.5, 7}, false, last), (QStringList{"0:-@0", "1:-@0"}));
        QCOMPARE(plainNumber(2.5), QByteArray("2.5"));
        QCOMPARE(plainNumber(3), QByteArray("3"));
        QCOMPARE(dragStripLabel(4)->text.value(), QByteArray("660 ft"));
        QCOMPARE(dragStripLabel(5)->text.value(), QByteArray("1000 ft"));
    }
};

QTEST_GUILESS_MAIN(TestLogMarkers)
#include "TestLogMarkers.moc"
