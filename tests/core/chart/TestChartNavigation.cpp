/*
 * Table-driven checks of the chart navigation functions. paging builds one ChartView per row, runs
 * the command named in that row, and compares the cursor and both view edges. readout checks the
 * three caption strings made from a cursor position and a zero mark. Except for redraw and zoom
 * rows, every paging row uses a view 50 samples wide. The captions read the cursor at ten samples
 * a second.
 */
#include "core/chart/ChartNavigation.h"
#include <QTest>

using namespace ChartNavigation;

class TestChartNavigation : public QObject {
    Q_OBJECT
private slots:
    void paging_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<double>("cursor");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<qint64>("points");
        QTest::addColumn<double>("newCursor");
        QTest::addColumn<double>("newLeft");
        QTest::addColumn<double>("newRight");
        // Paging back moves the view one width left and stops at 0: 30..80 becomes 0..50 with the
        // cursor at 49, one sample inside the new right edge; 200..250 becomes 150..200 with the
        // cursor at 199.
        QTest::newRow("back from 30") << "back" << 40.0 << 30.0 << 80.0 << qint64(1000) << 49.0 << 0.0 << 50.0;
        QTest::newRow("back from 200") << "back" << 210.0 << 200.0 << 250.0 << qint64(1000) << 199.0 << 150.0 << 200.0;
        QTest::newRow("back rounds the cursor")
            << "back" << 0.0 << 100.5 << 150.5 << qint64(1000) << 100.0 << 50.5 << 100.5;
        // Forward stops at the point count: 930..980 of 1000 shifts only 20, to 950..1000, and the
        // cursor lands on 999; a full page from 0..50 gives 50..100 with the cursor at 51, one
        // sample inside the left edge.
        QTest::newRow("forward from 980 of 1000")
            << "forward" << 970.0 << 930.0 << 980.0 << qint64(1000) << 999.0 << 950.0 << 1000.0;
        QTest::newRow("forward a page") << "forward" << 10.0 << 0.0 << 50.0 << qint64(1000) << 51.0 << 50.0 << 100.0;
        // With 50 points, or 40 in the start row, the whole log fits one page, so the view and
        // cursor are expected back untouched.
        QTest::newRow("one page: back does nothing")
            << "back" << 5.0 << 3.0 << 40.0 << qint64(50) << 5.0 << 3.0 << 40.0;
        QTest::newRow("one page: forward does nothing")
            << "forward" << 5.0 << 3.0 << 40.0 << qint64(50) << 5.0 << 3.0 << 40.0;
        // Start and end jump to the first or last 50-sample page, with the cursor at 1 or 999;
        // redraw widens the view to the whole 0..1000 and puts the cursor at 1.
        QTest::newRow("start") << "start" << 500.0 << 450.0 << 500.0 << qint64(1000) << 1.0 << 0.0 << 50.0;
        QTest::newRow("end") << "end" << 5.0 << 0.0 << 50.0 << qint64(1000) << 999.0 << 950.0 << 1000.0;
        QTest::newRow("one page: start does nothing")
            << "start" << 5.0 << 3.0 << 40.0 << qint64(40) << 5.0 << 3.0 << 40.0;
        QTest::newRow("redraw") << "redraw" << 500.0 << 450.0 << 500.0 << qint64(1000) << 1.0 << 0.0 << 1000.0;
        // A step past a page edge turns the page: 49.5 plus 1 leaves 0..50, so the view becomes
        // 50..100 and the cursor 51; at the last point, 1000, a step forward does nothing.
        QTest::newRow("right arrow at the last point")
            << "step+1" << 1000.0 << 950.0 << 1000.0 << qint64(1000) << 1000.0 << 950.0 << 1000.0;
        QTest::newRow("right arrow pages") << "step+1" << 49.5 << 0.0 << 50.0 << qint64(1000) << 51.0 << 50.0 << 100.0;
        // 10.004 plus 0.01 is 10.014, which is kept as 10.01.
        QTest::newRow("fine step keeps two decimals")
            << "step+0.01" << 10.004 << 0.0 << 50.0 << qint64(1000) << 10.01 << 0.0 << 50.0;
        // A step back from 1 holds at 1, while 100.5 less 1 falls before the left edge at 100 and
        // pages back to 50..100 with the cursor at 99.
        QTest::newRow("left arrow at 1 stays") << "step-1" << 1.0 << 0.0 << 50.0 << qint64(1000) << 1.0 << 0.0 << 50.0;
        QTest::newRow("left arrow pages back")
            << "step-1" << 100.5 << 100.0 << 150.0 << qint64(1000) << 99.0 << 50.0 << 100.0;
        // zoom25 centres a 50-wide view on the cursor, 25 samples either side: 123.4 gives
        // 98.4..148.4, and the cursor stays put.
        QTest::newRow("space zoom") << "zoom25" << 123.4 << 0.0 << 1000.0 << qint64(1000) << 123.4 << 98.4 << 148.4;
    }
    void paging()
    {
        QFETCH(QString, command);
        QFETCH(double, cursor);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(qint64, points);
        ChartView v{cursor, left, right, points};
        // Command names are parsed by the test itself. A step row passes the text after its
        // five-character prefix as the step size, and an unmatched name leaves the view as it was
        // built.
        if (command == "back")
            pageBack(v);
        else if (command == "forward")
            pageForward(v);
        else if (command == "start")
            toStart(v);
        else if (command == "end")
            toEnd(v);
        else if (command == "redraw")
            redrawFull(v);
        else if (command.startsWith("step+"))
            stepForward(v, command.mid(5).toDouble());
        else if (command.startsWith("step-"))
            stepBack(v, command.mid(5).toDouble());
        else if (command == "zoom25")
            zoomAround(v, 25);
        QTEST(v.cursor, "newCursor");
        QTEST(v.viewLeft, "newLeft");
        QTEST(v.viewRight, "newRight");
    }

    void readout_data()
    {
        QTest::addColumn<double>("cursor");
        QTest::addColumn<double>("zero");
        QTest::addColumn<QByteArray>("mins");
        QTest::addColumn<QByteArray>("secs");
        QTest::addColumn<QByteArray>("fromZero");
        // 123.4 samples read as 12.340 s and 0:12, and as 2.340 s past a zero mark at 100.
        QTest::newRow("123.4 with zero at 100") << 123.4 << 100.0 << QByteArray("Mins 0:12")
                                                << QByteArray("Secs 12.340") << QByteArray("(Zero) + Secs 2.340");
        QTest::newRow("sample 1250") << 1250.0 << 0.0 << QByteArray("Mins 2:05") << QByteArray("Secs 125.000")
                                     << QByteArray("(Zero) + Secs 125.000");
        // The minutes and seconds are one number: 59.5 s is 0:59 (it read 0:60), 0.5 s is 0:00
        // (it read 0:01 beside Secs 0.500).
        QTest::newRow("59.5 s") << 595.0 << 0.0 << QByteArray("Mins 0:59") << QByteArray("Secs 59.500")
                                << QByteArray("(Zero) + Secs 59.500");
        QTest::newRow("0.5 s") << 5.0 << 0.0 << QByteArray("Mins 0:00") << QByteArray("Secs 0.500")
                               << QByteArray("(Zero) + Secs 0.500");
        QTest::newRow("a minute") << 600.0 << 0.0 << QByteArray("Mins 1:00") << QByteArray("Secs 60.000")
                                  << QByteArray("(Zero) + Secs 60.000");
        QTest::newRow("just under two minutes") << 1199.4 << 0.0 << QByteArray("Mins 1:59")
                                                << QByteArray("Secs 119.940") << QByteArray("(Zero) + Secs 119.940");
        // Minutes are not folded into hours: 3723.4 s reads 62:03.
        QTest::newRow("an hour and more") << 37234.0 << 0.0 << QByteArray("Mins 62:03") << QByteArray("Secs 3723.400")
                                          << QByteArray("(Zero) + Secs 3723.400");
        // A cursor before the zero mark gives a negative offset: 0.250 s less 1.000 s is -0.750.
        QTest::newRow("half to even") << 2.5 << 10.0 << QByteArray("Mins 0:00") << QByteArray("Secs 0.250")
                                      << QByteArray("(Zero) + Secs -0.750");
    }
    void readout()
    {
        QFETCH(double, cursor);
        QFETCH(double, zero);
        QTEST(minutesCaption(cursor), "mins");
        QTEST(secondsCaption(cursor), "secs");
        QTEST(fromZeroCaption(cursor, zero), "fromZero");
    }
};

QTEST_GUILESS_MAIN(TestChartNavigation)
#include "TestChartNavigation.moc"
