// The daylight look on the main window and the programmer: light background, dark text, bold
// labels; the classic look leaves them as built.
#include "core/base/AppSettings.h"
#include "core/port/DeviceMap.h"
#include "core/port/ScriptedPort.h"
#include "support/HandBackRecorder.h"
#include "support/ProgRig.h"
#include "support/RecordingPrompts.h"
#include "ui/programmer/ConfigProgrammer.h"
#include "ui/shell/MainWindow.h"
#include <QApplication>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// WCAG relative luminance, 0 (black) to 1 (white).
double luminance(const QColor& c)
{
    // lin converts an sRGB channel in 0..1 to linear light; for example 0.5 gives about 0.214, so
    // a mid grey has a luminance of about 0.21.
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

void verifyLight(const QWidget* w, QPalette::ColorRole back, QPalette::ColorRole fore)
{
    // The active colours: a table greyed out before the first read still shows the enabled ones later.
    const QPalette& p = w->palette();
    const QColor b = p.color(QPalette::Active, back), f = p.color(QPalette::Active, fore);
    // The background must have a luminance above 0.8 and the text below 0.05. The object name and
    // colour in the message identify which widget failed.
    QVERIFY2(luminance(b) > 0.8, qPrintable(w->objectName() + " " + b.name()));
    QVERIFY2(luminance(f) < 0.05, qPrintable(w->objectName() + " " + f.name()));
    // Greyed-out text stays readable: at least 4.5:1 on the background.
    const double grey = luminance(p.color(QPalette::Disabled, fore));
    // This is the contrast ratio against the background. With the weakest passing background of
    // 0.8, the disabled text may reach about 0.139; on pure white it may reach about 0.183.
    QVERIFY2((luminance(b) + 0.05) / (grey + 0.05) >= 4.5, qPrintable(w->objectName()));
}

// The port is set on state before the window is made. w is declared last, so it is destroyed
// before devices, prompts, port and state.
struct MainRig {
    AppState state;
    ScriptedPort port;
    RecordingPrompts prompts;
    DeviceMap devices;
    std::unique_ptr<MainWindow> w;
    MainRig()
    {
        state.MSComm1 = &port;
        w = std::make_unique<MainWindow>(state, prompts, devices);
        w->load();
    }
};

struct ProgWindow : ProgRig {
    RecordingPrompts prompts;
    HandBackRecorder main;
    // The default member initializer runs after the ProgRig base and after prompts and main, which
    // are declared above it, so the app, prompts and main it passes already exist.
    std::unique_ptr<ConfigProgrammer> w{std::make_unique<ConfigProgrammer>(app, prompts, main)};
};

} // namespace

class TestWindowLook : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { openAppSettings()->remove("Display"); }

    void daylightOnMainWindowAndProgrammer()
    {
        openAppSettings()->setValue("Display/Theme", "daylight");
        MainRig m;
        // The object names are checked so that a failure points at the right window.
        QCOMPARE(m.w->objectName(), QStringLiteral("form1"));
        verifyLight(m.w.get(), QPalette::Window, QPalette::WindowText);
        QVERIFY(m.w->font().bold());
        auto* text = m.w->findChild<QPlainTextEdit*>();
        QVERIFY(text);
        verifyLight(text, QPalette::Base, QPalette::Text);

        ProgWindow prog;
        QCOMPARE(prog.w->objectName(), QStringLiteral("Form2"));
        verifyLight(prog.w.get(), QPalette::Window, QPalette::WindowText);
        verifyLight(prog.w.get(), QPalette::Button, QPalette::ButtonText);
        QVERIFY(prog.w->font().bold());
        // The table is found by object name, and QVERIFY stops the test before a null pointer is
        // dereferenced.
        auto* table = prog.w->findChild<QTableWidget*>(QStringLiteral("imageValues"));
        QVERIFY(table);
        verifyLight(table, QPalette::Base, QPalette::Text);
    }

    void classicLeavesTheWindowsAsBuilt()
    {
        openAppSettings()->setValue("Display/Theme", "classic");
        MainRig m;
        ProgWindow prog;
        for (QWidget* w : {static_cast<QWidget*>(m.w.get()), static_cast<QWidget*>(prog.w.get())}) {
            // A palette equal to the application palette for that widget means the classic theme
            // set no palette of its own.
            QCOMPARE(w->palette(), QApplication::palette(w));
            QVERIFY(!w->font().bold());
        }
    }
};

QTEST_MAIN(TestWindowLook)
#include "TestWindowLook.moc"
