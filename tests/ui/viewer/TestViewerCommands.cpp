/*
 * Checks the log viewer's keyboard commands, menus and buttons end to end: each test builds a
 * synthetic log with makeLog, opens a viewer through the ViewerRig base, drives it through keys,
 * actions and buttons, and reads back chart geometry, caption slots, channel labels and the shared
 * app, viewerState and prompts objects. RecordingPrompts stands in for every dialog: the tests
 * queue answers, input texts and file names in it before a command, and inspect the boxes, prompts
 * and beeps it recorded afterwards. init resets the shared state before each test and cleanup
 * destroys any window still open, so tests do not depend on one another except through stored
 * settings.
 */
#include "core/base/AppSettings.h"
#include "core/base/AppState.h"
#include "core/chart/QuickKeys.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogKeeper.h"
#include "support/LogText.h"
#include "support/RecordingPrompts.h"
#include "support/UnsavedWorkRows.h"
#include "support/ViewerRig.h"
#include "ui/viewer/LogViewer.h"
#include "ui/viewer/StripChart.h"
#include "ui/widgets/ClickLabel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A log of `records` samples, every channel of type 0 (chart value = logged value): channel 0
// counts the samples, channel 1 is 10 x the sample, channel 31 carries the marker values given
// (the last one repeated), channel 32 is 7.
ByteText makeLog(int records, const QList<double>& markers = {0}, bool lapMode = false)
{
    using namespace logtext;
    // The free text line before the identification lets the notes tests check that inserted notes
    // come ahead of the log's own first line.
    ByteText log = "NOTE LINE" + ByteText(CRLF);
    log += identification(lapMode ? "QL1Cb2" : "QL1Cb1");
    log += types(same("0"));
    log += names(numbered("N"));
    log += line(GS, "Unit", same("u"));
    for (int n = 0; n < records; ++n) {
        QList<ByteText> values = same("0");
        values[0] = ByteText::number(n);
        values[1] = ByteText::number(n * 10);
        // Samples past the end of the marker list repeat its last value. With 300 records and {0,
        // 0, 1, 2}, samples 3 to 299 all carry 2; the default {0} gives every sample a marker
        // value of 0.
        values[31] = ByteText::number(markers.value(n, markers.last()));
        values[32] = "7";
        log += record(n, values);
    }
    return log;
}

} // namespace

// The viewer's cursor, pages, keys, marks, statistics, time points, notes, printing and clearing,
// driven through the window's own keys and menus.
class TestViewerCommands : public QObject, public ViewerRig {
    Q_OBJECT

    QString slot(int n) const { return chart()->captionText(n); }
    // Label numbers are one more than the channel: label(1) shows channel 0 and label(33) shows
    // channel 32, as the read-out test shows.
    QString label(int number) const { return find<ClickLabel>(QStringLiteral("DaTa_%1").arg(number))->text(); }
    QPushButton* button(const char* name) const { return find<QPushButton>(QLatin1String(name)); }
    void trigger(const char* name) const { find<QAction>(QLatin1String(name))->trigger(); }
    QPlainTextEdit* info() const { return find<QPlainTextEdit>(QStringLiteral("LogText")); }

    // The window edges are set before the cursor, so the cursor is placed against the new window
    // rather than the old one.
    void setView(double left, double right, double cursor)
    {
        chart()->setViewLeft(left);
        chart()->setViewRight(right);
        chart()->setCursorPosition(cursor);
    }
    // Marks with no text are the plain marker points drawn while loading; only the captioned marks
    // are returned, in the chart's order.
    QList<StripChart::Mark> texts() const
    {
        QList<StripChart::Mark> out;
        for (const StripChart::Mark& m : chart()->marks())
            if (!m.text.isEmpty())
                out << m;
        return out;
    }

private slots:
    // app, viewerState and prompts are shared members, so they are reset here. State that must
    // survive a window within one test, such as the view marks, is therefore kept only until the
    // next test starts.
    void init()
    {
        app = AppState();
        viewerState = ViewerState();
        prompts = RecordingPrompts();
    }
    // viewer is a guarded pointer and is null once a test has already closed and deleted the
    // window, so only a window still alive is deleted here.
    void cleanup()
    {
        if (viewer)
            delete viewer.data();
    }

