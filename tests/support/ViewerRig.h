#pragma once
// The log viewer for the window tests: its own program state, recorded prompts and hand-backs,
// and its elements found by object name, as a user meets them. A test class derives from it.
#include "core/base/AppState.h"
#include "core/chart/ViewerState.h"
#include "support/HandBackRecorder.h"
#include "support/RecordingPrompts.h"
#include "ui/viewer/LogViewer.h"
#include "ui/viewer/StripChart.h"

#include <QPointer>
#include <QTest>

struct ViewerRig {
    AppState app;
    ViewerState viewerState;
    RecordingPrompts prompts;
    HandBackRecorder main;
    QPointer<LogViewer> viewer;

    template <typename T> T* find(const QString& name) const
    {
        T* w = viewer->findChild<T*>(name);
        if (!w)
            qFatal("no element %s", qPrintable(name));
        return w;
    }
    StripChart* chart() const { return find<StripChart>(QStringLiteral("Strip1")); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(viewer, Qt::Key(k), mods); }

    void open()
    {
        viewer = new LogViewer(app, viewerState, prompts, main);
        viewer->show();
    }
    // Opens the viewer on a log, loads it with Space and turns to graph view with I.
    void openGraph(const ByteText& log)
    {
        app.DataLog = log;
        open();
        key(Qt::Key_Space);
        key(Qt::Key_I);
        QCOMPARE(viewer->layout(), LogViewer::Layout::Graph);
    }
};
