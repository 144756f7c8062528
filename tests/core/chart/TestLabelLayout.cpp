#include "core/chart/LabelLayout.h"

#include <QTest>

class TestLabelLayout : public QObject {
    Q_OBJECT
private slots:
    // Labels 40 px wide every 30 px ("LapLap1Lap..." before): every other one drops a row;
    // with one row those that would touch are left out.
    void staggersThenThins()
    {
        std::vector<QRectF> boxes;
        for (int i = 0; i < 5; ++i)
            boxes.emplace_back(i * 30.0, 100.0, 40.0, 12.0);
        QCOMPARE(LabelLayout::place(boxes, 2, QPointF(0, 14), 2), (std::vector<int>{0, 1, 0, 1, 0}));
        QCOMPARE(LabelLayout::place(boxes, 1, QPointF(0, 14), 2),
                 (std::vector<int>{0, LabelLayout::NotShown, 0, LabelLayout::NotShown, 0}));
    }

    void labelsApartOrAtOtherHeightsStayPut()
    {
        // Far apart, or side by side at heights -2 and -6 of the drag strip that do not meet.
        const std::vector<QRectF> boxes{{0, 100, 40, 12}, {200, 100, 40, 12}, {210, 130, 40, 12}};
        QCOMPARE(LabelLayout::place(boxes, 3, QPointF(0, 14), 2), (std::vector<int>{0, 0, 0}));
    }

    // Near the plot's bottom edge a row that would take a label past it is not used: the label
    // is left out rather than drawn over the axis.
    void staysInsideThePlot()
    {
        std::vector<QRectF> boxes;
        for (int i = 0; i < 4; ++i)
            boxes.emplace_back(i * 30.0, 100.0, 40.0, 12.0);
        const QRectF plot(0, 0, 500, 120);
        QCOMPARE(LabelLayout::place(boxes, 3, QPointF(0, 14), 2, plot),
                 (std::vector<int>{0, LabelLayout::NotShown, 0, LabelLayout::NotShown}));
        QCOMPARE(LabelLayout::place(boxes, 3, QPointF(0, 14), 2, QRectF(0, 0, 500, 200)),
                 (std::vector<int>{0, 1, 0, 1}));
    }
};

QTEST_GUILESS_MAIN(TestLabelLayout)
#include "TestLabelLayout.moc"
