/*
 * Drives the log viewer window the way a user meets it, finding its check boxes, labels, buttons,
 * actions and timers by object name through the ViewerRig helpers open(), find() and chart().
 * init() resets the shared app, viewer and prompt state before every slot and every data row, and
 * cleanup() deletes any viewer still alive, so no test sees another's window or log. Prompts stand
 * in for the file dialogs: a name queued in openNames or saveNames is what the dialog returns, and
 * an empty queue acts as a cancel. Fixture logs come from the folder named by DASH_FIXTURES.
 */
#include "core/base/AppState.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogSeries.h"
#include "support/RecordingPrompts.h"
#include "support/ViewerRig.h"
#include "ui/viewer/LogViewer.h"
#include "ui/viewer/StripChart.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/ShapeWidget.h"

#include "core/base/AppSettings.h"
#include "core/chart/ChannelTable.h"
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Joins DASH_FIXTURES and the name with a slash; with the variable unset the result is "/name", so
// the fixture tests then fail to read their files.
QString fixture(const char* name)
{
    return qEnvironmentVariable("DASH_FIXTURES") + QLatin1Char('/') + QLatin1String(name);
}

// Keeps only the decoded data log, which tests assign to app.DataLog before open() so the viewer
// starts with a log in memory and no dialog.
ByteText fixtureLog(const char* name)
{
    const LogFileRead read = readLogFile(fixture(name));
    return read.dataLog;
}

} // namespace

// The viewer window found by object names, as a user meets it.
class TestLogViewer : public QObject, public ViewerRig {
    Q_OBJECT

    QCheckBox* box(int number) const { return find<QCheckBox>(QStringLiteral("Func_%1").arg(number)); }
    QAction* menuItem(const char* name) const { return find<QAction>(QLatin1String(name)); }
    // Channels are counted from 0 while the Func_ boxes are counted from 1, so box(n) controls
    // channel n - 1.
    bool shown(int channel) const { return chart()->trace(channel).visible; }

private slots:
    // main.calls is cleared here so closing() compares only the calls made by its own row.
    void init()
    {
        app = AppState();
        viewerState = ViewerState();
        prompts = RecordingPrompts();
        main.calls.clear();
    }
    void cleanup()
    {
        // viewer is a guarded pointer that goes null once the window has deleted itself, for
        // example after closing(), so only a live viewer is deleted here.
        if (viewer)
            delete viewer.data();
    }

    void opensWithChannels7To32HiddenAndOptionsUnticked()
    {
        open();
        QCOMPARE(viewer->objectName(), QStringLiteral("Form4"));
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Quarvelin LOG Viewer v1.2"));
        // All 33 channels: only channels 0..6 start ticked and drawn, and every fill marker starts
        // dark grey.
        for (int ch = 0; ch < 33; ++ch) {
            QCOMPARE(box(ch + 1)->isChecked(), ch < 7);
            QCOMPARE(shown(ch), ch < 7);
            QCOMPARE(find<ShapeWidget>(QStringLiteral("Shape_%1").arg(ch))->colour(), QColor(0x404040));
        }
        for (const char* name : {"Grid_Color", "Check_back", "CheckLINE", "CheckALL"})
            QVERIFY(!find<QCheckBox>(QLatin1String(name))->isChecked());
        QCOMPARE(find<QCheckBox>(QStringLiteral("CheckALL"))->text(), QStringLiteral("Tick 7 - 32"));
        QCOMPARE(chart()->backColour(), QColor(0xC0C0C0));
        QCOMPARE(chart()->gridColour(), QColor(0xFFFFFF));
        QCOMPARE(chart()->trace(12).width, 1);
        QCOMPARE(chart()->pointCount(), 0);
        // Channel colours on the boxes and labels, with black or white text, whichever reads
        // better (blue on yellow and red on dark grey read poorly).
        auto* label = find<ClickLabel>(QStringLiteral("DaTa_5"));
        QCOMPARE(backgroundOf(label), QColor(0xFFFF00));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(backgroundOf(box(1)), QColor(0xFF0000));
        QCOMPARE(box(33)->palette().color(QPalette::WindowText), QColor(0xFFFFFF));
        // The tick box shows on a black row too, unticked: drawn in the row's text colour.
        QVERIFY(!box(15)->isChecked());
        // Counts pixels brighter than grey 200 in the box's leftmost 16 columns; at least 12 of
        // them show the unticked box on its black row, and the count is printed on failure.
        const QImage row = box(15)->grab().toImage();
        int light = 0;
        for (int y = 0; y < row.height(); ++y)
            for (int x = 0; x < std::min(16, row.width()); ++x)
                light += qGray(row.pixel(x, y)) > 200;
        QVERIFY2(light >= 12, qPrintable(QString::number(light)));
        QCOMPARE(chart()->trace(0).colour, QColor(0xFF0000));
        // Nothing to load: the button offers the information text and no prompt runs.
        QCOMPARE(find<QPushButton>(QStringLiteral("BUFFERload"))->text(), QStringLiteral("View &Info"));
        // With DataLog empty the LoadPrompt timer is never started.
        QVERIFY(!find<QTimer>(QStringLiteral("LoadPrompt"))->isActive());
    }

