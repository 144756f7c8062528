#include "core/chart/CaptionFlow.h"

#include <QTest>

// Caption slots side by side while they fit, wrapped when they do not, never cut.
class TestCaptionFlow : public QObject {
    Q_OBJECT
private slots:
    void flows()
    {
        using CaptionFlow::Place;
        // Three texts on a wide line; cells rounded up to steps of 20 px with a 10 px gap.
        const std::vector<int> widths{95, 0, 130, 40};
        auto places = CaptionFlow::flow(widths, 600, 10, 20);
        QCOMPARE(places[0].x, 0);
        QCOMPARE(places[2].x, 120);
        QCOMPARE(places[3].x, 260);
        QCOMPARE(CaptionFlow::lines(places, widths), 1);

        // A narrow chart: the text that would be cut goes to the next line instead.
        places = CaptionFlow::flow(widths, 240, 10, 20);
        QCOMPARE(places[2].line, 1);
        QCOMPARE(places[2].x, 0);
        QCOMPARE(places[3].line, 1);
        QCOMPARE(CaptionFlow::lines(places, widths), 2);

        // Wider than the line: alone on its own line.
        places = CaptionFlow::flow({50, 500, 50}, 300, 10, 20);
        QCOMPARE(places[1].line, 1);
        QCOMPARE(places[2].line, 2);
        QCOMPARE(CaptionFlow::lines(CaptionFlow::flow({0, 0}, 300, 10, 20), {0, 0}), 1);
    }
};

QTEST_GUILESS_MAIN(TestCaptionFlow)
#include "TestCaptionFlow.moc"
