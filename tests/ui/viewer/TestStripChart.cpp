/*
 * Drives a StripChart through its public setters and through real mouse events, then checks what
 * it reports back: points, figures, marks, captions, the view window and rendered pixels. The
 * helper shownChart builds an 800×500 chart, shows it, fills it through fill and refreshes it, so
 * the plot has real geometry before any pixel is read. pixelOf turns a key and value into a widget
 * point through the plot's own axes. Tests that click, drag or read pixels need a shown and
 * refreshed chart. Tests of stored values use a bare, unshown chart.
 */
#include "ui/viewer/ChartPlot.h"
#include "ui/viewer/StripChart.h"

#include <QSignalSpy>
#include <QTest>

// The chart as a window shows it: real size, shown offscreen, drawn.
class TestStripChart : public QObject {
    Q_OBJECT

    static void fill(StripChart& chart, int points)
    {
        // Channel 0 is the ramp 0..points-1, and every other channel ch holds the constant 50 +
        // ch, so channel 5 reads 55 everywhere; figuresFollowTheWindow depends on both shapes.
        for (int i = 0; i < points; ++i)
            for (int ch = 0; ch < StripChart::Channels; ++ch)
                chart.addPoint(ch, ch == 0 ? i : 50 + ch);
    }
    // The order matters: the chart is given its size and shown before it is filled, and refresh
    // comes last so the axes cover the points. The caller owns the chart and it is deleted at the
    // end of the test.
    static std::unique_ptr<StripChart> shownChart(int points)
    {
        auto chart = std::make_unique<StripChart>();
        chart->resize(800, 500);
        chart->show();
        fill(*chart, points);
        chart->refresh();
        return chart;
    }
    // Each coordinate goes through its own axis. When the key axis is vertical (orientation 1),
    // the two pixel values swap places, so the same helper works for rotated charts. toPoint
    // rounds to whole pixels.
    static QPoint pixelOf(const StripChart& chart, double key, double value)
    {
        const ChartPlot* plot = chart.plot();
        const double k = plot->keyAxis()->coordToPixel(key);
        const double v = plot->valueAxis()->coordToPixel(value);
        return (plot->keyAxis()->orientation() == Qt::Horizontal ? QPointF(k, v) : QPointF(v, k)).toPoint();
    }

private slots:
    // These are the chart's defaults before any data: a value scale of -25..150, orientation 0 and
    // every caption slot empty.
    void startsEmptyWithTheViewersScale()
    {
        StripChart chart;
        QCOMPARE(chart.pointCount(), 0);
        QCOMPARE(chart.yMin(), -25.0);
        QCOMPARE(chart.yMax(), 150.0);
        QCOMPARE(chart.orientation(), 0);
        for (int slot = 1; slot <= StripChart::CaptionSlots; ++slot)
            QVERIFY(chart.captionText(slot).isEmpty());
    }

    void pointsClearAndLength()
    {
        StripChart chart;
        fill(chart, 120);
        QCOMPARE(chart.pointCount(), 120);
        QCOMPARE(chart.viewLeft(), 0.0); // an unset window follows the points
        QCOMPARE(chart.viewRight(), 120.0);
        chart.setLogLength(120);
        QCOMPARE(chart.logLength(), 120);
        // addMark and addText both add an entry to marks(). The mark is placed at the newest
        // sample, which is 119 for points 0..119, whatever number is passed to addMark.
        chart.setMarkStyle(4);
        chart.addMark(3);
        chart.addText(-6, QStringLiteral("Lap 1"));
        QCOMPARE(chart.marks().size(), 2);
        QCOMPARE(chart.marks()[0].x, 119.0); // at the newest sample
        QCOMPARE(chart.marks()[1].text, QStringLiteral("Lap 1"));
        // clear drops the marks and the log length, and setPointCount(0) drops the points. logMax
        // on the emptied chart then reads 0.
        chart.clear();
        chart.setPointCount(0);
        QCOMPARE(chart.pointCount(), 0);
        QCOMPARE(chart.logLength(), 0);
        QVERIFY(chart.marks().isEmpty());
        QCOMPARE(chart.logMax(0), 0.0);
    }

