// A log uploaded from the simulated dash through the real main window and port, opened in the
// viewer with the next key, loaded with Space and read at the cursor.
#include "app/Editor.h"
#include "core/logs/FormatReading.h"
#include "core/logs/LogSeries.h"
#include "sim/DashSimulator.h"
#include "sim/LogGenerator.h"
#include "sim/LogUploadSim.h"
#include "support/RecordingPrompts.h"
#include "ui/shell/MainWindow.h"
#include "ui/viewer/LogViewer.h"
#include "ui/viewer/StripChart.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/SoundPlayer.h"
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {
// Given to Editor in place of a real player. playToEnd plays nothing and returns false.
struct SilentSound : SoundPlayer {
    bool playToEnd(const QString&) override { return false; }
};

// Finds the visible top-level widget named Form4. Returns null if there is none, or if that widget
// is not a LogViewer.
LogViewer* openViewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form4") && w->isVisible())
            return qobject_cast<LogViewer*>(w);
    return nullptr;
}
} // namespace

class TestViewerE2E : public QObject {
    Q_OBJECT
private slots:
    void uploadedLogReadsAtTheCursor()
    {
        RecordingPrompts prompts;
        SilentSound sound;
        Editor editor(Editor::Options{.demo = true}, &prompts, &sound);
        MainWindow& main = *editor.main;
        editor.start();
        QVERIFY(editor.state.Connected);
        // Sending 'L' is only useful once LoadlastLOG is enabled, which may come after Connected.
        QTRY_VERIFY_WITH_TIMEOUT(main.LoadlastLOG->isEnabled(), 3000);

        // The dash then holds only the drag-strip log, so the upload's content is known.
        editor.simulator->withDash(
            [](SimDash& dash) { dash.handler<LogUploadSim>()->setLogs({LogGenerator().dragStripLog()}); });
        QTest::keyClick(&main, Qt::Key_L);
        QTRY_VERIFY_WITH_TIMEOUT(editor.state.ViewPending, 30000);
        QTest::keyClick(&main, Qt::Key_Space); // the next key opens the viewer
        // QPointer turns null when the viewer is destroyed, which is what the wait after Quit
        // relies on.
        QPointer<LogViewer> viewer = openViewer();
        QVERIFY(viewer);
        QVERIFY(!main.isVisible());

        // What the viewer should read: the same log decoded without a window.
        LogHeaderState state;
        LogSeries series;
        // The uploaded log is decoded here without any window, to give the values each label must
        // show.
        QVERIFY(decodeLog(editor.state.DataLog, state, series).status.ok());
        QVERIFY(series.count() > 100);
        // Formats one sample with its channel type, the pressure unit and the lap mode, the same
        // way the labels are formatted.
        auto expected = [&](int channel, int sample) {
            return toDisplay(FormatReading(state.ChannelType[size_t(channel)],
                                           series.channels[size_t(channel)][size_t(sample)], state.pressureInBar(),
                                           state.lapMode()));
        };
        auto label = [&](int channel) {
            // Labels are numbered from 1, so channel 0 is DaTa_1.
            return viewer->findChild<ClickLabel*>(QStringLiteral("DaTa_%1").arg(channel + 1))->text();
        };
        auto* chart = viewer->findChild<StripChart*>(QStringLiteral("Strip1"));

        // Space loads the log into the chart, one point per decoded sample.
        QTest::keyClick(viewer, Qt::Key_Space);
        QCOMPARE(chart->pointCount(), int(series.count()));
        QTest::keyClick(viewer, Qt::Key_I); // graph view
        chart->setCursorPosition(99);
        // The cursor goes from 99 to 100, so every label must show sample 100 and caption 8 must
        // show 10.000 seconds.
        QTest::keyClick(viewer, Qt::Key_Right);
        QCOMPARE(chart->captionText(8), QStringLiteral("Secs 10.000"));
        for (int ch = 0; ch < 33; ++ch)
            QCOMPARE(label(ch), expected(ch, 100));
        // The dash's drag-strip marks are on the chart.
        bool started = false;
        for (const StripChart::Mark& m : chart->marks())
            started = started || m.text == QLatin1String("Start");
        QVERIFY(started);

        // Quitting must destroy the viewer, show the main window again and restart its update
        // timer. No message box may have been recorded during the whole run.
        viewer->Quit->click();
        QTRY_VERIFY(!viewer);
        QVERIFY(main.isVisible());
        QVERIFY(main.UpDATE_Timer->isActive());
        main.disconnectDash();
        QVERIFY(prompts.boxes.isEmpty());
    }
};

// QTEST_MAIN creates a QApplication here, because this test shows real windows.
QTEST_MAIN(TestViewerE2E)
#include "TestViewerE2E.moc"
