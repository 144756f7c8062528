// The math channel dialog, the scatter window and the time-in-bands window, offscreen by object
// name, on plain columns built here; and the viewer's View menu opening them on a loaded log.
#include "core/logs/LogFile.h"
#include "core/logs/math/MathLibrary.h"
#include "support/LogText.h"
#include "support/ViewerRig.h"
#include "ui/viewer/BandsChart.h"
#include "ui/viewer/BandsWindow.h"
#include "ui/viewer/BetweenPointsDock.h"
#include "ui/viewer/MathChannelDialog.h"
#include "ui/viewer/SampleChoiceList.h"
#include "ui/viewer/ScatterView.h"
#include "ui/viewer/ScatterWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr double E = Math::Empty;

// 40 samples: "Up" counts 0..39, "Double" is twice it (empty at sample 5), laps 1 from sample 10
// and 2 from sample 25.
std::shared_ptr<const AnalysisColumns> columns()
{
    auto c = std::make_shared<AnalysisColumns>();
    c->names = {"Up", "Double"};
    c->readings.resize(2);
    for (int i = 0; i < 40; ++i) {
        c->readings[0].push_back(i);
        c->readings[1].push_back(i == 5 ? E : 2.0 * i);
        c->laps.push_back(i < 10 ? E : i < 25 ? 1 : 2);
    }
    c->choices = {{"Whole log", TimeInBands::wholeLog(40)},
                  {"Lap 1", {TimeInBands::Samples{10, 24}}},
                  {"Lap 2", {TimeInBands::Samples{25, 39}}}};
    return c;
}

template <typename T> T* child(QWidget* w, const char* name)
{
    T* found = w->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no element %s", name);
    return found;
}

} // namespace

class TestMathWindows : public QObject, public ViewerRig {
    Q_OBJECT
    QTemporaryDir m_dir;

    // 60 samples in lap mode: N1 counts 0..19 three times, N31 the laps 1, 2, 3.
    static ByteText threeLaps(int offset = 0)
    {
        using namespace logtext;
        ByteText log = identification("QL1Cb2") + types(same("0")) + names(numbered("N"));
        for (int n = 0; n < 60; ++n) {
            QList<ByteText> values = same("0");
            values[1] = ByteText::number(n % 20 + offset);
            values[31] = ByteText::number(n / 20 + 1);
            log += record(n, values);
        }
        return log;
    }