    // Loading a whole vector must match 200 single addPoint calls. The cursor at 17.25 lies
    // between samples 17 and 18, so the in-between reading is compared as well as the stored
    // samples.
    void bulkLoadEqualsPointByPoint()
    {
        StripChart a, b;
        std::vector<double> ramp;
        for (int i = 0; i < 200; ++i) {
            ramp.push_back(i * 0.5);
            a.addPoint(4, i * 0.5);
        }
        b.loadChannel(4, ramp);
        QCOMPARE(b.pointCount(), a.pointCount());
        a.setCursorPosition(17.25);
        b.setCursorPosition(17.25);
        QCOMPARE(b.valueAtCursor(4), a.valueAtCursor(4));
        QCOMPARE(b.logAvg(4), a.logAvg(4));
    }

    // The rows cover values that the setters must store unchanged: a cursor before the log, a
    // window that is partly outside the log, a zero-width window, and a window past the 200
    // samples.
    void cursorAndWindowReadBackAsWritten_data()
    {
        QTest::addColumn<double>("cursor");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::newRow("inside") << 123.4 << 100.0 << 150.0;
        QTest::newRow("fractional") << 0.01 << 12.75 << 37.125;
        QTest::newRow("partly outside the log") << -5.5 << -25.0 << 25.0;
        QTest::newRow("left past right for a moment") << 10.0 << 60.0 << 60.0;
        QTest::newRow("beyond the end") << 999.0 << 950.0 << 1000.0;
    }
    void cursorAndWindowReadBackAsWritten()
    {
        QFETCH(double, cursor);
        QFETCH(double, left);
        QFETCH(double, right);
        auto chart = shownChart(200);
        chart->setCursorPosition(cursor);
        chart->setViewLeft(left);
        chart->setViewRight(right);
        // The refresh runs between writing and reading back, so any redraw that clamped or moved
        // the window would show up here.
        chart->refresh();
        QCOMPARE(chart->cursorPosition(), cursor);
        QCOMPARE(chart->viewLeft(), left);
        QCOMPARE(chart->viewRight(), right);
        chart->setCursorY(-3);
        QCOMPARE(chart->cursorY(), -3.0);
    }

    // With the window -10..20.5 over the ramp, the visible samples are 0..20. That gives max 20,
    // min 0 and an average of (0+20)/2 = 10. The log figures cover all 100 samples, so the average
    // is 49.5.
    void figuresFollowTheWindow()
    {
        auto chart = shownChart(100); // channel 0 is the ramp 0..99
        chart->setViewLeft(-10);
        chart->setViewRight(20.5);
        QCOMPARE(chart->visibleMax(0), 20.0);
        QCOMPARE(chart->visibleMin(0), 0.0);
        QCOMPARE(chart->visibleAvg(0), 10.0);
        QCOMPARE(chart->logMax(0), 99.0);
        QCOMPARE(chart->logAvg(0), 49.5);
        // A cursor at 42.3 on the ramp reads 42.3, a straight line between samples 42 and 43.
        // Channel 5 is flat at 55.
        chart->setCursorPosition(42.3);
        QCOMPARE(chart->valueAtCursor(0), 42.3);
        QCOMPARE(chart->valueAtCursor(5), 55.0);
    }