    // The daylight look ([Display] Theme=daylight, View > Daylight Look): a white chart with
    // traces dark enough to see on it, thick lines and bold labels; kept between runs, and the
    // classic look back when it is unticked.
    void daylightLook()
    {
        // Written before open() so the viewer picks the look up when it is built; the setting
        // lives outside the test, hence the remove at the end.
        openAppSettings()->setValue("Display/Theme", "daylight");
        open();
        QVERIFY(menuItem("DaylightLook")->isChecked());
        QCOMPARE(chart()->backColour(), QColor(0xFFFFFF));
        for (int ch = 0; ch < 33; ++ch) {
            QVERIFY(chart()->trace(ch).width >= 2);
            // Masking with 0xFFFFFF drops the alpha before the contrast ratio against white is
            // taken; the failing channel number is printed.
            QVERIFY2(ChannelTable::contrast(chart()->trace(ch).colour.rgb() & 0xFFFFFF, 0xFFFFFF) >= 3.0,
                     qPrintable(QString::number(ch)));
            QVERIFY(box(ch + 1)->font().bold());
        }
        menuItem("DaylightLook")->trigger();
        QCOMPARE(chart()->backColour(), QColor(0xC0C0C0));
        QCOMPARE(chart()->trace(4).colour, QColor(0xFFFF00));
        QCOMPARE(chart()->trace(20).width, 1);
        QVERIFY(!box(1)->font().bold());
        // Unticking the item stores "classic" as the theme.
        QCOMPARE(openAppSettings()->value("Display/Theme").toString(), QStringLiteral("classic"));
        // Removing the group keeps later slots on the default classic look.
        openAppSettings()->remove("Display");
    }

    void menusAndButtonsCarryTheirCaptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // Menu actions by object name with their captions; "&" marks the shortcut letter, so
        // "Channel_2&4" underlines the 4.
        const char* const rows[][2] = {
            {"SaveLog", "&Save Log"},
            {"OPenLOG", "&Open Log"},
            {"PrintChart", "&Print Chart"},
            {"EXITlog", "E&xit"},
            {"Channel0", "Channel_&0"},
            {"Channel24", "Channel_2&4"},
            {"LogVisibleMax", "Log Visible Ma&x"},
            {"LogVisibleMin", "Log Visible Mi&n"},
            {"LogVisibleAvg", "Log Visible &Avg"},
            {"LOGinfo", "Log &Info"},
            {"RotateChart", "&Rotate Chart"},
            {"Notes_Ins", "Insert &Notes"},
            {"Insert_Stats", "Insert &Statistics"},
            {"ReLoad_LOG", "Re&Load Log File"},
            {"ClearLOGfile", "&Clear Log File"},
            {"Quick_Keys", "&Help"},
        };
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
        // Push buttons share the same two columns; the Quit button and the EXITlog action both
        // read "E&xit".
        const char* const buttons[][2] = {
            {"BufferOPEN", "Open Log"}, {"BufferSave", "Save Log"},   {"Command3", "ReDraw LOG"},
            {"PageBACK", "<<-- Page"},  {"PageNext", "Page -->>"},    {"PageSTart", "&Start"},
            {"PageEND", "E&nd"},        {"Zoom_Sel", "--> Zoom <--"}, {"Saved_View", "<-- View -->"},
            {"Quit", "E&xit"},
        };
        for (const auto& row : buttons)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
    void menusAndButtonsCarryTheirCaptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        open();
        // An action of that name is checked first, and only when none exists is the name looked up
        // as a push button.
        if (auto* a = viewer->findChild<QAction*>(name))
            QCOMPARE(a->text(), caption);
        else
            QCOMPARE(find<QPushButton>(name)->text(), caption);
    }
    void menuTitles()
    {
        open();
        const char* const menus[][2] = {{"File", "&File"},
                                        {"EditGraph", "&Edit"},
                                        {"VariableFill", "&Variable Fill"},
                                        {"View", "&View"},
                                        {"Tools", "&Tools"}};
        for (const auto& m : menus)
            QCOMPARE(find<QMenu>(QLatin1String(m[0]))->title(), QLatin1String(m[1]));
    }

    void displayOptions()
    {
        open();
        auto* grid = find<QCheckBox>(QStringLiteral("Grid_Color"));
        // The grid box toggles the grid between black and white.
        grid->click();
        QCOMPARE(chart()->gridColour(), QColor(Qt::black));
        grid->click();
        QCOMPARE(chart()->gridColour(), QColor(0xFFFFFF));

        auto* back = find<QCheckBox>(QStringLiteral("Check_back"));
        // The dark background turns channels 2, 14 and 26 white, leaves channel 3 at 0x00C000 and
        // selects channel 26; unticking restores the grey background and makes those channels
        // black.
        back->click();
        QCOMPARE(chart()->backColour(), QColor(0x404040));
        for (int ch : {2, 14, 26})
            QCOMPARE(chart()->trace(ch).colour, QColor(Qt::white));
        QCOMPARE(chart()->trace(3).colour, QColor(0x00C000));
        QCOMPARE(chart()->selectedChannel(), 26);
        back->click();
        QCOMPARE(chart()->backColour(), QColor(0xC0C0C0));
        for (int ch : {2, 14, 26})
            QCOMPARE(chart()->trace(ch).colour, QColor(Qt::black));

        auto* thick = find<QCheckBox>(QStringLiteral("CheckLINE"));
        // Thick lines widen only channels 0..12 to 2 pixels; the rest stay at 1.
        thick->click();
        for (int ch = 0; ch < 33; ++ch)
            QCOMPARE(chart()->trace(ch).width, ch <= 12 ? 2 : 1);
        thick->click();
        QCOMPARE(chart()->trace(0).width, 1);

        // Each trigger flips the orientation between 0 and 1.
        menuItem("RotateChart")->trigger();
        QCOMPARE(chart()->orientation(), 1);
        menuItem("RotateChart")->trigger();
        QCOMPARE(chart()->orientation(), 0);
    }

    void tickAllAndChannelBoxes()
    {
        open();
        auto* all = find<QCheckBox>(QStringLiteral("CheckALL"));
        // A box ticked by hand shows its channel alone.
        box(10)->click();
        QVERIFY(shown(9));
        QVERIFY(!shown(10));
        QCOMPARE(chart()->selectedChannel(), 9);

        // CheckALL ticks boxes 8..33, that is channels 7..32.
        all->click();
        for (int ch = 7; ch < 33; ++ch) {
            QVERIFY(box(ch + 1)->isChecked());
            QVERIFY(shown(ch));
        }
        box(20)->click(); // unticked by hand
        QVERIFY(!shown(19));
        // The second CheckALL click unticks all of channels 7..32, including the one already
        // unticked by hand, and leaves channels 0..6 as they were.
        all->click();
        for (int ch = 7; ch < 33; ++ch) {
            QVERIFY(!box(ch + 1)->isChecked());
            QVERIFY(!shown(ch));
        }
        for (int ch = 0; ch < 7; ++ch)
            QVERIFY(shown(ch));
        // A channel below 7 follows its own box.
        box(3)->click();
        QVERIFY(!shown(2));
    }

    void fillToggles()
    {
        open();
        auto* label = find<ClickLabel>(QStringLiteral("DaTa_1"));
        auto* marker = find<ShapeWidget>(QStringLiteral("Shape_0"));
        // Each click on a label toggles its channel's fill, and the fill marker switches between
        // the channel colour and dark grey.
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY(chart()->trace(0).fill);
        QCOMPARE(marker->colour(), QColor(0xFF0000));
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY(!chart()->trace(0).fill);
        QCOMPARE(marker->colour(), QColor(0x404040));

        // The Channel24 menu item fills channel 24 directly, while label DaTa_31 belongs to
        // channel 30.
        menuItem("Channel24")->trigger();
        QVERIFY(chart()->trace(24).fill);
        QCOMPARE(find<ShapeWidget>(QStringLiteral("Shape_24"))->colour(), QColor(0xFF80FF));
        QTest::mouseClick(find<ClickLabel>(QStringLiteral("DaTa_31")), Qt::LeftButton); // channel 30
        QVERIFY(chart()->trace(30).fill);
        // Clicks on DaTa_32 and DaTa_33 leave channels 31 and 32 without fill and their markers
        // grey.
        QTest::mouseClick(find<ClickLabel>(QStringLiteral("DaTa_32")), Qt::LeftButton); // channel 31: nothing
        QTest::mouseClick(find<ClickLabel>(QStringLiteral("DaTa_33")), Qt::LeftButton);
        QVERIFY(!chart()->trace(31).fill);
        QVERIFY(!chart()->trace(32).fill);
        QCOMPARE(find<ShapeWidget>(QStringLiteral("Shape_31"))->colour(), QColor(0x404040));
    }

    void openingAFixtureLogDecodesIt_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("firstCaption");
        QTest::newRow("drag strip") << QStringLiteral("dragstrip.KXL") << QStringLiteral("0. RPM");
        QTest::newRow("laps") << QStringLiteral("laps.KXL") << QStringLiteral("0. RPM");
    }
    void openingAFixtureLogDecodesIt()
    {
        QFETCH(QString, file);
        QFETCH(QString, firstCaption);
        const QString path = fixture(qPrintable(file));
        // The expected series is decoded independently from the same file, so the chart is checked
        // against the library decoder rather than fixed numbers.
        const ByteText expectedLog = readLogFile(path).dataLog;
        QVERIFY2(!expectedLog.isEmpty(), qPrintable(path));
        LogHeaderState state;
        LogSeries series;
        const LogDecodeResult expected = decodeLog(expectedLog, state, series);
        QVERIFY(expected.status.ok());

        open();
        // The queued path is what the open dialog hands back to the button.
        prompts.openNames << path;
        QTest::mouseClick(find<QPushButton>(QStringLiteral("BufferOPEN")), Qt::LeftButton);
        QCOMPARE(app.DataLog, expectedLog);
        QCOMPARE(chart()->pointCount(), int(series.count()));
        QCOMPARE(chart()->logLength(), int(series.count()));
        QCOMPARE(chart()->data().channel(3), series.channels[3]);
        QCOMPARE(box(1)->text(), firstCaption);
        QCOMPARE(chart()->captionText(6), QStringLiteral("* LOADED O.K. *"));
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Quarvelin LOGGER  - ") + path);
        QCOMPARE(find<QPushButton>(QStringLiteral("BUFFERload"))->text(), QStringLiteral("View &Info"));
        QVERIFY(find<QPlainTextEdit>(QStringLiteral("LogText"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("Quarvelin Dash Log")));
        QVERIFY(find<QPushButton>(QStringLiteral("BufferOPEN"))->isEnabled());
        QCOMPARE(chart()->backColour(), QColor(0xC0C0C0)); // the read-out turned it back
        // Opening a file leaves LogLoaded false, while ReLoad_LOG below sets it to true.
        QVERIFY(!viewer->loading().LogLoaded);
        QCOMPARE(prompts.beeps, 0);
        // Decoding the same log again from memory gives the same chart.
        menuItem("ReLoad_LOG")->trigger();
        QCOMPARE(chart()->pointCount(), int(series.count()));
        QVERIFY(viewer->loading().LogLoaded);
    }

    // Cancelling the open dialog used to empty DataLog; the log in memory now stays.
    void cancellingTheOpenDialogKeepsDataLog()
    {
        app.DataLog = fixtureLog("dragstrip.KXL");
        const ByteText before = app.DataLog;
        open();
        // No name is queued, so the dialog returns nothing and counts as a cancel.
        QTest::mouseClick(find<QPushButton>(QStringLiteral("BufferOPEN")), Qt::LeftButton);
        QCOMPARE(app.DataLog, before);
        QCOMPARE(chart()->captionText(6), QStringLiteral("* NO Data *"));
        QCOMPARE(chart()->backColour(), QColor(0xE0E0E0)); // until the next read-out
        // A file that cannot be read leaves it too, with a beep.
        prompts.openNames << QStringLiteral("/nonexistent/folder/none.KXL");
        menuItem("OPenLOG")->trigger();
        QCOMPARE(app.DataLog, before);
        QCOMPARE(chart()->captionText(6), QStringLiteral("* NO LOG loaded *"));
        QCOMPARE(prompts.beeps, 1);
        QVERIFY(find<QPushButton>(QStringLiteral("BufferOPEN"))->isEnabled());
        // A save after the cancel still writes the log.
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("kept.KXL"));
        prompts.saveNames << saved;
        // The save writes the kept DataLog, which reads back unchanged, and leaves the LogText
        // pane empty.
        QTest::mouseClick(find<QPushButton>(QStringLiteral("BufferSave")), Qt::LeftButton);
        QCOMPARE(readLogFile(saved).dataLog, before);
        QVERIFY(find<QPlainTextEdit>(QStringLiteral("LogText"))->toPlainText().isEmpty());
    }

    // Malformed content decoded from memory says so in the message slot (it used to load silently).
    void malformedLogFromMemorySaysNoLog()
    {
        // short_record.KXL holds a faulty record after three good ones.
        app.DataLog = fixtureLog("short_record.KXL");
        QVERIFY(!app.DataLog.isEmpty());
        open();
        // A log in memory that is not yet loaded turns the button caption to "&LOAD Log".
        QCOMPARE(find<QPushButton>(QStringLiteral("BUFFERload"))->text(), QStringLiteral("&LOAD Log"));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("BUFFERload")), Qt::LeftButton);
        QCOMPARE(chart()->captionText(6), QStringLiteral("* NO LOG loaded *"));
        QCOMPARE(chart()->pointCount(), 3); // the records before the faulty one stay
        QVERIFY(viewer->loading().LogLoaded);
        QCOMPARE(find<QPushButton>(QStringLiteral("BUFFERload"))->text(), QStringLiteral("View &Info"));
        // After the load the button is yellow and offers the information text again.
        QCOMPARE(LogViewer::buttonColour(find<QPushButton>(QStringLiteral("BUFFERload"))), QColor(0xFFFF00));
    }

    void loadPromptFlashesUntilLoaded()
    {
        app.DataLog = fixtureLog("dragstrip.KXL");
        open();
        auto* prompt = find<QTimer>(QStringLiteral("LoadPrompt"));
        QVERIFY(prompt->isActive());
        // Emitting timeout through invokeMethod steps the prompt without waiting out the 300 ms
        // interval.
        QCOMPARE(prompt->interval(), 300);
        auto* load = find<QPushButton>(QStringLiteral("BUFFERload"));
        QMetaObject::invokeMethod(prompt, "timeout");
        // Ticks alternate: red with the SPACE bar prompt in caption 6, then yellow with the
        // caption cleared.
        QCOMPARE(LogViewer::buttonColour(load), QColor(0xFF0000));
        QCOMPARE(chart()->captionText(6), QStringLiteral("Press SPACE bar to LOAD DataLog"));
        QMetaObject::invokeMethod(prompt, "timeout");
        QCOMPARE(LogViewer::buttonColour(load), QColor(0xFFFF00));
        QVERIFY(chart()->captionText(6).isEmpty());
    }

    void lineLabelClearsTheChartOnly()
    {
        app.DataLog = fixtureLog("dragstrip.KXL");
        open();
        menuItem("ReLoad_LOG")->trigger();
        QVERIFY(chart()->pointCount() > 0);
        // Clicking LINE_Label empties the chart's points but keeps the log in memory.
        QTest::mouseClick(find<ClickLabel>(QStringLiteral("LINE_Label")), Qt::LeftButton);
        QCOMPARE(chart()->pointCount(), 0);
        QVERIFY(!app.DataLog.isEmpty());
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("calls");
        // Each row names how the window is closed and the calls the main window must then record:
        // the close box only shows it again, while both Exit paths also report viewerQuit.
        QTest::newRow("close box") << QStringLiteral("close") << QStringList{QStringLiteral("show")};
        QTest::newRow("Exit button") << QStringLiteral("Quit")
                                     << QStringList{QStringLiteral("show"), QStringLiteral("viewerQuit")};
        QTest::newRow("Exit menu item") << QStringLiteral("EXITlog")
                                        << QStringList{QStringLiteral("show"), QStringLiteral("viewerQuit")};
    }
    void closing()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, calls);
        app.DataLog = fixtureLog("dragstrip.KXL");
        open();
        // The log is loaded first so that closing happens with LogLoaded set.
        menuItem("ReLoad_LOG")->trigger();
        QVERIFY(viewer->loading().LogLoaded);
        if (how == QLatin1String("close"))
            viewer->close();
        else if (how == QLatin1String("Quit"))
            QTest::mouseClick(find<QPushButton>(how), Qt::LeftButton);
        else
            menuItem("EXITlog")->trigger();
        QCOMPARE(main.calls, calls);
        QVERIFY(!viewer->isVisible());
        // Runs the pending deleteLater, after which the guarded pointer must be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(viewer.isNull()); // created afresh each time it opens
        // DataLog survives the viewer's deletion.
        QVERIFY(!app.DataLog.isEmpty());
    }
};

// The moc include is needed because the Q_OBJECT test class is defined in this .cpp file.
QTEST_MAIN(TestLogViewer)
#include "TestLogViewer.moc"
