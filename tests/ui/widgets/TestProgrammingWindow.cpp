// What the programmer and the updater share through one window shape, checked on both: a wait
// on the dash holds every command of the column and the close box, the daylight look, and a
// keyboard path down the column in the order it is drawn.
#include "core/base/AppSettings.h"
#include "core/port/ScriptedPort.h"
#include "support/HandBackRecorder.h"
#include "support/RecordingPrompts.h"
#include "ui/programmer/ConfigProgrammer.h"
#include "ui/updater/FirmwareUpdater.h"
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Builds one of the two windows over a scripted port. The prompts and the hand-back to the main
// window are recorded, so a test can count beeps and showings.
struct Rig {
    ScriptedPort port;
    AppState app;
    RecordingPrompts prompts;
    HandBackRecorder main;
    QPointer<ProgrammingWindow> w; // a window that closed has deleted itself
    ProgPanes* panes = nullptr;

    explicit Rig(const QString& which)
    {
        // The port is attached to app before either window is made, since both windows take app in
        // their constructors.
        app.MSComm1 = &port;
        if (which == QLatin1String("programmer")) {
            auto* p = new ConfigProgrammer(app, prompts, main);
            w = p;
            panes = &p->panes();
        } else {
            auto* u = new FirmwareUpdater(app, prompts, main);
            w = u;
            panes = &u->panes();
        }
    }
    // The delete runs in the destructor body, before prompts, main, app and port are destroyed. If
    // the window closed and deleted itself, the QPointer is null and deleting null does nothing.
    ~Rig() { delete w; }
    // These are the buttons in the order the tab test expects the focus chain to reach them.
    QList<QPushButton*> column() const
    {
        return {w->READecu_EEPROM, w->SENDecu_FILE, w->open, w->save, w->Note, w->RestoreBackup, w->EXIT};
    }
};

} // namespace

class TestProgrammingWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { openAppSettings()->remove("Display"); }

    void bothWindows_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("programmer") << QStringLiteral("programmer");
        QTest::newRow("updater") << QStringLiteral("updater");
    }

    void busyHoldsTheColumnAndTheCloseBox_data() { bothWindows_data(); }
    void busyHoldsTheColumnAndTheCloseBox()
    {
        QFETCH(QString, which);
        Rig rig(which);
        rig.w->show();
        QVERIFY(rig.w->open->isEnabled() && rig.w->EXIT->isEnabled());
        rig.panes->setBusy(true);
        for (QPushButton* b : rig.column())
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QCOMPARE(rig.w->cursor().shape(), Qt::BusyCursor);
        // close() returning false means the close was refused. The refusal beeps once, and the
        // main window is not handed back (shown stays 0).
        QVERIFY(!rig.w->close());
        QCOMPARE(rig.prompts.beeps, 1);
        QCOMPARE(rig.main.shown, 0);
        rig.panes->setBusy(false);
        // After the wait only these four are checked as enabled again; read, send and save are not
        // asserted.
        for (QPushButton* b : {rig.w->open, rig.w->Note, rig.w->RestoreBackup, rig.w->EXIT})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        QCOMPARE(rig.w->cursor().shape(), Qt::ArrowCursor);
    }

    void daylight_data() { bothWindows_data(); }
    void daylight()
    {
        QFETCH(QString, which);
        // The theme is written before the Rig is built, since the window is made with it in place.
        // cleanup() removes the Display group so that the next row starts from the default.
        openAppSettings()->setValue("Display/Theme", "daylight");
        Rig rig(which);
        const QPalette& p = rig.w->palette();
        // lightness() runs from 0 to 255, so a value above 230 is near white.
        QVERIFY(p.color(QPalette::Active, QPalette::Window).lightness() > 230);
        QCOMPARE(p.color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
        QVERIFY(rig.w->font().bold());
    }

    void tabGoesDownTheColumn_data() { bothWindows_data(); }
    void tabGoesDownTheColumn()
    {
        QFETCH(QString, which);
        Rig rig(which);
        const QList<QPushButton*> column = rig.column();
        QList<QPushButton*> visited;
        // The focus chain is a ring. The walk starts at the first column button, follows
        // nextInFocusChain() until it returns there, and keeps only column buttons in the order
        // met. The comparison therefore fails if any button is missing or out of order.
        QWidget* at = column.first();
        do {
            if (auto* b = qobject_cast<QPushButton*>(at); b && column.contains(b))
                visited << b;
            at = at->nextInFocusChain();
        } while (at != column.first());
        QCOMPARE(visited, column);
    }
};

QTEST_MAIN(TestProgrammingWindow)
#include "TestProgrammingWindow.moc"