    // Colour, width, visibility and fill are all set on whichever channel is selected. Channel 3
    // was never touched, so it still shows the default black and is visible.
    void channelPropertiesActOnTheSelectedChannel()
    {
        StripChart chart;
        chart.setSelectedChannel(26);
        chart.setChannelColour(Qt::white);
        chart.setLineWidth(2);
        chart.setChannelVisible(false);
        chart.setChannelFill(true);
        chart.setSelectedChannel(3);
        QCOMPARE(chart.channelColour(), QColor(Qt::black));
        QVERIFY(chart.channelVisible());
        chart.setSelectedChannel(26);
        QCOMPARE(chart.channelColour(), QColor(Qt::white));
        QCOMPARE(chart.lineWidth(), 2);
        QVERIFY(!chart.channelVisible());
        QVERIFY(chart.channelFill());
        // The width 7 is refused and the width stays at 2.
        chart.setLineWidth(7);
        QCOMPARE(chart.lineWidth(), 2);
        chart.setOrientation(1);
        QCOMPARE(chart.orientation(), 1);
        chart.setOrientation(0);
        QCOMPARE(chart.orientation(), 0);
    }

    // Every slot 1..CaptionSlots first gets "slot N". Slot 6 is then written again, so caption()
    // returns the newer text while the other slots keep theirs.
    void captionSlots()
    {
        auto chart = shownChart(10);
        for (int slot = 1; slot <= StripChart::CaptionSlots; ++slot) {
            chart->setCaptionSlot(slot);
            chart->setCaption(QStringLiteral("slot %1").arg(slot));
        }
        chart->setCaptionSlot(6);
        chart->setCaption(QStringLiteral("* LOADED O.K. *"));
        chart->refresh();
        QCOMPARE(chart->caption(), QStringLiteral("* LOADED O.K. *"));
        QCOMPARE(chart->captionText(1), QStringLiteral("slot 1"));
        QCOMPARE(chart->captionText(9), QStringLiteral("slot 9"));
        chart->setCaptionSlot(12); // kept to 1..9
        QCOMPARE(chart->captionSlot(), 9);
        QVERIFY(chart->captionText(10).isEmpty());
    }

    // A label at the chart's first or last sample ("Lap 0", "Start") moves inwards instead of
    // being cut at the edge.
    void edgeLabelsAreWhole()
    {
        // The first text is added right after sample 0 and the second after the last sample, 99.
        // Each one is anchored at a chart edge.
        StripChart chart;
        chart.resize(800, 500);
        chart.show();
        for (int i = 0; i < 100; ++i) {
            for (int ch = 0; ch < StripChart::Channels; ++ch)
                chart.addPoint(ch, 10);
            if (i == 0)
                chart.addText(-6, QStringLiteral("Start of the run"));
        }
        chart.addText(-6, QStringLiteral("Lap 1 finish"));
        chart.refresh();
        const QRect inside = chart.plot()->axisRect()->rect();
        const QFontMetrics metrics(chart.plot()->font());
        int checked = 0;
        // The check takes every visible text item, centres its font width on its anchor pixel and
        // requires it to fit inside the axis rectangle, with half a pixel of slack for rounding.
        // Exactly the two edge labels must be found.
        for (int i = 0; i < chart.plot()->itemCount(); ++i) {
            auto* text = qobject_cast<QCPItemText*>(chart.plot()->item(i));
            if (!text || !text->visible())
                continue;
            const double centre = text->position->pixelPosition().x();
            const double half = metrics.horizontalAdvance(text->text()) / 2.0;
            QVERIFY2(centre - half >= inside.left() - 0.5 && centre + half <= inside.right() + 0.5,
                     qPrintable(text->text()));
            ++checked;
        }
        QCOMPARE(checked, 2);
    }

