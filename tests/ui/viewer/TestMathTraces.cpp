// The library's math channels on the viewer's strip chart, offscreen by object name: their traces
// after the 33 logged ones (own colour, no fill, a scale of their own), their show boxes, the
// reference's math traces, and the analysis windows reading the viewer's math columns.
#include "core/chart/ChannelTable.h"
#include "core/chart/MathColumns.h"
#include "core/logs/LogFile.h"
#include "core/logs/math/MathLibrary.h"
#include "support/LogText.h"
#include "support/ViewerRig.h"
#include "ui/viewer/BandsWindow.h"
#include "ui/viewer/ChartPlot.h"
#include "ui/viewer/ScatterView.h"
#include "ui/viewer/ScatterWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// Lap mode, every channel type 0 (reading = logged value): N1 counts 0..19 over and over, N31
// the laps 1, 2, 3, ... every 20 samples.
ByteText countingLog(int samples, int offset = 0)
{
    using namespace logtext;
    ByteText log = identification("QL1Cb2") + types(same("0")) + names(numbered("N"));
    for (int n = 0; n < samples; ++n) {
        QList<ByteText> values = same("0");
        values[1] = ByteText::number(n % 20 + offset);
        values[31] = ByteText::number(n / 20 + 1);
        log += record(n, values);
    }
    return log;
}

const QList<MathChannel> library{{"Twice N1", "[N1] * 2", "", 0}, {"Step", "[N1] - [N1-1]", "", 1}};

// Pixels of exactly this colour on the chart as drawn.
int pixelsOf(StripChart* chart, QRgb colour)
{
    chart->refresh();
    const QImage image = chart->plot()->toPixmap().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += (row[x] & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return n;
}

} // namespace

