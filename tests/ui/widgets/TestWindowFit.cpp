// Every window fits the screen's free area with its frame: run under a real window manager
// on a 1366x768 display with a panel (tools/with-window-manager.sh); offscreen it is skipped,
// except the size the viewer keeps between openings.
#include "core/base/AppSettings.h"
#include "core/chart/ViewerState.h"
#include "core/port/DeviceMap.h"
#include "core/port/ScriptedPort.h"
#include "support/HandBackRecorder.h"
#include "support/RecordingPrompts.h"
#include "ui/programmer/ConfigProgrammer.h"
#include "ui/shell/MainWindow.h"
#include "ui/updater/FirmwareUpdater.h"
#include "ui/viewer/LogViewer.h"
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

class TestWindowFit : public QObject {
    Q_OBJECT
    AppState m_app;
    ScriptedPort m_port;
    RecordingPrompts m_prompts;
    DeviceMap m_devices;
    ViewerState m_viewerState;
    HandBackRecorder m_main;

    QWidget* make(const QString& which)
    {
        if (which == QLatin1String("main window")) {
            auto* w = new MainWindow(m_app, m_prompts, m_devices);
            w->load();
            return w;
        }
        if (which == QLatin1String("viewer"))
            return new LogViewer(m_app, m_viewerState, m_prompts, m_main);
        if (which == QLatin1String("programmer"))
            return new ConfigProgrammer(m_app, m_prompts, m_main);
        return new FirmwareUpdater(m_app, m_prompts, m_main);
    }

private slots:
    void initTestCase() { m_app.MSComm1 = &m_port; }

    void fitsWithItsFrame_data()
    {
        QTest::addColumn<QString>("which");
        for (const char* w : {"main window", "viewer", "programmer", "updater"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void fitsWithItsFrame()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a window manager on X (tools/with-window-manager.sh)");
        QFETCH(QString, which);
        openAppSettings()->remove(QStringLiteral("Viewer"));
        QPointer<QWidget> w = make(which);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect area = w->screen()->availableGeometry();
        QVERIFY2(area.height() < w->screen()->geometry().height(), "no panel takes room on this screen");
        // Framed by the window manager, then fitted.
        QTRY_VERIFY_WITH_TIMEOUT(w->frameGeometry().height() > w->geometry().height(), 3000);
        QTRY_VERIFY2_WITH_TIMEOUT(area.contains(w->frameGeometry()),
                                  qPrintable(QStringLiteral("frame %1,%2 %3x%4 in %5x%6 at %7,%8")
                                                 .arg(w->frameGeometry().x())
                                                 .arg(w->frameGeometry().y())
                                                 .arg(w->frameGeometry().width())
                                                 .arg(w->frameGeometry().height())
                                                 .arg(area.width())
                                                 .arg(area.height())
                                                 .arg(area.x())
                                                 .arg(area.y())),
                                  3000);
        // Every element inside the window is inside the screen's free area too (the viewer's
        // bottom row of display options and Clear chart, the programmer's buttons).
        for (QWidget* child : w->findChildren<QWidget*>()) {
            if (!child->isVisible() || child->isWindow() || child->width() == 0)
                continue;
            const QRect onScreen(child->mapToGlobal(QPoint(0, 0)), child->size());
            QVERIFY2(onScreen.bottom() <= area.bottom(),
                     qPrintable(child->objectName() + QStringLiteral(" is cut off")));
        }
        delete w.data();
    }

    // The viewer opens at the size it was left at.
    void viewerKeepsItsSize()
    {
        openAppSettings()->remove(QStringLiteral("Viewer"));
        QPointer<LogViewer> viewer = new LogViewer(m_app, m_viewerState, m_prompts, m_main);
        viewer->show();
        const QSize first = viewer->size();
        const QSize smaller = (first - QSize(100, 60)).expandedTo(viewer->minimumSizeHint());
        if (smaller == first)
            QSKIP("the screen is too small for the viewer to be made smaller");
        viewer->resize(smaller);
        QVERIFY(viewer->close());
        QTRY_VERIFY(!viewer); // closes by itself (WA_DeleteOnClose)
        viewer = new LogViewer(m_app, m_viewerState, m_prompts, m_main);
        viewer->show();
        QCOMPARE(viewer->size(), smaller);
        // A size written by hand that is no size is left aside.
        openAppSettings()->setValue("Viewer/Size", "huge");
        delete viewer.data();
        viewer = new LogViewer(m_app, m_viewerState, m_prompts, m_main);
        viewer->show();
        QCOMPARE(viewer->size(), first);
        delete viewer.data();
    }
};

QTEST_MAIN(TestWindowFit)
#include "TestWindowFit.moc"