    // Lap labels every 5 samples of a 600-sample window: none overprints another; those left
    // out keep their text in the tooltip of their mark.
    void markLabelsNeverOverprint()
    {
        // This makes 600 samples with a label every fifth one, 120 labels in all, far too many for
        // 800 pixels without dropping some.
        StripChart labels;
        labels.resize(800, 500);
        labels.show();
        for (int i = 0; i < 600; ++i) {
            for (int ch = 0; ch < StripChart::Channels; ++ch)
                labels.addPoint(ch, 10);
            if (i % 5 == 0)
                labels.addText(-6, QStringLiteral("Lap %1").arg(i / 5));
        }
        labels.refresh();
        QVector<QRect> shown;
        int left = 0;
        const QFontMetrics metrics(labels.plot()->font());
        for (const StripChart::Mark& mark : labels.marks()) {
            // Labels that were left out are only counted. The test needs at least one hidden and
            // more than 20 shown.
            if (!mark.shown) {
                ++left;
                continue;
            }
            // The box is the label's text width centred on its pixel x. A box counts as
            // overlapping only if it meets another box and lies within one font height of it,
            // because labels on different rows may share x.
            const QPoint at = pixelOf(labels, mark.x, mark.y);
            const QRect box(at.x() - metrics.horizontalAdvance(mark.text) / 2, 0, metrics.horizontalAdvance(mark.text),
                            1);
            // Labels on one row must not meet; another row is another height.
            for (const QRect& other : std::as_const(shown))
                QVERIFY(!(other.intersects(box) && qAbs(other.y() - at.y()) < metrics.height()));
            shown << QRect(box.x(), at.y(), box.width(), 1);
        }
        QVERIFY(left > 0);
        QVERIFY(shown.size() > 20);
        // The first hidden mark must still be found by labelsNear at its own x, which is how its
        // text reaches the tooltip.
        const StripChart::Mark& hidden = *std::find_if(labels.marks().begin(), labels.marks().end(),
                                                       [](const StripChart::Mark& m) { return !m.shown; });
        QCOMPARE(labels.labelsNear(QPointF(pixelOf(labels, hidden.x, 0))), hidden.text);

        // Zoomed in, every label finds room.
        labels.setViewLeft(100);
        labels.setViewRight(160);
        labels.refresh();
        for (const StripChart::Mark& mark : labels.marks())
            if (mark.x >= 100 && mark.x <= 160)
                QVERIFY(mark.shown);
    }

    // Long captions on a narrow chart wrap onto another line instead of being cut; the zero
    // marker is a line that goes with the chart's other marks.
    void captionsWrapAndZeroLine()
    {
        auto chart = shownChart(100);
        // The height of the top layout element with no captions counts as one line. Eight long
        // captions on an 800-pixel chart must push it to at least two lines.
        QCPLayoutElement* top = chart->plot()->plotLayout()->element(0, 0);
        const int oneLine = top->outerRect().height();
        for (int slot : {7, 8, 9, 4, 5, 1, 2, 3}) {
            chart->setCaptionSlot(slot);
            chart->setCaption(QStringLiteral("(Zero) + Secs 88888.888 slot %1").arg(slot));
        }
        chart->refresh();
        QVERIFY(top->outerRect().height() >= 2 * oneLine);

        // zeroLine is empty until it is set, and clear empties it again.
        QVERIFY(!chart->zeroLine());
        chart->setZeroLine(42);
        QCOMPARE(*chart->zeroLine(), 42.0);
        chart->refresh();
        chart->clear();
        QVERIFY(!chart->zeroLine());
    }

    void leftClickPlacesTheCursor()
    {
        auto chart = shownChart(100);
        QSignalSpy moved(chart.get(), &StripChart::cursorMoved);
        QSignalSpy mouse(chart.get(), &StripChart::chartMouse);
        // The tolerances of half a sample and one value unit allow for pixel rounding. The click
        // must give exactly one cursorMoved and one chartMouse.
        const QPoint at = pixelOf(*chart, 30, 40);
        QTest::mouseClick(chart->plot(), Qt::LeftButton, {}, at);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(mouse.count(), 1);
        QVERIFY(qAbs(chart->cursorPosition() - 30) < 0.5);
        QVERIFY(qAbs(chart->cursorY() - 40) < 1.0);
        QCOMPARE(moved.first().at(0).toDouble(), chart->cursorPosition());
        // The window does not move.
        QCOMPARE(chart->viewLeft(), 0.0);
        QCOMPARE(chart->viewRight(), 100.0);
    }

