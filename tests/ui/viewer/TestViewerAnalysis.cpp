#include "core/base/AppSettings.h"
#include "core/base/AppState.h"
#include "core/logs/LogFile.h"
#include "support/LogText.h"
#include "support/RecordingPrompts.h"
#include "support/ViewerRig.h"
#include "ui/viewer/BetweenPointsDock.h"
#include "ui/viewer/ChartPlot.h"
#include "ui/viewer/LapChoiceDialog.h"
#include "ui/viewer/LogViewer.h"
#include "ui/viewer/StripChart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <qcustomplot.h>

namespace {

// A log of `records` samples, every channel of type 0 (chart value = logged value): channel 0
// counts the samples, channel 1 is 10 x the sample, channel 31 carries the markers given (the
// last one repeated).
ByteText makeLog(int records, const QList<double>& markers = {0}, bool lapMode = false)
{
    using namespace logtext;
    ByteText log = identification(lapMode ? "QL1Cb2" : "QL1Cb1");
    log += types(same("0"));
    log += names(numbered("N"));
    for (int n = 0; n < records; ++n) {
        QList<ByteText> values = same("0");
        values[0] = ByteText::number(n);
        values[1] = ByteText::number(n * 10);
        values[31] = ByteText::number(markers.value(n, markers.last()));
        log += record(n, values);
    }
    return log;
}

// A drag-strip log whose channel 4 is an oil pressure (type 12) logged in the unit given ("b"
// bar, "p" not), channel 2 a type-65 channel; channel 0 counts the samples; channel 31 carries the
// markers given (the last one repeated).
ByteText unitLog(const char* pressUnit, const ByteText& oil, int records, const QList<double>& markers,
                 const ByteText& type65 = "0")
{
    using namespace logtext;
    QList<ByteText> types = same("0");
    types[2] = "65";
    types[4] = "12";
    ByteText log = identification(ByteText("QL1C") + pressUnit + "1") + logtext::types(types) + names(numbered("N"));
    for (int n = 0; n < records; ++n) {
        QList<ByteText> values = same("0");
        values[0] = ByteText::number(n);
        values[2] = type65;
        values[4] = oil;
        values[31] = ByteText::number(markers.value(n, markers.last()));
        log += record(n, values);
    }
    return log;
}

// Whether a label shows its text whole: no sign or digit cut off.
bool showsWhole(const QLabel* label)
{
    const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
    return needed <= label->contentsRect().width() - 2 * label->margin();
}

} // namespace

// The viewer's analysis: the table between the time points, the reference run and the gap, the
// run report.
class TestViewerAnalysis : public QObject, public ViewerRig {
    Q_OBJECT

    QTableWidget* table() const { return find<QTableWidget>(QStringLiteral("BetweenTable")); }
    QString cell(int row, int column) const { return table()->item(row, column)->text(); }
    void pointAt(double cursor, int k)
    {
        chart()->setCursorPosition(cursor);
        key(k);
    }

private slots:
    void init()
    {
        app = AppState();
        viewerState = ViewerState();
        prompts = RecordingPrompts();
    }
    void cleanup()
    {
        if (viewer)
            delete viewer.data();
    }