    static QList<QByteArray> csvRows(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll().trimmed().split('\n');
    }

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit()); }

    void init()
    {
        app = AppState();
        viewerState = ViewerState(); // no time points left from the test before
    }

    void cleanup()
    {
        if (viewer)
            delete viewer.data();
        QFile::remove(MathLibrary::defaultPath());
    }

    void formulaDialog()
    {
        // The preview: the formula over "Up" and the math channels before it.
        QStringList seenBefore;
        const MathChannelDialog::Preview preview = [&](const QList<MathChannel>& before, const QString& formula) {
            std::vector<std::vector<double>> columns(1);
            for (int i = 0; i < 20; ++i)
                columns[0].push_back(i);
            Math::Input input;
            input.names = {"Up"};
            input.samples = 20;
            input.column = [&](int k) { return std::span<const double>(columns[size_t(k)]); };
            seenBefore.clear();
            for (const MathChannel& c : before) {
                seenBefore << c.name;
                columns.push_back(Math::evaluate(c.formula, input).values);
                input.names.push_back(c.name.toLatin1());
            }
            return Math::evaluate(formula, input);
        };
        const QString path = m_dir.filePath("lib/MathChannels.ini");
        MathChannelDialog dialog({{"First", "[Up] * 2", "", 1}}, {"Up"}, preview, path);
        dialog.show();
        auto* formula = child<QLineEdit>(&dialog, "MathFormula");
        auto* error = child<QLabel>(&dialog, "FormulaError");
        auto* previewText = child<QLabel>(&dialog, "PreviewText");
        QCOMPARE(formula->text(), QStringLiteral("[Up] * 2"));
        QCOMPARE(previewText->text(), QStringLiteral("Min 0.0   Max 38.0   Avg 19.0    (0 of 20 samples empty)"));

        // A new channel: functions and channels are picked from the lists into the formula.
        QTest::mouseClick(child<QPushButton>(&dialog, "MathAdd"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(&dialog, "MathName")->text(), QStringLiteral("Math 1"));
        auto* functions = child<QListWidget>(&dialog, "FunctionList");
        const auto smooth = functions->findItems(QStringLiteral("smooth(x, seconds)"), Qt::MatchExactly);
        QCOMPARE(smooth.size(), 1);
        emit functions->itemActivated(smooth.first());
        QCOMPARE(formula->text(), QStringLiteral("smooth()"));
        QCOMPARE(formula->cursorPosition(), 7);
        auto* picks = child<QListWidget>(&dialog, "ChannelPickList");
        QCOMPARE(picks->count(), 2); // the log's channel and the math channel before this one
        emit picks->itemActivated(picks->item(1));
        QCOMPARE(formula->text(), QStringLiteral("smooth([First])"));
        QCOMPARE(error->text(), QStringLiteral("smooth takes 2 arguments: smooth(x, seconds) (at character 1)"));
        QTest::keyClicks(formula, ", 0");
        QCOMPARE(error->text(), QStringLiteral("smooth takes a number of seconds above 0 (at character 17)"));
        formula->setCursorPosition(formula->text().size() - 1);
        QTest::keyClicks(formula, ".3");
        QVERIFY(error->text().isEmpty());
        QCOMPARE(seenBefore, QStringList{"First"});
        QVERIFY(previewText->text().startsWith(QStringLiteral("Min ")));
        QCOMPARE(formula->text(), QStringLiteral("smooth([First], 0.3)"));

        // A name already taken is refused, and OK does not close.
        auto* name = child<QLineEdit>(&dialog, "MathName");
        name->selectAll();
        QTest::keyClicks(name, "up");
        QCOMPARE(error->text(), QStringLiteral("the name \"up\" is taken"));
        dialog.accept();
        QVERIFY(dialog.isVisible());
        name->selectAll();
        QTest::keyClicks(name, "Smooth First");
        child<QSpinBox>(&dialog, "MathDecimals")->setValue(3);
        dialog.accept();
        QVERIFY(!dialog.isVisible());
        const MathLibrary::Load saved = MathLibrary::load(path);
        QVERIFY(saved.ok());
        QCOMPARE(saved.channels,
                 (QList<MathChannel>{{"First", "[Up] * 2", "", 1}, {"Smooth First", "smooth([First], 0.3)", "", 3}}));
    }

    void scatterWindow()
    {
        RecordingPrompts recorded;
        ScatterWindow window(columns(), recorded);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.choose("Up", "Double", "Lap");
        ScatterView* view = child<ScatterView>(&window, "ScatterView");
        QCOMPARE(view->points().x.size(), size_t(39)); // the empty reading at sample 5 is no point
        QCOMPARE(view->points().colouring, ScatterView::Colouring::Lap);

        // The point under the mouse is named with its time; a click hands its sample on.
        QSignalSpy clicked(&window, &ScatterWindow::sampleClicked);
        const qsizetype point = 20; // sample 21, the 20th point after the gap
        QCOMPARE(view->points().sample[size_t(point)], qsizetype(21));
        const QPoint at = view->pointPosition(point).toPoint();
        QTest::mouseMove(view, at);
        QCOMPARE(view->hoveredPoint(), point);
        QCOMPARE(child<QLabel>(&window, "ScatterPointLabel")->text(),
                 QStringLiteral("2.1 s   Up 21   Double 42   lap 1"));
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().value<qsizetype>(), qsizetype(21));

        // One lap; a channel for the colour.
        window.choose("Up", "Double", "Up", {"Lap 2"});
        QCOMPARE(view->points().sample.front(), qsizetype(25));
        QCOMPARE(view->points().sample.back(), qsizetype(39));
        QCOMPARE(view->points().colouring, ScatterView::Colouring::Channel);
        QCOMPARE(view->points().colour.front(), 25.0);
        // Several laps together; a lap beside the whole log adds no point twice.
        window.choose("Up", "Double", "None", {"Lap 1", "Lap 2"});
        QCOMPARE(view->points().sample.size(), size_t(30));
        QCOMPARE(view->points().sample.front(), qsizetype(10));
        QCOMPARE(child<SampleChoiceList>(&window, "ScatterSamples")->chosen(), (QStringList{"Lap 1", "Lap 2"}));
        window.choose("Up", "Double", "None", {"Whole log", "Lap 1"});
        QCOMPARE(view->points().sample.size(), size_t(39));

        // Saved as a PNG of the plot.
        const QString png = m_dir.filePath("scatter.png");
        recorded.saveNames << png;
        QTest::mouseClick(child<QPushButton>(&window, "ScatterSave"), Qt::LeftButton);
        const QImage image(png);
        QCOMPARE(image.size(), view->size() * view->devicePixelRatio());
        QVERIFY(recorded.boxes.isEmpty());
    }

    void bandsWindow()
    {
        BandsWindow window(columns());
        window.show();
        window.choose("Double", "0, 20, 50");
        auto* table = child<QTableWidget>(&window, "BandsTable");
        // Double: 0..78 without sample 5 (39 readings): 0..18 -> 9 samples (0-4, 6-9), 20..50 -> 16, above 50 -> 14.
        const QStringList expected[] = {
            {"0", "20", "0.9", "23.1 %"}, {"20", "50", "1.6", "41.0 %"}, {"50", "above", "1.4", "35.9 %"}};
        QCOMPARE(table->rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < BandsWindow::Columns; ++column)
                QCOMPARE(table->item(row, column)->text(), expected[row][column]);
        QCOMPARE(child<BandsChart>(&window, "BandsChart")->bands().bands.size(), size_t(3));

        window.choose("Up", {}, {"Lap 1"}); // automatic edges over 10..24
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("10"));
        QCOMPARE(table->item(table->rowCount() - 1, 1)->text(), QStringLiteral("24"));
        double seconds = 0;
        for (const TimeInBands::Band& b : window.result().bands)
            seconds += b.seconds;
        QCOMPARE(seconds, 1.5);

        window.choose("Up", "5,x");
        QCOMPARE(child<QLabel>(&window, "BandsError")->text(), QStringLiteral("edge 2 (\"x\") is not a number"));
        QCOMPARE(table->rowCount(), 0);
    }

    // The View menu opens the windows on the loaded log, with the library's channels after the
    // logged ones, and a click in the scatter moves the chart's cursor.
    void viewerMenu()
    {
        QVERIFY(MathLibrary::save(MathLibrary::defaultPath(), {{"Twice N1", "[N1] * 2", "", 0}}).isEmpty());
        openGraph(threeLaps());
        find<QAction>("ScatterPlot")->trigger();
        auto* scatter = viewer->findChild<ScatterWindow*>(QStringLiteral("ScatterWindow"));
        QVERIFY(scatter);
        auto* x = child<QComboBox>(scatter, "ScatterX");
        QCOMPARE(x->count(), 34);
        QCOMPARE(x->itemText(33), QStringLiteral("Twice N1"));
        QCOMPARE(child<SampleChoiceList>(scatter, "ScatterSamples")->findItems("Lap 3", Qt::MatchExactly).size(), 1);
        scatter->choose("N1", "Twice N1");
        emit scatter->view()->clicked(30);
        QCOMPARE(chart()->cursorPosition(), double(scatter->view()->points().sample[30]));

        find<QAction>("TimeInBands")->trigger();
        auto* bands = viewer->findChild<BandsWindow*>(QStringLiteral("BandsWindow"));
        QVERIFY(bands);
        bands->choose("Twice N1", "0,20,40");
        QCOMPARE(bands->result().bands.size(), size_t(2));
        QCOMPARE(bands->result().bands[0].seconds, 3.0); // readings 0..18: 10 of each 20
        QCOMPARE(bands->result().bands[1].seconds, 3.0);

        find<QAction>("MathChannels")->trigger();
        auto* dialog = viewer->findChild<MathChannelDialog*>(QStringLiteral("MathChannelDialog"));
        QVERIFY(dialog);
        QCOMPARE(child<QLabel>(dialog, "PreviewText")->text(),
                 QStringLiteral("Min 0   Max 38   Avg 19    (0 of 60 samples empty)"));
        dialog->reject();
    }

    // The between-points table and Insert Statistics list the library's channels after the
    // logged ones, with their own decimals; the figures leave out the empty first sample.
    void tablesListMathChannels()
    {
        QVERIFY(MathLibrary::save(MathLibrary::defaultPath(),
                                  {{"Twice N1", "[N1] * 2", "", 0}, {"Step", "[N1] - [N1-1]", "", 1}})
                    .isEmpty());
        openGraph(threeLaps());
        find<QAction>("BetweenPointsTable")->trigger();
        chart()->setCursorPosition(18); // N1 18, 19, 0, 1, 2 from here to point 2
        key(Qt::Key_1);
        chart()->setCursorPosition(22);
        key(Qt::Key_2);
        auto* table = find<QTableWidget>("BetweenTable");
        QCOMPARE(table->rowCount(), 7 + 2); // channels 0..6 shown, then the math channels
        auto row = [table](int r) {
            QStringList cells;
            for (int c = 0; c < BetweenPointsDock::Threshold; ++c)
                cells << table->item(r, c)->text();
            return cells;
        };
        // Twice N1: 36, 38, 0, 2, 4; average over time (37 + 19 + 1 + 3) / 4. Step: 1, 1, -19, 1, 1.
        QCOMPARE(row(7), (QStringList{"Twice N1", "36", "4", "-32", "0", "38", "15"}));
        QCOMPARE(row(8), (QStringList{"Step", "1.0", "1.0", "0.0", "-19.0", "1.0", "-4.0"}));

        find<QAction>("Insert_Stats")->trigger();
        const QStringList lines =
            find<QPlainTextEdit>("LogText")->toPlainText().split(u'\n').filter(QStringLiteral("--> "));
        QCOMPARE(lines.size(), 33 + 2);
        QCOMPARE(lines[33], QStringLiteral("--> Twice N1\t\tMax 38\t\tMin 0\t\tAvg 19"));
        // Samples 1..59: 57 steps of 1 and two of -19, 19 / 59 on average.
        QCOMPARE(lines[34], QStringLiteral("--> Step\t\tMax 1.0\t\tMin -19.0\t\tAvg 0.3"));
    }

    // A row per math channel under the 33: its reading at the cursor (straight between samples,
    // blank where a sample it needs is empty), the visible figures, and the reference's reading
    // with the difference.
    void valueLabels()
    {
        QVERIFY(MathLibrary::save(MathLibrary::defaultPath(),
                                  {{"Twice N1", "[N1] * 2", "km", 0}, {"Step", "[N1] - [N1-1]", "", 1}})
                    .isEmpty());
        openGraph(threeLaps());
        QCOMPARE(find<QLabel>("MathName_1")->text(), QStringLiteral("Twice N1 [km]"));
        QCOMPARE(find<QLabel>("MathName_2")->text(), QStringLiteral("Step"));
        auto value = [this](int m) { return find<QLabel>(QStringLiteral("MathData_%1").arg(m))->text(); };
        auto cursorAt = [this](double at) {
            chart()->setCursorPosition(at);
            viewer->ShowCursorReadout();
        };
        cursorAt(21.5); // N1 1 .. 2
        QCOMPARE(value(1), QStringLiteral("3"));
        QCOMPARE(value(2), QStringLiteral("1.0"));
        cursorAt(0.5); // Step has no sample 0
        QCOMPARE(value(1), QStringLiteral("1"));
        QCOMPARE(value(2), QString());
        find<QAction>("LogVisibleMin")->trigger();
        QCOMPARE(value(1), QStringLiteral("0"));
        QCOMPARE(value(2), QStringLiteral("-19.0"));
        find<QAction>("LogVisibleMax")->trigger();
        QCOMPARE(value(1), QStringLiteral("38"));

        // The reference logs N1 5 higher: its own readings, and this log's less the reference's.
        const QString path = m_dir.filePath(QStringLiteral("ref.KXL"));
        QVERIFY(writeLogFile(path, threeLaps(5)));
        viewer->setLapChooser([](const auto&, const auto&) { return std::optional<std::pair<int, int>>(); });
        viewer->compareWithFile(path);
        QVERIFY(chart()->hasReference());
        const double shift = chart()->referenceShift();
        cursorAt(10 + shift);
        auto* reference = find<QLabel>("MathRefData_1");
        QVERIFY(reference->isVisibleTo(viewer));
        const double mine = 2 * double(int(10 + shift) % 20), theirs = 2 * (10 + 5);
        QCOMPARE(reference->text(), QStringLiteral("%1 (%2)").arg(theirs).arg(mine - theirs));
        find<QAction>("ClearReference")->trigger();
        QVERIFY(!reference->isVisibleTo(viewer));
    }

    // The run report lists the math channels in its between table and its statistics.
    void runReportListsMathChannels()
    {
        QVERIFY(MathLibrary::save(MathLibrary::defaultPath(),
                                  {{"Twice N1", "[N1] * 2", "", 0}, {"Step", "[N1] - [N1-1]", "", 1}})
                    .isEmpty());
        openGraph(threeLaps());
        chart()->setCursorPosition(18);
        key(Qt::Key_1);
        chart()->setCursorPosition(22);
        key(Qt::Key_2);
        const QString path = m_dir.filePath(QStringLiteral("report.pdf"));
        prompts.saveNames = {path};
        find<QAction>("RunReport")->trigger();
        QVERIFY(prompts.boxes.isEmpty());
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY2(text.waitForFinished(20000), "pdftotext (poppler-utils) is needed");
        const QByteArray page = text.readAllStandardOutput();
        QCOMPARE(page.count("Twice N1"), 2); // the between table and the statistics
        QCOMPARE(page.count("Step"), 2);
        QVERIFY(!page.contains("Time in bands"));

        // With the band table open, it goes in on a page of its own.
        find<QAction>("TimeInBands")->trigger();
        auto* bands = viewer->findChild<BandsWindow*>(QStringLiteral("BandsWindow"));
        QVERIFY(bands);
        bands->choose("Twice N1", "0,20,40");
        prompts.saveNames = {path};
        find<QAction>("RunReport")->trigger();
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(20000));
        const QByteArray pages = text.readAllStandardOutput();
        QVERIFY2(pages.contains("Time in bands of Twice N1: Whole log"), pages.constData());
        QCOMPARE(pages.count("50.0 %"), 2); // readings 0..18 and 20..38: half the time each
    }

    // Export Range writes the library's channels after the 33 logged ones, as `dashctl log csv
    // --math` does; a channel added to the library and saved in the dialog joins at once.
    void exportRangeWithMathChannels()
    {
        QVERIFY(MathLibrary::save(MathLibrary::defaultPath(),
                                  {{"Twice N1", "[N1] * 2", "", 0}, {"Step", "[N1] - [N1-1]", "", 1}})
                    .isEmpty());
        openGraph(threeLaps());
        const QString path = m_dir.filePath(QStringLiteral("range.csv"));
        prompts.saveNames = {path};
        find<QAction>("ExportRange")->trigger();
        QList<QByteArray> rows = csvRows(path);
        QVERIFY(rows.size() > 2);
        QList<QByteArray> header = rows[0].trimmed().split(',');
        QCOMPARE(header.size(), 1 + 33 + 2);
        QCOMPARE(header[34], QByteArray("Twice N1"));
        QCOMPARE(header[35], QByteArray("Step"));
        for (qsizetype r = 1; r < rows.size(); ++r) {
            const QList<QByteArray> cells = rows[r].trimmed().split(',');
            QCOMPARE(cells.size(), 36);
            const int n = int(std::lround(cells[0].toDouble() * 10));
            QCOMPARE(cells[34], QByteArray::number(n % 20 * 2));
            // Empty before the first sample; -19 where N1 starts again from 0.
            const QByteArray step = n == 0 ? QByteArray() : n % 20 == 0 ? QByteArray("-19.0") : QByteArray("1.0");
            QCOMPARE(cells[35], step);
        }

        QVERIFY(MathLibrary::save(MathLibrary::defaultPath(), {{"Half N1", "[N1] / 2", "", 1}}).isEmpty());
        find<QAction>("MathChannels")->trigger();
        auto* dialog = viewer->findChild<MathChannelDialog*>(QStringLiteral("MathChannelDialog"));
        QVERIFY(dialog);
        dialog->accept();
        prompts.saveNames = {path};
        find<QAction>("ExportRange")->trigger();
        rows = csvRows(path);
        header = rows[0].trimmed().split(',');
        QCOMPARE(header.size(), 1 + 33 + 1);
        QCOMPARE(header[34], QByteArray("Half N1"));
        QVERIFY(rows.size() > 4);
        const QList<QByteArray> sample3 = rows[4].trimmed().split(',');
        QCOMPARE(sample3[0], QByteArray("0.3"));
        QCOMPARE(sample3[34], QByteArray("1.5"));
    }
};

QTEST_MAIN(TestMathWindows)
#include "TestMathWindows.moc"