    void rightDragMovesTheGraph()
    {
        auto chart = shownChart(100);
        chart->setViewLeft(20);
        chart->setViewRight(60);
        chart->refresh();
        QSignalSpy moved(chart.get(), &StripChart::cursorMoved);
        const QPoint from = pixelOf(*chart, 40, 50);
        const QPoint to = pixelOf(*chart, 30, 50); // drag 10 samples to the left
        QTest::mousePress(chart->plot(), Qt::RightButton, {}, from);
        // QTest::mouseMove does not carry the held button, so a move event with RightButton in its
        // buttons is sent straight to the plot.
        QMouseEvent move(QEvent::MouseMove, to, chart->plot()->mapToGlobal(to), Qt::NoButton, Qt::RightButton,
                         Qt::NoModifier);
        QApplication::sendEvent(chart->plot(), &move);
        QTest::mouseRelease(chart->plot(), Qt::RightButton, {}, to);
        // Dragging from key 40 to key 30 moves the content left with the mouse, so the window
        // 20..60 becomes 30..70.
        QVERIFY2(qAbs(chart->viewLeft() - 30) < 0.5, qPrintable(QString::number(chart->viewLeft())));
        QVERIFY(qAbs(chart->viewRight() - 70) < 0.5);
        QCOMPARE(moved.count(), 0);
        QVERIFY(qAbs(chart->viewRight() - chart->viewLeft() - 40) < 1e-9); // same span
    }

    void gripChangesTheSpan()
    {
        auto chart = shownChart(100);
        chart->setViewLeft(0);
        chart->setViewRight(100);
        chart->refresh();
        ChartPlot* plot = chart->plot();
        // The KeyHigh grip sits at the high end of the key axis. Dragging it to key 50 moves only
        // that edge, so the left edge stays at 0.
        const QPoint grip = plot->gripRect(ChartPlot::Grip::KeyHigh).center().toPoint();
        QCOMPARE(plot->gripAt(grip), ChartPlot::Grip::KeyHigh);
        const QPoint to(int(plot->keyAxis()->coordToPixel(50)), grip.y());
        QTest::mousePress(plot, Qt::LeftButton, {}, grip);
        QMouseEvent move(QEvent::MouseMove, to, plot->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(plot, &move);
        QTest::mouseRelease(plot, Qt::LeftButton, {}, to);
        QCOMPARE(chart->viewLeft(), 0.0);
        QVERIFY2(qAbs(chart->viewRight() - 50) < 1, qPrintable(QString::number(chart->viewRight())));
    }

    // Fills reach down to the zero line and stay under the trace, whether the window holds more
    // samples than pixel columns (lines from the image) or fewer (lines from QCustomPlot).
    void fillLiesBetweenTheTraceAndZero_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("orientation");
        // In "dense", 5000 samples are more than the 600 pixel columns. In "sparse", 40 samples
        // are fewer. Each case runs in both orientations.
        QTest::newRow("dense") << 5000 << 0;
        QTest::newRow("sparse") << 40 << 0;
        QTest::newRow("dense, rotated") << 5000 << 1;
        QTest::newRow("sparse, rotated") << 40 << 1;
    }
    void fillLiesBetweenTheTraceAndZero()
    {
        QFETCH(int, points);
        QFETCH(int, orientation);
        StripChart chart;
        chart.resize(600, 400);
        chart.show();
        chart.setOrientation(orientation);
        // Only channel 1 stays visible, so no other trace can colour the pixels being read.
        for (int ch = 0; ch < StripChart::Channels; ++ch) {
            chart.setSelectedChannel(ch);
            chart.setChannelVisible(ch == 1);
        }
        chart.setSelectedChannel(1);
        chart.setChannelColour(QColor(0, 0, 255));
        chart.setChannelFill(true);
        chart.loadChannel(1, std::vector<double>(size_t(points), 100.0));
        chart.refresh();
        const QImage image = chart.plot()->toPixmap().toImage();
        auto at = [&](double value) {
            return image.pixelColor(pixelOf(chart, points * 0.37, value)); // clear of the grid lines
        };
        const QColor back(0xC0, 0xC0, 0xC0);
        // The samples are taken at key points × 0.37. At value 63, between 0 and the flat 100, the
        // fill must show, and blue must exceed red by more than 40.
        QVERIFY2(at(63).blue() > at(63).red() + 40, qPrintable(at(63).name())); // filled: bluish
        QCOMPARE(at(117.3), back); // above: background
        QCOMPARE(at(-11.7), back); // below zero: background
        QCOMPARE(at(100), QColor(0, 0, 255)); // the line itself
    }