    void betweenPointsTable()
    {
        openGraph(makeLog(100));
        auto* dock = find<BetweenPointsDock>(QStringLiteral("BetweenDock"));
        QVERIFY(dock->isHidden());
        key(Qt::Key_T);
        QVERIFY(dock->isVisible());
        QVERIFY(find<QAction>(QStringLiteral("BetweenPointsTable"))->isChecked());

        pointAt(20, Qt::Key_1);
        pointAt(50, Qt::Key_2);
        QCOMPARE(table()->rowCount(), 7); // the channels shown: 0..6
        QCOMPARE(cell(0, BetweenPointsDock::Channel), QStringLiteral("0. N0"));
        const QStringList row0{"20.0", "50.0", "30.0", "20.0", "50.0", "35.0"};
        for (int c = 0; c < row0.size(); ++c)
            QCOMPARE(cell(0, BetweenPointsDock::Point1 + c), row0[c]);
        QCOMPARE(cell(1, BetweenPointsDock::Difference), QStringLiteral("300.0"));
        QCOMPARE(dock->heading(), QStringLiteral("Point 1 at 2.000 s, point 2 at 5.000 s: 3.000 s apart"));

        // Point 1 moved past point 2: the table follows, the difference turns negative.
        pointAt(80, Qt::Key_1);
        QCOMPARE(cell(0, BetweenPointsDock::Difference), QStringLiteral("-30.0"));
        QCOMPARE(cell(0, BetweenPointsDock::Min), QStringLiteral("50.0"));
        QCOMPARE(cell(0, BetweenPointsDock::Max), QStringLiteral("80.0"));

        // A threshold typed into the row: the digits go to the field, not to the time points.
        QTableWidgetItem* above = table()->item(0, BetweenPointsDock::Threshold);
        table()->editItem(above);
        auto* editor = table()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("60"));
        QCOMPARE(editor->text(), QStringLiteral("60"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(viewerState.TimePoint1, 80.0);
        QTRY_COMPARE(dock->threshold(0), QStringLiteral("60")); // the table commits on the next turn
        QCOMPARE(cell(0, BetweenPointsDock::SecondsAbove), QStringLiteral("2.00")); // 60..80
        QVERIFY(cell(1, BetweenPointsDock::SecondsAbove).isEmpty());

        // Channels hidden leave the table; T hides it again.
        find<QCheckBox>(QStringLiteral("Func_2"))->click();
        QCOMPARE(table()->rowCount(), 6);
        QCOMPARE(cell(1, BetweenPointsDock::Channel), QStringLiteral("2.N2"));
        key(Qt::Key_T);
        QVERIFY(dock->isHidden());
    }

    // Own scales: every channel shown in its own band, from its own minimum to its maximum; the
    // axis reads in the readings of the channel named.
    void ownScales()
    {
        openGraph(makeLog(100));
        QVERIFY(!chart()->ownScales());
        find<QAction>(QStringLiteral("OwnScales"))->trigger();
        QVERIFY(chart()->ownScales());
        chart()->refresh();
        QCOMPARE(chart()->bands().size(), size_t(7)); // channels 0..6
        const OwnScales::Band& band1 = chart()->bands()[1];
        QCOMPARE(band1.channel, 1);
        QCOMPARE(band1.max, 990.0);
        QCOMPARE(chart()->drawnData().channel(1).back(), band1.top);
        QCOMPARE(chart()->drawnData().channel(1).front(), band1.bottom);
        QCOMPARE(chart()->valueAtCursor(1), chart()->data().valueAt(1, chart()->cursorPosition())); // figures unchanged
        find<QCheckBox>(QStringLiteral("Func_2"))->click(); // names channel 1 and hides it
        find<QCheckBox>(QStringLiteral("Func_2"))->click();
        chart()->refresh();
        QCOMPARE(chart()->scaleChannel(), 1);
        QCOMPARE(chart()->scaleLabel(chart()->bands()[1].top), QStringLiteral("990.0"));
        QCOMPARE(chart()->plot()->valueAxis()->label(), QStringLiteral("1.N1"));
        QVERIFY(chart()->plot()->valueAxis()->tickVectorLabels().contains(QStringLiteral("500.0")));

        find<QAction>(QStringLiteral("OwnScales"))->trigger();
        chart()->refresh();
        QCOMPARE(chart()->drawnData().channel(1).back(), 990.0);
        QVERIFY(chart()->plot()->valueAxis()->label().isEmpty());
    }

    // Lap mode: lap 2 of this log laid over lap 1 of a reference opened from a file; the cursor
    // read-out shows the reference and the difference; the time difference can be drawn.
    void referenceLapOverLap()
    {
        // This log: lap 1 from sample 10, lap 2 from 40 (30 samples), lap 3 from 80.
        QList<double> laps = QList<double>(10, 0) + QList<double>(30, 1) + QList<double>(40, 2) + QList<double>{3};
        openGraph(makeLog(100, laps, true));
        QTemporaryDir dir;
        // The reference: lap 1 from sample 5 (35 samples), lap 2 from 40.
        const QString path = dir.filePath(QStringLiteral("best.KXL"));
        QVERIFY(writeLogFile(path, makeLog(60, QList<double>(5, 0) + QList<double>(35, 1) + QList<double>{2}, true)));
        QList<QPair<int, int>> asked;
        viewer->setLapChooser([&asked](const std::vector<LogLaps::Lap>& run, const std::vector<LogLaps::Lap>& ref) {
            asked << qMakePair(int(run.size()), int(ref.size()));
            return std::make_optional(std::make_pair(1, 0));
        });
        prompts.openNames = {path};
        find<QAction>(QStringLiteral("CompareWith"))->trigger();
        QCOMPARE(asked, (QList<QPair<int, int>>{{3, 2}}));
        QVERIFY(chart()->hasReference());
        QCOMPARE(chart()->referenceShift(), 35.0); // reference sample 5 meets sample 40
        QVERIFY(chart()->captionText(6).contains(QStringLiteral("lap 1 (3.5 s) over lap 2 (4.0 s)")));

        chart()->setCursorPosition(50);
        key(Qt::Key_Right); // the read-out: sample 51 against the reference's sample 16
        QCOMPARE(find<QLabel>(QStringLiteral("RefData_1"))->text(), QStringLiteral("16.0 (35.0)"));
        QVERIFY(find<QLabel>(QStringLiteral("RefData_1"))->isVisible());
        // With the read-out column the window still fits a screen 1280 pixels wide.
        const int least = viewer->minimumSizeHint().width();
        QVERIFY2(least <= 1280, qPrintable(QString::number(least)));

        QVERIFY(!chart()->hasDifferenceTrace());
        find<QAction>(QStringLiteral("TimeDifference"))->trigger();
        QVERIFY(chart()->hasDifferenceTrace());
        chart()->refresh();

        find<QAction>(QStringLiteral("ClearReference"))->trigger();
        QVERIFY(!chart()->hasReference());
        QVERIFY(!chart()->hasDifferenceTrace());
        QVERIFY(!find<QLabel>(QStringLiteral("RefData_1"))->isVisible());
    }

    // Drag strip: the Start marks meet, with no question asked.
    void referenceStartOnStart()
    {
        openGraph(makeLog(100, QList<double>(20, 0) + QList<double>(30, 1) + QList<double>{2}));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.KXL"));
        QVERIFY(writeLogFile(path, makeLog(80, QList<double>(12, 0) + QList<double>(30, 1) + QList<double>{2})));
        viewer->setLapChooser([](const auto&, const auto&) {
            qFatal("no lap list in drag-strip mode");
            return std::optional<std::pair<int, int>>();
        });
        prompts.openNames = {path, dir.filePath(QStringLiteral("missing.KXL"))};
        find<QAction>(QStringLiteral("CompareWith"))->trigger();
        QCOMPARE(chart()->referenceShift(), 8.0);
        QCOMPARE(*chart()->referenceValueAt(0, 20), 12.0);
        QVERIFY(!chart()->referenceValueAt(0, 7.5)); // before the reference's first sample

        // With own scales the reference is drawn in this log's bands; its readings stay its own.
        find<QAction>(QStringLiteral("OwnScales"))->trigger();
        chart()->refresh();
        const OwnScales::Band& band0 = chart()->bands()[0];
        QCOMPARE(chart()->referenceDrawn().channel(0)[12], band0.toAxis(12));
        QCOMPARE(*chart()->referenceValueAt(0, 20), 12.0);
        find<QAction>(QStringLiteral("OwnScales"))->trigger();
        chart()->refresh();
        QCOMPARE(chart()->referenceDrawn().channel(0)[12], 12.0);

        // A reference that cannot be read says so and leaves the one laid before.
        find<QAction>(QStringLiteral("CompareWith"))->trigger();
        QCOMPARE(prompts.boxes.size(), 1);
        QVERIFY(chart()->hasReference());
    }

    // Each log's readings in its own units: a psi log over a bar log and the other way round.
    void referenceInItsOwnUnits_data()
    {
        QTest::addColumn<QByteArray>("runUnit");
        QTest::addColumn<QByteArray>("runOil");
        QTest::addColumn<QByteArray>("referenceUnit");
        QTest::addColumn<QByteArray>("referenceOil");
        QTest::addColumn<QString>("column");
        QTest::newRow("psi over bar") << QByteArray("p") << QByteArray("100.3") << QByteArray("b") << QByteArray("8.2")
                                      << QStringLiteral("8.2 (92.1)");
        QTest::newRow("bar over psi") << QByteArray("b") << QByteArray("8.2") << QByteArray("p") << QByteArray("100.3")
                                      << QStringLiteral("100.3 (-92.1)");
    }
    void referenceInItsOwnUnits()
    {
        QFETCH(QByteArray, runUnit);
        QFETCH(QByteArray, runOil);
        QFETCH(QByteArray, referenceUnit);
        QFETCH(QByteArray, referenceOil);
        QFETCH(QString, column);
        openGraph(unitLog(runUnit.constData(), runOil, 50, {1}));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.KXL"));
        QVERIFY(writeLogFile(path, unitLog(referenceUnit.constData(), referenceOil, 50, {1})));
        prompts.openNames = {path};
        find<QAction>(QStringLiteral("CompareWith"))->trigger();
        chart()->setCursorPosition(20);
        key(Qt::Key_Right);
        QCOMPARE(find<QLabel>(QStringLiteral("DaTa_5"))->text(), QString::fromLatin1(runOil));
        QCOMPARE(find<QLabel>(QStringLiteral("RefData_5"))->text(), column);
    }

    // The gap: seconds this run is ahead of the reference (negative: behind), on an axis of its
    // own in a band of its own, in either scale, with its value at the cursor.
    void gapOnItsOwnAxis()
    {
        // This run: Start at sample 20, 60 ft at 50 (3.0 s); the reference: 2.5 s to 60 ft.
        openGraph(makeLog(100, QList<double>(20, 0) + QList<double>(30, 1) + QList<double>{2}));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.KXL"));
        QVERIFY(writeLogFile(path, makeLog(80, QList<double>(12, 0) + QList<double>(25, 1) + QList<double>{2})));
        prompts.openNames = {path};
        find<QAction>(QStringLiteral("CompareWith"))->trigger();
        find<QAction>(QStringLiteral("TimeDifference"))->trigger();
        QVERIFY(chart()->hasDifferenceTrace());
        for (bool own : {false, true}) {
            if (own)
                find<QAction>(QStringLiteral("OwnScales"))->trigger();
            chart()->refresh();
            QCPAxis* axis = chart()->gapAxis();
            QVERIFY(axis->visible());
            QCOMPARE(chart()->gapAxisName(), QStringLiteral("Gap (s), + ahead"));
            QCOMPARE(chart()->gapReach(), 0.5);
            QVERIFY(axis->tickVectorLabels().contains(QStringLiteral("-0.5")));
            // The band below the channels' -25..150.
            QCOMPARE(chart()->plot()->valueAxis()->range().lower, -25 - 175 * 0.25);
            QCOMPARE(axis->range().lower, -0.5);
        }
        chart()->setCursorPosition(49);
        key(Qt::Key_Right);
        QCOMPARE(find<QLabel>(QStringLiteral("GapData"))->text(), QStringLiteral("Gap at the cursor: -0.50 s behind"));
        chart()->setCursorPosition(5);
        key(Qt::Key_Right);
        QVERIFY(find<QLabel>(QStringLiteral("GapData"))->text().contains(QStringLiteral("outside")));
        find<QAction>(QStringLiteral("TimeDifference"))->trigger();
        QVERIFY(!chart()->gapAxis()->visible());
        QVERIFY(chart()->gapAxisName().isEmpty());
        QCOMPARE(chart()->plot()->valueAxis()->range().lower, -25.0);
    }

    // The reference column follows the read-out: on AVG it shows the reference's average over the
    // same stretch of the chart, and the difference of the two averages.
    void referenceColumnFollowsTheReadout()
    {
        openGraph(makeLog(100, QList<double>(20, 0) + QList<double>{1}));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.KXL"));
        QVERIFY(writeLogFile(path, makeLog(80, QList<double>(12, 0) + QList<double>{1})));
        prompts.openNames = {path};
        find<QAction>(QStringLiteral("CompareWith"))->trigger(); // shift 8
        chart()->setViewLeft(0);
        chart()->setViewRight(99);
        find<QAction>(QStringLiteral("LogVisibleAvg"))->trigger();
        QCOMPARE(find<QLabel>(QStringLiteral("DaTa_1"))->text(), QStringLiteral("49.5"));
        QCOMPARE(find<QLabel>(QStringLiteral("RefData_1"))->text(), QStringLiteral("39.5 (10.0)")); // its 0..79
        find<QAction>(QStringLiteral("LogVisibleMax"))->trigger();
        QCOMPARE(find<QLabel>(QStringLiteral("RefData_1"))->text(), QStringLiteral("79.0 (20.0)"));
        chart()->setCursorPosition(30);
        key(Qt::Key_Right);
        QCOMPARE(find<QLabel>(QStringLiteral("RefData_1"))->text(), QStringLiteral("23.0 (8.0)"));
        QCOMPARE(find<QLabel>(QStringLiteral("RefHeading"))->text(), QStringLiteral("Reference: other.KXL"));
    }

    // Every value label shows its longest readings whole, sign and first digits included.
    void numbersFit_data()
    {
        QTest::addColumn<QByteArray>("value"); // of the type-65 channel, in both logs
        QTest::addColumn<QString>("reading");
        QTest::newRow("8410") << QByteArray("8410") << QStringLiteral("8410.000000");
        QTest::newRow("-318.7") << QByteArray("-318.7") << QStringLiteral("-318.700000");
        QTest::newRow("-32768") << QByteArray("-32768") << QStringLiteral("-32768.000000");
    }
    void numbersFit()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, reading);
        openGraph(unitLog("b", "1", 50, {1}, value));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.KXL"));
        QVERIFY(writeLogFile(path, unitLog("b", "1", 50, {1}, value)));
        prompts.openNames = {path};
        find<QAction>(QStringLiteral("CompareWith"))->trigger();
        key(Qt::Key_Right);
        QCoreApplication::sendPostedEvents();
        viewer->QWidget::layout()->activate();
        auto* label = find<QLabel>(QStringLiteral("DaTa_3"));
        QCOMPARE(label->text(), reading);
        QVERIFY2(showsWhole(label), qPrintable(label->text()));
        auto* reference = find<QLabel>(QStringLiteral("RefData_3"));
        QCOMPARE(reference->text(), reading + QStringLiteral(" (0.000000)"));
        QVERIFY2(showsWhole(reference), qPrintable(reference->text()));
        QVERIFY(find<QLabel>(QStringLiteral("RefHeading"))->isVisible());
    }

    // Another log loaded keeps the reference laid over, aligned again on it, and its name above
    // its column.
    void referenceStaysWithItsName()
    {
        openGraph(makeLog(100, QList<double>(20, 0) + QList<double>{1}));
        QTemporaryDir dir;
        const QString reference = dir.filePath(QStringLiteral("other.KXL"));
        const QString next = dir.filePath(QStringLiteral("next.KXL"));
        QVERIFY(writeLogFile(reference, makeLog(80, QList<double>(12, 0) + QList<double>{1})));
        QVERIFY(writeLogFile(next, makeLog(60, QList<double>(30, 0) + QList<double>{1})));
        prompts.openNames = {reference, next};
        find<QAction>(QStringLiteral("CompareWith"))->trigger();
        QCOMPARE(chart()->referenceShift(), 8.0);
        find<QAction>(QStringLiteral("OPenLOG"))->trigger();
        QCOMPARE(chart()->pointCount(), 60);
        QVERIFY(chart()->hasReference());
        QCOMPARE(chart()->referenceShift(), 18.0); // Start on Start again
        QVERIFY(find<QLabel>(QStringLiteral("RefHeading"))->isVisible());
        QCOMPARE(find<QLabel>(QStringLiteral("RefHeading"))->text(), QStringLiteral("Reference: other.KXL"));
        QVERIFY(find<QLabel>(QStringLiteral("RefData_1"))->isVisible());
    }

    // The lap lists: complete laps first with the best chosen; unfinished laps apart, never chosen.
    void lapListsKeepUnfinishedLapsApart()
    {
        // Lap 1 2.0 s, lap 2 1.5 s, lap 3 back into the pits, lap 4 cut by the log's end after 0.3 s.
        const std::vector<LogLaps::Lap> laps =
            LogLaps::laps(std::vector<double>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2,
                                              2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 0, 4, 4, 4});
        LapChoiceDialog dialog(laps, {laps[3]});
        QListWidget* run = dialog.runList();
        QCOMPARE(run->count(), 2 + 1 + 2);
        QCOMPARE(run->item(0)->text(), QStringLiteral("Lap 1   2.0 s"));
        QCOMPARE(run->item(1)->text(), QStringLiteral("Lap 2   1.5 s  (best)"));
        QCOMPARE(run->item(3)->text(), QStringLiteral("Lap 3   unfinished"));
        QCOMPARE(run->item(4)->text(), QStringLiteral("Lap 4   unfinished"));
        QVERIFY(!(run->item(4)->flags() & Qt::ItemIsSelectable));
        QCOMPARE(dialog.runLap(), 1);
        QCOMPARE(dialog.referenceLap(), -1); // a reference with no complete lap: nothing chosen
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QVERIFY(!ok->isEnabled());
    }

    // The report of the window: the chart without the window's status texts, a legend, the
    // reference named with its laps, the between columns.
    void runReportWithReference()
    {
        QList<double> laps = QList<double>(10, 0) + QList<double>(30, 1) + QList<double>(40, 2) + QList<double>{3};
        openGraph(makeLog(100, laps, true));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("best.KXL"));
        QVERIFY(writeLogFile(path, makeLog(60, QList<double>(5, 0) + QList<double>(35, 1) + QList<double>{2}, true)));
        viewer->setLapChooser([](const auto&, const auto&) { return std::make_optional(std::make_pair(1, 0)); });
        prompts.openNames = {path};
        find<QAction>(QStringLiteral("CompareWith"))->trigger();
        find<QAction>(QStringLiteral("TimeDifference"))->trigger();
        prompts.saveNames = {dir.filePath(QStringLiteral("range.csv")), dir.filePath(QStringLiteral("report.pdf"))};
        find<QAction>(QStringLiteral("ExportRange"))->trigger();
        QVERIFY(chart()->captionText(6).contains(QStringLiteral("Exported")));
        pointAt(20, Qt::Key_1);
        pointAt(50, Qt::Key_2);
        find<QAction>(QStringLiteral("RunReport"))->trigger();
        QVERIFY(prompts.boxes.isEmpty());
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), dir.filePath(QStringLiteral("report.pdf")), QStringLiteral("-")});
        QVERIFY2(text.waitForFinished(20000), "pdftotext (poppler-utils) is needed");
        const QByteArray page = text.readAllStandardOutput();
        QVERIFY2(!page.contains("Exported"), page.constData());
        for (const char* expected : {"Reference: best.KXL, lap 1 (3.5 s) over lap 2 (4.0 s)", "Above", "Secs above",
                                     "nished"}) // "fi" may come out as one ligature
            QVERIFY2(page.contains(expected), expected);
        QVERIFY2(page.count("6.N6") >= 3, page.constData()); // the legend, the between table, the statistics
    }

    // Run Report from the window: one page that holds the figures between the time points too.
    void runReport()
    {
        openGraph("NOTES: wet track" + ByteText(CRLF) + CRLF + makeLog(100, QList<double>(10, 0) + QList<double>{1}));
        pointAt(20, Qt::Key_1);
        pointAt(50, Qt::Key_2);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        prompts.saveNames = {path};
        find<QAction>(QStringLiteral("RunReport"))->trigger();
        QVERIFY(prompts.boxes.isEmpty());
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY2(text.waitForFinished(20000), "pdftotext (poppler-utils) is needed");
        const QByteArray page = text.readAllStandardOutput();
        QCOMPARE(page.count('\f'), 1); // one page
        for (const char* expected : {"NOTES: wet track", "Between point 1 (2.000 s) and point 2 (5.000 s)", "Start",
                                     "0. N0", "20.0", "50.0", "30.0", "Statistics"})
            QVERIFY2(page.contains(expected), expected);
    }

    // Export Range and Run Report offer NAME_range.csv and NAME_report.pdf, NAME being the log's
    // own file, in the logs folder at first and then where the last of them was saved.
    void savesOfferTheLogsName()
    {
        openAppSettings()->remove(QStringLiteral("Folders")); // no folder remembered from the cases before
        QTemporaryDir dir;
        app.DataLogPath = dir.filePath(QStringLiteral("run3.KXL"));
        openGraph(makeLog(100));
        const QString logs = QDir::homePath() + QStringLiteral("/Documents/Quarvelin Logs");
        find<QAction>(QStringLiteral("ExportRange"))->trigger(); // cancelled
        QCOMPARE(prompts.dialogFolders.last(), logs + QStringLiteral("/run3_range.csv"));
        QVERIFY(QFileInfo(logs).isDir());
        find<QAction>(QStringLiteral("RunReport"))->trigger();
        QCOMPARE(prompts.dialogFolders.last(), logs + QStringLiteral("/run3_report.pdf"));

        prompts.saveNames = {dir.filePath(QStringLiteral("mine.csv"))};
        find<QAction>(QStringLiteral("ExportRange"))->trigger();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("mine.csv"))));
        find<QAction>(QStringLiteral("RunReport"))->trigger();
        QCOMPARE(prompts.dialogFolders.last(), dir.filePath(QStringLiteral("run3_report.pdf")));
        // The next run starts there too; a folder since removed gives way to the logs folder.
        find<QAction>(QStringLiteral("CompareWith"))->trigger();
        QCOMPARE(prompts.dialogFolders.last(), dir.path());
        dir.remove();
        find<QAction>(QStringLiteral("CompareWith"))->trigger();
        QCOMPARE(prompts.dialogFolders.last(), logs);
    }

    // Export Range: the visible samples while no time points are set, else those between the
    // points (in either order), as `dashctl log csv` writes them.
    void exportRange()
    {
        openGraph(makeLog(100));
        QTemporaryDir dir;
        auto rowsOf = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>();
        };
        chart()->setViewLeft(9.5);
        chart()->setViewRight(20);
        prompts.saveNames = {dir.filePath(QStringLiteral("view.csv"))};
        find<QAction>(QStringLiteral("ExportRange"))->trigger();
        QList<QByteArray> rows = rowsOf(dir.filePath(QStringLiteral("view.csv")));
        QVERIFY(rows.first().startsWith("time_s,N0,N1,N2,"));
        QCOMPARE(rows.size(), 1 + 11 + 1); // header, samples 10..20, the empty piece after the last CR LF
        QVERIFY(rows[1].startsWith("1.0,10.0,100.0,"));
        QVERIFY(rows[11].startsWith("2.0,20.0,200.0,"));
        QVERIFY(chart()->captionText(6).contains(QStringLiteral("11 samples")));

        pointAt(30, Qt::Key_1);
        pointAt(25, Qt::Key_2);
        prompts.saveNames = {dir.filePath(QStringLiteral("points.csv"))};
        find<QAction>(QStringLiteral("ExportRange"))->trigger();
        rows = rowsOf(dir.filePath(QStringLiteral("points.csv")));
        QCOMPARE(rows.size(), 1 + 6 + 1);
        QVERIFY(rows[1].startsWith("2.5,25.0,250.0,"));
        QVERIFY(rows[6].startsWith("3.0,30.0,300.0,"));

        // A file that cannot be written says so; nothing is claimed.
        prompts.saveNames = {dir.filePath(QStringLiteral("no such folder/x.csv"))};
        find<QAction>(QStringLiteral("ExportRange"))->trigger();
        QCOMPARE(prompts.boxes.size(), 1);
        QCOMPARE(prompts.boxes[0].text, QStringLiteral("The range could not be exported."));
        QCOMPARE(prompts.beeps, 1);
    }
};

QTEST_MAIN(TestViewerAnalysis)
#include "TestViewerAnalysis.moc"
