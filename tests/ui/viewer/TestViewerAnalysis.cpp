#include "core/base/AppSettings.h"
#include "core/base/AppState.h"
#include "core/logs/LogFile.h"
#include "support/LogText.h"
#include "support/RecordingPrompts.h"
#include "support/ViewerRig.h"
#include "ui/viewer/BetweenPointsDock.h"
#include "ui/viewer/ChartPlot.h"
#include "ui/viewer/LogViewer.h"
#include "ui/viewer/StripChart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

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

} // namespace

// The viewer's analysis: the table between the time points.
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
        viewer->setLapChooser(
            [&asked](const std::vector<RunAlignment::Lap>& run, const std::vector<RunAlignment::Lap>& ref) {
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