    // Own scales: a fill stays in its channel's band instead of reaching down through the bands
    // under it to the shared axis's zero.
    void ownScalesFillStaysInItsBand()
    {
        // Channel 1 is a filled ramp from 50 up towards 100, and channel 2 is flat at 10. Own
        // scales must split them into two bands.
        StripChart chart;
        chart.resize(600, 400);
        chart.show();
        for (int ch = 0; ch < StripChart::Channels; ++ch) {
            chart.setSelectedChannel(ch);
            chart.setChannelVisible(ch == 1 || ch == 2);
        }
        chart.setSelectedChannel(1);
        chart.setChannelColour(QColor(0, 0, 255));
        chart.setChannelFill(true);
        std::vector<double> ramp(5000);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = 50 + 50.0 * double(i) / double(ramp.size());
        chart.loadChannel(1, ramp);
        chart.loadChannel(2, std::vector<double>(ramp.size(), 10.0));
        chart.setOwnScales(true);
        chart.refresh();
        const auto& bands = chart.bands();
        QCOMPARE(bands.size(), size_t(2));
        const QImage image = chart.plot()->toPixmap().toImage();
        auto at = [&](const OwnScales::Band& band, double share) {
            // The pixel is taken at 80% of the keys and at a share of the band's height, where 0
            // is its bottom and 1 its top.
            return image.pixelColor(pixelOf(chart, 5000 * 0.8, band.bottom + share * (band.top - band.bottom)));
        };
        const QColor back(0xC0, 0xC0, 0xC0);
        // The first band is expected to hold the filled ramp, so it must be bluish at 30% of its
        // height.
        QVERIFY2(at(bands[0], 0.3).blue() > at(bands[0], 0.3).red() + 40, qPrintable(at(bands[0], 0.3).name()));
        QCOMPARE(at(bands[1], 0.8), back); // the band under it, away from its flat line
        QCOMPARE(at(bands[1], 0.2), back);
    }

    void printsOnAnImage()
    {
        auto chart = shownChart(300);
        QImage page(QSize(850, 1100), QImage::Format_RGB32);
        page.fill(Qt::white);
        page.setDotsPerMeterX(3937); // 100 dpi
        page.setDotsPerMeterY(3937);
        // At 100 dpi, the rectangle 1.5, 1.5, 5 × 3 covers pixels 150..650 across and 150..450
        // down. That puts 100,100 before it, 160,160 inside it and 660,460 past its far corner.
        QVERIFY(chart->printTo(page, QRectF(1.5, 1.5, 5.0, 3.0)));
        QCOMPARE(page.pixelColor(100, 100), QColor(Qt::white)); // outside the chart
        QCOMPARE(page.pixelColor(160, 160), QColor(0xC0, 0xC0, 0xC0)); // chart background
        QCOMPARE(page.pixelColor(660, 460), QColor(Qt::white)); // past its far corner
        // A rectangle of zero width must be refused and return false.
        QVERIFY(!chart->printTo(page, QRectF(0, 0, 0, 3)));
    }
};

QTEST_MAIN(TestStripChart)
#include "TestStripChart.moc"