    // Keys map by the symbol that arrives, not the physical key: a shifted comma arrives as
    // Key_Less and still steps back. Anything carrying the keypad modifier maps to no command, and
    // Alt+S is left free for the button mnemonic.
    void physicalKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("command");
        QTest::newRow("comma") << int(Qt::Key_Comma) << 0 << int(QuickKey::StepBackTenth);
        QTest::newRow("shifted comma") << int(Qt::Key_Less) << int(Qt::ShiftModifier) << int(QuickKey::StepBackTenth);
        QTest::newRow("equals") << int(Qt::Key_Equal) << 0 << int(QuickKey::StepForwardHundredth);
        QTest::newRow("shifted equals") << int(Qt::Key_Plus) << int(Qt::ShiftModifier)
                                        << int(QuickKey::StepForwardHundredth);
        QTest::newRow("keypad plus") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << int(QuickKey::None);
        QTest::newRow("keypad 1") << int(Qt::Key_1) << int(Qt::KeypadModifier) << int(QuickKey::None);
        QTest::newRow("shifted 2") << int(Qt::Key_At) << int(Qt::ShiftModifier) << int(QuickKey::TimePoint2);
        QTest::newRow("capital V") << int(Qt::Key_V) << int(Qt::ShiftModifier) << int(QuickKey::ViewMarked);
        QTest::newRow("Alt+S is the button's") << int(Qt::Key_S) << int(Qt::AltModifier) << int(QuickKey::None);
        QTest::newRow("Down arrow") << int(Qt::Key_Down) << 0 << int(QuickKey::PageBack);
        QTest::newRow("other letter") << int(Qt::Key_Q) << 0 << int(QuickKey::None);
    }
    void physicalKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, command);
        // The mapping function is called directly, without a window, so these rows test only the
        // key table.
        QCOMPARE(int(quickKeyFor(key, Qt::KeyboardModifiers(modifiers))), command);
    }

    // Each list is left, right and cursor. Paging keeps the window 50 wide and clamps it to
    // 0..1000: from 30..80 a page back lands on 0..50 with the cursor at 49, one below the right
    // edge, while a page forward from 50..100 lands on 100..150 with the cursor at 101.
    void pagesAndSteps_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QList<double>>("before"); // left, right, cursor
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<double>>("after");
        QTest::newRow("page back from 30")
            << 1000 << QList<double>{30, 80, 40} << int(Qt::Key_PageDown) << QList<double>{0, 50, 49};
        QTest::newRow("page back from 300")
            << 1000 << QList<double>{300, 350, 320} << int(Qt::Key_Down) << QList<double>{250, 300, 299};
        QTest::newRow("page forward from 980")
            << 1000 << QList<double>{930, 980, 940} << int(Qt::Key_PageUp) << QList<double>{950, 1000, 999};
        QTest::newRow("page forward from 100")
            << 1000 << QList<double>{50, 100, 60} << int(Qt::Key_Up) << QList<double>{100, 150, 101};
        QTest::newRow("right arrow at the last point")
            << 1000 << QList<double>{950, 1000, 1000} << int(Qt::Key_Right) << QList<double>{950, 1000, 1000};
        // Stepping 149.5 forward by 1 would leave the 100..150 window, so the key pages forward
        // instead and the cursor lands at 151, one past the new left edge.
        QTest::newRow("right arrow over the page edge")
            << 1000 << QList<double>{100, 150, 149.5} << int(Qt::Key_Right) << QList<double>{150, 200, 151};
        QTest::newRow("left arrow at 1") << 1000 << QList<double>{0, 50, 1} << int(Qt::Key_Left)
                                         << QList<double>{0, 50, 1};
        QTest::newRow("fine step back") << 1000 << QList<double>{0, 50, 10} << int(Qt::Key_Comma)
                                        << QList<double>{0, 50, 9.9};
        QTest::newRow("extra fine step forward")
            << 1000 << QList<double>{0, 50, 10} << int(Qt::Key_Equal) << QList<double>{0, 50, 10.01};
        QTest::newRow("end") << 1000 << QList<double>{0, 50, 10} << int(Qt::Key_E) << QList<double>{950, 1000, 999};
        QTest::newRow("home") << 1000 << QList<double>{500, 550, 510} << int(Qt::Key_Home) << QList<double>{0, 50, 1};
        // Redraw shows the whole log, 0..1000, with the cursor back at the first point, 1.
        QTest::newRow("redraw") << 1000 << QList<double>{500, 550, 510} << int(Qt::Key_R) << QList<double>{0, 1000, 1};
        // With only 40 samples the whole log is narrower than a page, so the paging and end keys
        // leave the window and cursor as they were.
        QTest::newRow("short log: paging leaves the window")
            << 40 << QList<double>{5, 30, 12} << int(Qt::Key_PageUp) << QList<double>{5, 30, 12};
        QTest::newRow("short log: end leaves the window")
            << 40 << QList<double>{5, 30, 12} << int(Qt::Key_End) << QList<double>{5, 30, 12};
        // Space zooms to a window 50 wide centred on the cursor: 400 - 25 = 375 and 400 + 25 =
        // 425.
        QTest::newRow("space zoom") << 1000 << QList<double>{0, 1000, 400} << int(Qt::Key_Space)
                                    << QList<double>{375, 425, 400};
    }
    void pagesAndSteps()
    {
        QFETCH(int, points);
        QFETCH(QList<double>, before);
        QFETCH(int, key);
        QFETCH(QList<double>, after);
        openGraph(makeLog(points));
        // The vertical range is set to 80 first, so it is visible afterwards which keys reset it
        // to the log's range of 150 and which leave it alone.
        chart()->setYMax(80);
        setView(before[0], before[1], before[2]);
        // The local variable key hides the member function key(), so the call goes through this.
        this->key(key);
        QCOMPARE(chart()->viewLeft(), after[0]);
        QCOMPARE(chart()->viewRight(), after[1]);
        QCOMPARE(chart()->cursorPosition(), after[2]);
        // Start, end and redraw reset the vertical range; the others leave it.
        const bool resets = key == Qt::Key_R || key == Qt::Key_E || key == Qt::Key_End || key == Qt::Key_Home;
        QCOMPARE(chart()->yMax(), resets ? 150.0 : 80.0);
        // After every key the information box has the focus, its caret at the start.
        QCOMPARE(viewer->focusWidget(), info());
        QCOMPARE(info()->textCursor().position(), 0);
    }

    void readout_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("fromZero");
        QTest::addColumn<QString>("channel0");
        // The zero is set at sample 100, which is 10 s at ten samples a second. Starting at 122.4,
        // Right moves to 123.4, which reads 12.340 s, 0:12 in minutes, and 12.340 - 10 = 2.340 s
        // from the zero.
        QTest::newRow("123.4") << 122.4 << int(Qt::Key_Right) << "Mins 0:12"
                               << "Secs 12.340"
                               << "(Zero) + Secs 2.340"
                               << "123.4";
        QTest::newRow("1250") << 1249.0 << int(Qt::Key_Right) << "Mins 2:05"
                              << "Secs 125.000"
                              << "(Zero) + Secs 115.000"
                              << "1250.0";
        // From 51, Left lands on 50, which is 5 s, before the zero at 10 s, so the time from the
        // zero is negative: 5 - 10 = -5.000.
        QTest::newRow("before the zero") << 51.0 << int(Qt::Key_Left) << "Mins 0:05"
                                         << "Secs 5.000"
                                         << "(Zero) + Secs -5.000"
                                         << "50.0";
    }
    void readout()
    {
        QFETCH(double, from);
        QFETCH(int, key);
        openGraph(makeLog(2000));
        setView(0, 50, 100);
        // The zero marker takes the cursor position even though 100 is outside the 0..50 window;
        // slot 4 shows it as 100 samples, 10.000 s.
        this->key(Qt::Key_0);
        QCOMPARE(slot(4), QStringLiteral("(Zero - 10.000)"));
        QCOMPARE(chart()->zeroLine(), std::optional<double>(100)); // drawn as a line across the chart
        // The window is set to the 50-sample page that holds the starting point: 122.4 gives
        // floor(2.448) * 50 = 100, so 100..150.
        setView(std::floor(from / 50) * 50, std::floor(from / 50) * 50 + 50, from);
        this->key(key);
        QTEST(slot(7), "minutes");
        QTEST(slot(8), "seconds");
        QTEST(slot(5), "fromZero");
        QCOMPARE(slot(9), QStringLiteral("(Cursor)"));
        // Channel 0 holds the sample number, so at cursor 123.4 it reads 123.4: the read-out lies
        // between the neighbouring samples 123 and 124.
        QTEST(label(1), "channel0");
        // Channel 32 is 7 in every record, so its read-out does not depend on the cursor.
        QCOMPARE(label(33), QStringLiteral("7.0"));
    }

    void everyKeyEmptiesTheMessageSlot()
    {
        // open only shows the window; the first Space loads the log, after which the button offers
        // the information view and turns yellow.
        app.DataLog = makeLog(100);
        open();
        key(Qt::Key_Space);
        QCOMPARE(button("BUFFERload")->text(), QStringLiteral("View &Info"));
        QCOMPARE(LogViewer::buttonColour(button("BUFFERload")), QColor(0xFFFF00));
        button("Zoom_Sel")->click();
        QCOMPARE(slot(6), QStringLiteral("Vertical & Horizontal side handles can also be used to modify Graph Span"));
        // Q is not a quick key, yet it still clears the message in slot 6.
        key(Qt::Key_Q);
        QVERIFY(slot(6).isEmpty());
    }

    // The keys come through the window system to whichever control has the focus (the
    // information box, as after every key), in the opening layout and in graph view alike.
    void quickKeysReachTheFocusedControl_data()
    {
        QTest::addColumn<bool>("graphView");
        QTest::newRow("opening layout") << false;
        QTest::newRow("graph view") << true;
    }
    void quickKeysReachTheFocusedControl()
    {
        QFETCH(bool, graphView);
        app.DataLog = makeLog(1000);
        open();
        // The keys are sent to whatever has the application focus, which needs an active window;
        // without this wait focusWidget could be null.
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        // A QVERIFY failure inside the lambda returns from the lambda only, but the test is still
        // marked as failed.
        auto press = [](int k) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            QTest::keyClick(focused, Qt::Key(k));
        };
        press(Qt::Key_Space); // loads
        if (graphView)
            press(Qt::Key_I);
        QCOMPARE(viewer->layout(), graphView ? LogViewer::Layout::Graph : LogViewer::Layout::Opening);
        QCOMPARE(QApplication::focusWidget(), info());
        setView(100, 150, 120);
        // The steps run in order from 120 in the 100..150 window: ±1 for the arrows, ±0.1 for
        // period and comma, ±0.01 for equals and minus. The last step pages back to 50..100 with
        // the cursor at 99.
        const struct {
            int key;
            double cursor;
            const char* seconds;
        } steps[] = {{Qt::Key_Right, 121, "Secs 12.100"},    {Qt::Key_Left, 120, "Secs 12.000"},
                     {Qt::Key_Period, 120.1, "Secs 12.010"}, {Qt::Key_Comma, 120, "Secs 12.000"},
                     {Qt::Key_Equal, 120.01, "Secs 12.001"}, {Qt::Key_Minus, 120, "Secs 12.000"},
                     {Qt::Key_PageDown, 99, "Secs 9.900"}};
        // QCOMPARE on doubles compares fuzzily, so 120.1 - 0.1 compares equal to 120.
        for (const auto& step : steps) {
            press(step.key);
            QCOMPARE(chart()->cursorPosition(), step.cursor);
            QCOMPARE(slot(8), QLatin1String(step.seconds));
            QCOMPARE(QApplication::focusWidget(), info());
            QCOMPARE(info()->textCursor().position(), 0);
        }
        // The page-down step moved the window as well as the cursor.
        QCOMPARE(chart()->viewLeft(), 50.0);
    }

    void chartCommandsWaitWhileTheChartIsHidden()
    {
        app.DataLog = makeLog(1000);
        open();
        key(Qt::Key_Space); // loaded, still the opening layout
        setView(100, 150, 120);

        // The information view: the box fills the window, the chart hides; the page keys
        // do nothing while the statistics keys work.
        key(Qt::Key_I);
        QCOMPARE(viewer->layout(), LogViewer::Layout::Graph);
        key(Qt::Key_I);
        QCOMPARE(viewer->layout(), LogViewer::Layout::Information);
        QCOMPARE(button("BUFFERload")->text(), QStringLiteral("&View Graph"));
        QVERIFY(!chart()->isVisible());
        QVERIFY(info()->height() > 200);
        // The chart is hidden, so neither key moves the window or the cursor.
        key(Qt::Key_PageUp);
        key(Qt::Key_Right);
        QCOMPARE(chart()->viewLeft(), 100.0);
        QCOMPARE(chart()->cursorPosition(), 120.0);
        // The average over the 100..150 window of channel 0, which holds the sample number, is
        // (100 + 150) / 2 = 125, even with the chart hidden.
        key(Qt::Key_A);
        QCOMPARE(slot(9), QStringLiteral("(AVG)"));
        QCOMPARE(label(1), QStringLiteral("125.0")); // samples 100..150

        // The menu item switches too, and names the other layout.
        trigger("LOGinfo");
        QCOMPARE(viewer->layout(), LogViewer::Layout::Graph);
        QCOMPARE(find<QAction>(QStringLiteral("LOGinfo"))->text(), QStringLiteral("Log &Info"));
        // The item's text always names the layout it would switch to next, and the button text
        // follows the same rule.
        trigger("LOGinfo");
        QCOMPARE(find<QAction>(QStringLiteral("LOGinfo"))->text(), QStringLiteral("Log &Graph"));
        QCOMPARE(button("BUFFERload")->text(), QStringLiteral("&View Graph"));
    }

    void marks()
    {
        openGraph(makeLog(1000));
        setView(0, 1000, 200);
        key(Qt::Key_V); // no finish mark yet: nothing
        QCOMPARE(chart()->viewLeft(), 0.0);
        QCOMPARE(chart()->viewRight(), 1000.0);
        QVERIFY(!button("Saved_View")->isEnabled());
        // S marks the start at the cursor, 200, and the window's left edge moves there.
        key(Qt::Key_S);
        QCOMPARE(chart()->viewLeft(), 200.0);
        chart()->setCursorPosition(300);
        // F marks the finish at 300 and sets the right edge; with both marks set, the saved-view
        // button becomes available.
        key(Qt::Key_F);
        QCOMPARE(chart()->viewRight(), 300.0);
        QVERIFY(button("Saved_View")->isEnabled());
        // Redraw shows the whole log again, so the button click has something to restore.
        key(Qt::Key_R);
        // The saved view restores 200..300 and puts the cursor on the start mark, which is sample
        // 200, or 20.000 s.
        button("Saved_View")->click();
        QCOMPARE(chart()->viewLeft(), 200.0);
        QCOMPARE(chart()->viewRight(), 300.0);
        QCOMPARE(chart()->cursorPosition(), 200.0);
        QCOMPARE(slot(8), QStringLiteral("Secs 20.000"));

        // The marks outlive the window.
        delete viewer.data();
        // The marks live in viewerState, which is reset only in init, so a fresh window on the
        // same log still knows them.
        openGraph(makeLog(1000));
        key(Qt::Key_V);
        QCOMPARE(chart()->viewLeft(), 200.0);
        QCOMPARE(chart()->viewRight(), 300.0);
    }

    void visibleStatistics_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("channel1");
        // Channel 1 is ten times the sample, so over 100..149 the maximum is 1490, the minimum
        // 1000 and the average (1000 + 1490) / 2 = 1245.
        QTest::newRow("max") << int(Qt::Key_M) << "(MAX)"
                             << "1490.0";
        QTest::newRow("min") << int(Qt::Key_N) << "(MIN)"
                             << "1000.0";
        QTest::newRow("avg") << int(Qt::Key_A) << "(AVG)"
                             << "1245.0";
    }
    void visibleStatistics()
    {
        QFETCH(int, key);
        openGraph(makeLog(1000));
        setView(100, 149, 120);
        this->key(key);
        QTEST(slot(9), "caption");
        QTEST(label(2), "channel1");
        // While statistics are shown, the light background turns a darker grey and the grid grey.
        QCOMPARE(chart()->backColour(), QColor(0xE0E0E0));
        QCOMPARE(chart()->gridColour(), QColor(0xC0C0C0));
        this->key(Qt::Key_Right); // the read-out turns the chart back
        QCOMPARE(chart()->backColour(), QColor(0xC0C0C0));
        QCOMPARE(chart()->gridColour(), QColor(0xFFFFFF));
        QCOMPARE(slot(9), QStringLiteral("(Cursor)"));

        // On the dark background the statistics leave the colours alone.
        find<QCheckBox>(QStringLiteral("Check_back"))->click();
        // The checkbox selects the dark background; the statistics keys then leave its colour as
        // it is.
        this->key(key);
        QCOMPARE(chart()->backColour(), QColor(0x404040));
    }

    void statisticsTable()
    {
        app.DataLog = makeLog(100);
        open();
        key(Qt::Key_Space);
        // The table is inserted ahead of the text already in the box, so that text must be present
        // first.
        const QString before = info()->toPlainText();
        QVERIFY(!before.isEmpty());
        trigger("Insert_Stats");
        const QString text = info()->toPlainText();
        QVERIFY(text.startsWith(QStringLiteral("DataLOG STATISTICS - \t")));
        QVERIFY(text.endsWith(before));
        // 33 lines, channels 7..32 included although hidden.
        const QStringList lines = text.split(QLatin1Char('\n')).filter(QStringLiteral("--> "));
        QCOMPARE(lines.size(), 33);
        // For 100 samples, channel 0 runs 0..99, so the maximum is 99, the minimum 0 and the
        // average 49.5. Only the first lines carry a number before the channel name.
        QCOMPARE(lines[0], QStringLiteral("--> 0. N0\t\tMax 99.0\t\tMin 0.0\t\tAvg 49.5"));
        // The last line, for channel 32, has no number prefix; its constant value 7 gives 7.0 for
        // all three statistics.
        QCOMPARE(lines[32], QStringLiteral("--> N32\t\tMax 7.0\t\tMin 7.0\t\tAvg 7.0"));
        QVERIFY(!app.DataLog.contains("STATISTICS")); // not saved with the log

        // "Save Log" empties the box (here the dialog is cancelled): no table then.
        button("BufferSave")->click();
        // No save name is queued, so the save dialog counts as cancelled, yet the box is still
        // emptied.
        QVERIFY(info()->toPlainText().isEmpty());
        trigger("Insert_Stats");
        QVERIFY(info()->toPlainText().isEmpty());
    }

    void markersWhileLoading_data()
    {
        QTest::addColumn<bool>("lap");
        QTest::addColumn<QList<double>>("markers");
        QTest::addColumn<QList<double>>("markedAt"); // sample of each mark
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("heights");
        QTest::addColumn<QStringList>("secondLoadTexts"); // the texts of a second load of the same log
        // A mark falls where the marker value changes from the previous sample: 0→1 at 2, 1→2 at
        // 4, 2→3 at 5 and 3→6 at 7. The four labels alternate between heights -2 and -6.
        QTest::newRow("drag strip") << false << QList<double>{0, 0, 1, 1, 2, 3, 3, 6} << QList<double>{2, 4, 5, 7}
                                    << QStringList{"Start", "60 ft", "330 ft", "1320 ft"}
                                    << QList<double>{-2, -6, -2, -6}
                                    << QStringList{"Start", "60 ft", "330 ft", "1320 ft"};
        // Three changes are seen, 0→2.5 at 1 and 2.5→1 at 2, giving two marks but only one label.
        QTest::newRow("drag strip, 2.5 unlabelled")
            << false << QList<double>{0, 2.5, 1} << QList<double>{1, 2} << QStringList{"Start"} << QList<double>{-2}
            << QStringList{"Start"};
        // In lap mode the changes at 1 and 3 are labelled Lap 1 and Lap 2, both at -6.
        QTest::newRow("lap") << true << QList<double>{0, 1, 1, 2} << QList<double>{1, 3}
                             << QStringList{"Lap 1", "Lap 2"} << QList<double>{-6, -6}
                             << QStringList{"Lap 0", "Lap 1", "Lap 2"};
    }
    void markersWhileLoading()
    {
        QFETCH(bool, lap);
        QFETCH(QList<double>, markers);
        QFETCH(QList<double>, markedAt);
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, heights);
        QFETCH(QStringList, secondLoadTexts);
        // One record per marker value, so no value is repeated past the end of the list.
        app.DataLog = makeLog(int(markers.size()), markers, lap);
        open();
        key(Qt::Key_Space);
        QList<double> at;
        // Only the unlabelled marker points are checked here; each carries the marker value of its
        // sample as its height.
        for (const StripChart::Mark& m : chart()->marks())
            if (m.text.isEmpty()) {
                at << m.x;
                QCOMPARE(m.y, markers[int(m.x)]);
                QCOMPARE(m.style, 4);
                QCOMPARE(m.colour, QColor(Qt::black));
            }
        QCOMPARE(at, markedAt);
        QStringList shown;
        QList<double> placed;
        for (const StripChart::Mark& m : texts()) {
            shown << m.text;
            placed << m.y;
        }
        QCOMPARE(shown, labels);
        QCOMPARE(placed, heights);

        // The last marker value is kept: the log ends on a value other than its first, so a
        // second load marks its first sample too.
        trigger("ReLoad_LOG");
        // The first mark is now at sample 0. In the lap case this adds Lap 0, while in the drag
        // strip cases the new mark at 0 gets no text.
        QCOMPARE(chart()->marks().first().x, 0.0);
        shown.clear();
        for (const StripChart::Mark& m : texts())
            shown << m.text;
        QCOMPARE(shown, secondLoadTexts);
    }

    void timePoints()
    {
        openGraph(makeLog(1000));
        // The cursor height of 60 is what the time point captions are placed around.
        chart()->setCursorY(60);
        setView(0, 50, 30);
        key(Qt::Key_2); // before any key 1: measured from 0
        // The difference is kept in samples and shown in seconds: 30 - 0 = 30 samples, which is
        // 3.000 s.
        QCOMPARE(viewerState.TimeDiff, 30.0);
        QCOMPARE(slot(3), QStringLiteral("Secs = 3.000"));

        setView(100, 150, 123.4);
        key(Qt::Key_1);
        QCOMPARE(viewerState.TimePoint1, 123.4);
        QCOMPARE(slot(1), QStringLiteral("(Inp 1) 12.340"));
        setView(100, 150, 140.5);
        key(Qt::Key_2);
        QCOMPARE(viewerState.TimePoint2, 140.5);
        QCOMPARE(slot(2), QStringLiteral("(Inp 2) 14.050"));
        QCOMPARE(slot(3), QStringLiteral("Secs = 1.710"));
        // 140.5 - 123.4 is not exact in binary floating point, so an explicit tolerance is used;
        // 17.1 samples reads as 1.710 s.
        QVERIFY(qAbs(viewerState.TimeDiff - 17.1) < 1e-9);
        // Neither key moves the cursor or the window.
        QCOMPARE(chart()->cursorPosition(), 140.5);
        QCOMPARE(chart()->viewLeft(), 100.0);

        const QList<StripChart::Mark> t = texts();
        // The first press of key 2 left two captioned marks, point 2 and its difference, so the
        // marks for this round start at index 2.
        QCOMPARE(t.size(), 5); // two from the first key 2, then 1, 2 and the difference
        const StripChart::Mark one = t[2], two = t[3], diff = t[4];
        QCOMPARE(one.text, QStringLiteral("*"));
        QCOMPARE(one.colour, QColor(0x008000));
        QCOMPARE(one.style, 3);
        QCOMPARE(one.x, 123.4);
        // The captions are set about the cursor height of 60: point 1 at 55, point 2 at 65 and the
        // difference at 70.
        QCOMPARE(one.y, 55.0);
        QCOMPARE(two.colour, QColor(0xFF0000));
        QCOMPARE(two.style, 3);
        QCOMPARE(two.y, 65.0);
        QCOMPARE(diff.text, QStringLiteral("1.710"));
        QCOMPARE(diff.colour, QColor(0x0000FF));
        QCOMPARE(diff.style, 0);
        QCOMPARE(diff.y, 70.0);
    }

    void notes()
    {
        app.DataLog = makeLog(20);
        open();
        trigger("Notes_Ins"); // empty information box: no prompt
        QVERIFY(prompts.inputPrompts.isEmpty());
        key(Qt::Key_Space);
        const ByteText log = app.DataLog;
        const QString text = info()->toPlainText();

        // Answers are used in order, so "fuel map 2" goes in first. Each note is put at the top,
        // so the later note ends up first.
        prompts.inputs = {QStringLiteral("fuel map 2"), QStringLiteral("second run")};
        trigger("Notes_Ins");
        trigger("Notes_Ins");
        QCOMPARE(prompts.inputPrompts, QStringList({"Insert Notes in DATA LOG", "Insert Notes in DATA LOG"}));
        // In the box, lines end in a single newline, while the log itself gets CRLF line ends.
        QCOMPARE(info()->toPlainText(), "NOTES: second run\n\nNOTES: fuel map 2\n\n" + text);
        QCOMPARE(app.DataLog, "NOTES: second run\r\n\r\nNOTES: fuel map 2\r\n\r\n" + log);

        // An empty answer or a cancelled box changes nothing.
        const ByteText noted = app.DataLog;
        // One empty answer serves the first prompt; with none left, the second prompt counts as
        // cancelled.
        prompts.inputs = {QString()};
        trigger("Notes_Ins");
        trigger("Notes_Ins");
        QCOMPARE(app.DataLog, noted);
        QVERIFY(prompts.boxes.isEmpty());

        // Saved, the notes come ahead of the log and read back whole.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("noted.KXL"));
        prompts.saveNames = {path};
        button("BufferSave")->click();
        // The saved file holds the log including its notes.
        QCOMPARE(readLogFile(path).dataLog, noted);
        QVERIFY(readLogFile(path).dataLog.startsWith("NOTES: second run\r\n\r\nNOTES: fuel map 2\r\n\r\nNOTE LINE"));
    }

    void noteWithAQuoteIsRefused()
    {
        app.DataLog = makeLog(20);
        open();
        key(Qt::Key_Space);
        const ByteText log = app.DataLog;
        const QString text = info()->toPlainText();
        // A note holding a double quote is refused with an exclamation box, and neither the log
        // nor the box changes.
        prompts.inputs = {QStringLiteral("boost \"high\"")};
        trigger("Notes_Ins");
        QCOMPARE(prompts.boxes.size(), 1);
        QCOMPARE(prompts.boxes[0].icon, BoxIcon::Exclamation);
        QVERIFY(prompts.boxes[0].text.contains(QStringLiteral("double quote")));
        QCOMPARE(app.DataLog, log);
        QCOMPARE(info()->toPlainText(), text);
        // What is kept still reads back whole.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("noted.KXL"));
        // The kept log contains no quote, so it writes and reads back byte for byte.
        QVERIFY(writeLogFile(path, app.DataLog).ok);
        QCOMPARE(readLogFile(path).dataLog, log);
    }

    // Notes added to a log no file holds (an upload that could not be written) are asked about
    // on closing: Save saves, Discard closes, Cancel (or a cancelled save) keeps the window and
    // its log. (Notes on a log opened from a file go back into it: notesGoBackIntoTheOpenedFile.)
    void unsavedNotesAreAskedAbout_data() { unsavedWorkRows(); }
    // The rows come from unsavedWorkRows and give the box answer, whether a save name is queued,
    // whether the Quit button or the window's close is used, and whether the window should end up
    // closed.
    void unsavedNotesAreAskedAbout()
    {
        QFETCH(int, answer);
        QFETCH(bool, chooseFile);
        QFETCH(bool, byExit);
        QFETCH(bool, closes);
        QTemporaryDir dir;
        app.DataLog = makeLog(20);
        // The log counts as held by no file, so notes added to it stay unsaved.
        app.DataLogUnsaved = true;
        open();
        key(Qt::Key_Space);
        prompts.inputs = {QStringLiteral("fuel map 2")};
        trigger("Notes_Ins");
        QVERIFY(app.DataLogUnsaved);
        const ByteText noted = app.DataLog;

        const QString saved = dir.filePath(QStringLiteral("noted.KXL"));
        if (chooseFile)
            prompts.saveNames = {saved};
        // Only one answer is queued, so the test also checks that exactly one question box
        // appears.
        prompts.answers = {BoxAnswer(answer)};
        if (byExit)
            button("Quit")->click();
        else
            viewer->close();
        QCOMPARE(prompts.boxes.size(), 1);
        QCOMPARE(prompts.boxes[0].icon, BoxIcon::Question);
        QVERIFY(prompts.boxes[0].text.contains(QStringLiteral("not saved")) ||
                prompts.boxes[0].text.contains(QStringLiteral("no file has")));
        // Closing can finish after the event loop runs, so pending events, including deferred
        // deletion, are processed before checking whether the guarded pointer has gone null.
        QTest::qWait(0);
        QCOMPARE(viewer.isNull(), closes);
        QCOMPARE(QFile::exists(saved), chooseFile);
        if (chooseFile)
            QCOMPARE(readLogFile(saved).dataLog, noted);
        QCOMPARE(app.DataLog, noted); // the log stays in memory either way
        if (!closes) {
            QVERIFY(viewer->isVisible());
            QVERIFY(app.DataLogUnsaved);
        }
    }

    // Notes on a log opened from a file are saved into that file, by Save Log and by the
    // question on closing, without its name being asked again; a save that is not for notes
    // offers the log's own file.
    void notesGoBackIntoTheOpenedFile_data()
    {
        QTest::addColumn<bool>("byCloseQuestion");
        QTest::newRow("Save Log") << false;
        QTest::newRow("closing, Save") << true;
    }
    void notesGoBackIntoTheOpenedFile()
    {
        QFETCH(bool, byCloseQuestion);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run3.KXL"));
        // The log is first written to a real file, so opening it gives the viewer a file of its
        // own to save back into.
        QVERIFY(writeLogFile(path, makeLog(20)));
        prompts.openNames = {path};
        open();
        trigger("OPenLOG");
        // The open dialog recorded its own folder; clearing the record leaves only dialogs shown
        // after the notes to be checked.
        prompts.dialogFolders.clear();
        prompts.inputs = {QStringLiteral("fuel map 2")};
        trigger("Notes_Ins");
        const ByteText noted = app.DataLog;
        if (byCloseQuestion) {
            prompts.answers = {BoxAnswer::Save};
            viewer->close();
            QTest::qWait(0);
            QVERIFY(!viewer);
        } else {
            button("BufferSave")->click();
        }
        // No file dialog may appear in either path; on failure, the message lists the folders the
        // dialogs were opened on.
        QVERIFY2(prompts.dialogFolders.isEmpty(), qPrintable(prompts.dialogFolders.join(QLatin1Char('|'))));
        QCOMPARE(readLogFile(path).dataLog, noted);
        QVERIFY(!app.DataLogUnsaved);
        if (byCloseQuestion)
            return;
        // Nothing new to save: Save Log is a save-as that offers the log's own file.
        button("BufferSave")->click();
        QCOMPARE(prompts.dialogFolders, QStringList{path});
    }

    // Nothing asks when the log is on disk as it stands: opened, uploaded and saved at once, or
    // noted and then saved.
    void savedLogClosesWithoutAsking()
    {
        QTemporaryDir dir;
        app.DataLog = makeLog(20);
        // With a path set, the log counts as on disk, and the title shows that path after the
        // application name.
        app.DataLogPath = dir.filePath(QStringLiteral("2026-03-04_09-05-07_last.KXL"));
        open();
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Quarvelin LOGGER  - ") + app.DataLogPath);
        key(Qt::Key_Space);
        // close returns true when nothing stops the window from closing.
        QVERIFY(viewer->close());
        QTest::qWait(0);
        QVERIFY(!viewer);

        open();
        key(Qt::Key_Space);
        prompts.inputs = {QStringLiteral("second run")};
        trigger("Notes_Ins");
        prompts.saveNames = {dir.filePath(QStringLiteral("noted.KXL"))};
        // Saving under a new name moves the title to that file, and afterwards closing asks
        // nothing.
        trigger("SaveLog");
        QCOMPARE(viewer->windowTitle(),
                 QStringLiteral("Quarvelin LOGGER  - ") + dir.filePath(QStringLiteral("noted.KXL")));
        QVERIFY(viewer->close());
        QVERIFY(prompts.boxes.isEmpty());
    }

    // Opening another log over unsaved notes asks first; Cancel keeps the noted log.
    void openingOverUnsavedNotesAsks()
    {
        app.DataLog = makeLog(20);
        open();
        key(Qt::Key_Space);
        prompts.inputs = {QStringLiteral("fuel map 2")};
        trigger("Notes_Ins");
        const ByteText noted = app.DataLog;
        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral("other.KXL"));
        QVERIFY(writeLogFile(other, makeLog(5)));
        prompts.openNames = {other};
        // Cancel is the only answer queued, for the question about the unsaved notes.
        prompts.answers = {BoxAnswer::Cancel};
        trigger("OPenLOG");
        QCOMPARE(prompts.boxes.size(), 1);
        // The queued open name is still there, so no file dialog took it.
        QVERIFY(prompts.boxes[0].text.endsWith(QStringLiteral("Save it before opening another log?")));
        QCOMPARE(app.DataLog, noted);
        QCOMPARE(prompts.openNames, QStringList{other}); // no dialog was shown
    }

    // A log holding a double quote cannot be saved whole: the save says why and writes nothing.
    void saveRefusesALogWithAQuote()
    {
        // A quote appended after the last record is enough to make the save refuse.
        app.DataLog = makeLog(5) + "\"";
        app.DataLogUnsaved = true;
        open();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quoted.KXL"));
        prompts.saveNames = {path};
        trigger("SaveLog");
        QCOMPARE(prompts.boxes.size(), 1);
        QCOMPARE(prompts.boxes[0].icon, BoxIcon::Exclamation);
        QVERIFY(prompts.boxes[0].text.contains(QStringLiteral("double quote")));
        QVERIFY(!QFile::exists(path));
        QVERIFY(app.DataLogUnsaved);
    }

    // The File menu's Logs Folder changes where the next upload is written.
    void logsFolderFromTheFileMenu()
    {
        QTemporaryDir dir;
        open();
        // The chosen folder is stored in the application settings, and a box reports the new
        // folder.
        prompts.folderNames = {dir.path()};
        trigger("LogsFolder");
        QCOMPARE(LogKeeper::storedFolder(*openAppSettings()), dir.path());
        QCOMPARE(prompts.boxes.size(), 1);
        QVERIFY(prompts.boxes[0].text.contains(dir.path()));
        trigger("LogsFolder"); // cancelled: nothing changes
        QCOMPARE(LogKeeper::storedFolder(*openAppSettings()), dir.path());
        // Settings persist beyond the per-test reset in init, so the stored folder is removed to
        // keep it out of later runs.
        openAppSettings()->remove(QStringLiteral("Logs"));
    }

    void clearLogFile()
    {
        app.DataLog = makeLog(200);
        // Start and zero marks are set before opening to check that clearing leaves them as they
        // were.
        viewerState.StartMark = 12;
        viewerState.ZeroMark = 34;
        open();
        key(Qt::Key_Space);
        // Clearing empties the box, the log, the chart and its marks, and drops the file name from
        // the title.
        trigger("ClearLOGfile");
        QVERIFY(info()->toPlainText().isEmpty());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Quarvelin LOGGER"));
        QVERIFY(app.DataLog.isEmpty());
        QCOMPARE(chart()->pointCount(), 0);
        QVERIFY(chart()->marks().isEmpty());
        QCOMPARE(viewerState.StartMark, 12.0);
        QCOMPARE(viewerState.ZeroMark, 34.0);
        trigger("ReLoad_LOG"); // nothing left to load
        QCOMPARE(chart()->pointCount(), 0);
    }

    void printingToAPdf()
    {
        // The marker changes give the printed chart some marks as well as plain traces.
        openGraph(makeLog(300, {0, 0, 1, 2}));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.pdf"));
        // The chooser stands in for the printer dialog and returns a printer writing a PDF into
        // the temporary folder.
        viewer->setPrinterChooser([path](QWidget*) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return printer;
        });
        trigger("PrintChart");
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.size() > 1000);
        // A PDF file begins with "%PDF-", and a size over 1000 bytes shows that a page was drawn
        // into it.
        QVERIFY(pdf.read(5) == "%PDF-");
        QCOMPARE(prompts.beeps, 0);

        // Cancelling the printer choice prints nothing and says nothing.
        viewer->setPrinterChooser([](QWidget*) { return std::unique_ptr<QPrinter>(); });
        // An empty printer from the chooser counts as a cancelled choice.
        trigger("PrintChart");
        QCOMPARE(prompts.beeps, 0);
        QVERIFY(prompts.boxes.isEmpty());
    }

    // No printer installed: the chart goes to a PDF file the user names; a print that fails
    // says so.
    void printingWithoutAPrinter()
    {
        openGraph(makeLog(300));
        // With no printer reported, printing asks for a PDF file name through the save prompt
        // instead.
        viewer->setPrinterCheck([] { return false; });
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.pdf"));
        // The first name works; the second points into a folder that does not exist, so the second
        // print fails.
        prompts.saveNames = {path, dir.filePath(QStringLiteral("no such folder/chart.pdf"))};
        trigger("PrintChart");
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        QVERIFY(prompts.boxes.isEmpty());

        // A failed print beeps once and shows a box whose detail names the path that could not be
        // written.
        trigger("PrintChart");
        QCOMPARE(prompts.beeps, 1);
        QCOMPARE(prompts.boxes.size(), 1);
        QCOMPARE(prompts.boxes[0].text, QStringLiteral("The chart could not be printed."));
        QVERIFY(prompts.boxes[0].detail.contains(QStringLiteral("no such folder")));

        trigger("PrintChart"); // cancelled: nothing more
        QCOMPARE(prompts.boxes.size(), 1);
    }

    void helpBox()
    {
        open();
        trigger("Quick_Keys");
        QCOMPARE(prompts.boxes.size(), 1);
        // The help text uses CRLF line ends and ends on a tab.
        const QString expected = QStringLiteral("- LOG Viewer Navigation Quick Keys -\r\n"
                                                "\t  ARROW KEYS   - Move Cursor forward & back\r\n"
                                                "\t  (<) - Fine Cursor Decrement  (>) - Fine Cursor Increment\r\n"
                                                "\t  (-) - Extra Fine Decrement    (+) - Extra Fine Increment\r\n"
                                                "\t  (PgUP) &  (PgDn)  - Move Cursor between LOG pages\r\n"
                                                "\t  (R) - ReDraw Full LOG,  (B) - Go to beginning of LOG\r\n"
                                                "\t  (E) - Go to end of LOG, (Space Bar) to zoom\r\n"
                                                "\r\n"
                                                "\t  (S) - Mark start of LOG & (F) - Mark Finish of LOG to view\r\n"
                                                "\t  (V) - View Marked LOG\r\n"
                                                "\r\n"
                                                "- Short Cut Calculation Keys -\r\n"
                                                "\t  (1)- Insert time point 1  (2)- Insert point 2 & Calculate\r\n"
                                                "\t  (0)- Insert ZERO time marker \r\n"
                                                "\t");
        QCOMPARE(prompts.boxes[0].text, expected);
    }

    void chartNotifications()
    {
        openGraph(makeLog(500));
        chart()->setCursorPosition(77);
        // The chart's signals are emitted directly, standing in for mouse work on the chart: a
        // cursor move updates the seconds read-out and puts the dragging hint in slot 6.
        emit chart()->cursorMoved(77, 40);
        QCOMPARE(slot(8), QStringLiteral("Secs 7.700"));
        QCOMPARE(slot(6), QStringLiteral("Hold 'Right' Mouse button down to move Graph around & 'Space Bar' to zoom"));
        chart()->setFocus();
        // A mouse notification clears the hint and sends the focus back to the information box,
        // even though the chart had taken it just before.
        emit chart()->chartMouse(1, 0, 10, 10);
        QVERIFY(slot(6).isEmpty());
        QCOMPARE(viewer->focusWidget(), info());
    }
};

// QTEST_MAIN creates the application object and runs the private slots as tests; the moc file is
// included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestViewerCommands)
#include "TestViewerCommands.moc"