class TestMathTraces : public QObject, public ViewerRig {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit()); }

    void init()
    {
        app = AppState();
        viewerState = ViewerState();
        QVERIFY(MathLibrary::save(MathLibrary::defaultPath(), library).isEmpty());
    }

    void cleanup()
    {
        if (viewer)
            delete viewer.data();
        QFile::remove(MathLibrary::defaultPath());
    }

    // Drawn by the plot's own lines (fewer samples than pixel columns) and from the trace image
    // (more): the values, colour and show box are the same either way.
    void mathTracesOnTheChart_data()
    {
        QTest::addColumn<int>("samples");
        QTest::newRow("lines") << 60;
        QTest::newRow("trace image") << 4000;
    }
    void mathTracesOnTheChart()
    {
        QFETCH(int, samples);
        openGraph(countingLog(samples));
        StripChart* strip = chart();
        QCOMPARE(strip->channelCount(), StripChart::Channels + 2);
        for (int m : {0, 1}) {
            const TraceStyle& style = strip->trace(StripChart::Channels + m);
            QCOMPARE(style.colour, QColor(QRgb(ChannelTable::mathColour(m))));
            QVERIFY(!style.fill);
            QVERIFY(style.visible);
        }
        // Each on its own scale: its lowest..highest reading across 0..100 of the chart.
        // Twice N1 reads 0..38; Step reads 1, or -19 where N1 starts again, and nothing at sample 0.
        const std::vector<double>& twice = strip->data().channel(StripChart::Channels);
        const std::vector<double>& step = strip->data().channel(StripChart::Channels + 1);
        QCOMPARE(twice.size(), size_t(samples));
        QCOMPARE(step.size(), size_t(samples));
        for (int i = 0; i < samples; ++i) {
            const double reading = 2.0 * (i % 20);
            QCOMPARE(twice[size_t(i)], reading / 38 * 100);
            if (i == 0)
                QVERIFY(std::isnan(step[0]));
            else
                QCOMPARE(step[size_t(i)], (i % 20 == 0 ? -19.0 + 19 : 1.0 + 19) / 20 * 100);
        }

        // Drawn in its colour; its box hides it (and keeps it hidden the next time).
        const QRgb colour = ChannelTable::mathColour(0);
        QVERIFY(pixelsOf(strip, colour) > 0);
        auto* box = find<QCheckBox>(QStringLiteral("Math_1"));
        QVERIFY(box->isChecked());
        box->click();
        QVERIFY(!strip->trace(StripChart::Channels).visible);
        QCOMPARE(pixelsOf(strip, colour), 0);
        QVERIFY(pixelsOf(strip, ChannelTable::mathColour(1)) > 0);
        QCOMPARE(viewerState.HiddenMath, QStringList{"Twice N1"});

        delete viewer.data();
        openGraph(countingLog(samples));
        QVERIFY(!find<QCheckBox>(QStringLiteral("Math_1"))->isChecked());
        QVERIFY(find<QCheckBox>(QStringLiteral("Math_2"))->isChecked());
        QVERIFY(!chart()->trace(StripChart::Channels).visible);
        QCOMPARE(pixelsOf(chart(), colour), 0);
        find<QCheckBox>(QStringLiteral("Math_1"))->click();
        QVERIFY(chart()->trace(StripChart::Channels).visible);
        QVERIFY(viewerState.HiddenMath.isEmpty());
        QVERIFY(pixelsOf(chart(), colour) > 0);
    }

    // The reference's math trace lies on this log's scale, so that like meets like; clearing the
    // reference removes it with the rest.
    void referenceMathTrace()
    {
        openGraph(countingLog(60));
        const QString path = m_dir.filePath(QStringLiteral("ref.KXL"));
        QVERIFY(writeLogFile(path, countingLog(60, 5)));
        viewer->setLapChooser([](const auto&, const auto&) { return std::optional<std::pair<int, int>>(); });
        viewer->compareWithFile(path);
        QVERIFY(chart()->hasReference());
        const std::vector<double>& theirs = chart()->reference().channel(StripChart::Channels);
        QCOMPARE(theirs.size(), size_t(60));
        for (int i = 0; i < 60; ++i)
            QCOMPARE(theirs[size_t(i)], 2.0 * (i % 20 + 5) / 38 * 100);
        find<QAction>(QStringLiteral("ClearReference"))->trigger();
        QVERIFY(chart()->reference().channel(StripChart::Channels).empty());
    }

    // Own scales: a math channel has a band like a logged one, and the axis reads in its readings.
    void ownScalesReadMathReadings()
    {
        openGraph(countingLog(60));
        find<QAction>(QStringLiteral("OwnScales"))->trigger();
        chart()->setScaleChannel(StripChart::Channels);
        chart()->refresh();
        const OwnScales::Band* band = OwnScales::bandOf(chart()->bands(), StripChart::Channels);
        QVERIFY(band);
        QCOMPARE(chart()->scaleLabel(band->toAxis(50)), QStringLiteral("19"));
        QCOMPARE(chart()->scaleLabel(band->toAxis(100)), QStringLiteral("38"));
    }

    // The scatter and band windows read the viewer's math columns: a library changed on disk
    // behind the viewer's back does not change what they show until it is read again.
    void analysisWindowsReadTheViewersColumns()
    {
        const ByteText log = countingLog(60);
        openGraph(log);
        QVERIFY(MathLibrary::save(MathLibrary::defaultPath(), {{"Twice N1", "[N1] * 3", "", 0}}).isEmpty());
        const MathColumns expected = mathColumns(DecodedLog::decode(log), library);

        find<QAction>(QStringLiteral("ScatterPlot"))->trigger();
        auto* scatter = viewer->findChild<ScatterWindow*>(QStringLiteral("ScatterWindow"));
        QVERIFY(scatter);
        scatter->choose(QStringLiteral("N1"), QStringLiteral("Twice N1"));
        const ScatterView::Points& points = scatter->view()->points();
        QCOMPARE(points.y.size(), size_t(60));
        for (size_t i = 0; i < points.y.size(); ++i)
            QCOMPARE(points.y[i], expected.values(0)[size_t(points.sample[i])]);
        scatter->choose(QStringLiteral("N1"), QStringLiteral("Step"));
        QCOMPARE(points.y.size(), size_t(59)); // the empty first sample is no point
        QCOMPARE(points.sample.front(), qsizetype(1));

        find<QAction>(QStringLiteral("TimeInBands"))->trigger();
        auto* bands = viewer->findChild<BandsWindow*>(QStringLiteral("BandsWindow"));
        QVERIFY(bands);
        bands->choose(QStringLiteral("Twice N1"), QStringLiteral("0,20,40"));
        QCOMPARE(bands->result().bands.size(), size_t(2));
        QCOMPARE(bands->result().bands[0].seconds, 3.0); // readings 0..18: 10 of each 20
        QCOMPARE(bands->result().bands[1].seconds, 3.0);
    }
};

QTEST_MAIN(TestMathTraces)
#include "TestMathTraces.moc"
