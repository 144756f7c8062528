// A soak of the editor against the simulated dash: connected and polling for a number of minutes
// with key presses, then an upload and a viewer session. It prints the resident memory as it
// goes; built with the sanitizers, LeakSanitizer reports at exit whatever was never freed.
//   dash_soak [minutes]        (default 10; QT_QPA_PLATFORM=offscreen is set when unset)
#include "app/Editor.h"
#include "sim/DashSimulator.h"
#include "support/RecordingPrompts.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/SoundPlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {
// Overrides playToEnd to return false at once without doing anything, so the soak plays no sound.
struct SilentSound : SoundPlayer {
    bool playToEnd(const QString&) override { return false; }
};

// Reads the second field of /proc/self/statm, the resident size in pages, and scales it by the
// page size to MiB: for example, 25600 pages of 4096 bytes give 100.0. Returns 0 when the file
// cannot be opened or has fewer than two fields.
double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> f = statm.readAll().split(' ');
    return f.size() > 1 ? f[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Runs the event loop until done() holds or ms pass.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    // Lets events run in steps of 20 ms. done() is asked once more after the loop, so a condition
    // met just as the time runs out still counts as met.
    while (!done() && t.elapsed() < ms)
        QTest::qWait(20);
    return done();
}

// Returns the first visible top-level widget with that object name. A hidden one with the same
// name is skipped, and nullptr comes back when there is none.
QWidget* topLevel(const char* objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(objectName) && w->isVisible())
            return w;
    return nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    // The platform must be set before QApplication is built, because the platform is chosen then.
    // A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atof gives 0 for a non-numeric argument, so endMs becomes 0 and the polling loop is skipped
    // entirely.
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;

    RecordingPrompts prompts;
    SilentSound sound;
    // The recording prompts keep every message box, and their count is printed at the end.
    auto editor = std::make_unique<Editor>(Editor::Options{.demo = true}, &prompts, &sound);
    editor->start();
    if (!editor->state.Connected) {
        std::fprintf(stderr, "soak: could not connect to the simulated dash\n");
        return 1;
    }
    const QList<int> keys{Qt::Key_1,        Qt::Key_2,           Qt::Key_3,
                          Qt::Key_4,        Qt::Key_5,           Qt::Key_H,
                          Qt::Key_I,        Qt::Key_BracketLeft, Qt::Key_BracketRight,
                          Qt::Key_P,        Qt::Key_Up,          Qt::Key_Down,
                          Qt::Key_Left,     Qt::Key_Right,       Qt::Key_PageUp,
                          Qt::Key_PageDown, Qt::Key_P,           Qt::Key_Home};
    int pressed = 0;
    QTimer keyTimer;
    // Each tick clicks the next key in turn and wraps round. With 18 entries, the 19th press
    // (pressed = 18) is Key_1 again.
    QObject::connect(&keyTimer, &QTimer::timeout, [&] {
        QTest::keyClick(editor->main.get(), Qt::Key(keys[pressed % keys.size()]));
        ++pressed;
    });
    // One key every 300 ms is 200 keys a minute, so the default 10 minutes gives about 2000
    // presses.
    keyTimer.start(300);

    QElapsedTimer clock;
    clock.start();
    const qint64 endMs = qint64(minutes * 60'000);
    double first = 0, peak = 0, last = 0;
    std::printf("soak: %.1f minutes connected and polling, a key every 300 ms\n", minutes);
    std::printf("%8s %10s %12s\n", "seconds", "RSS MiB", "keys");
    while (clock.elapsed() < endMs) {
        // Waits in slices of at most 10 s while the key timer and the polling keep running, and
        // shortens the last slice so the loop ends at endMs.
        QTest::qWait(int(std::min<qint64>(10'000, endMs - clock.elapsed())));
        last = residentMiB();
        // The baseline is the first sample taken at or after 20 s, which is the second 10 s
        // sample.
        if (first == 0 && clock.elapsed() >= 20'000)
            first = last; // after the warm-up
        peak = std::max(peak, last);
        std::printf("%8lld %10.1f %12d\n", clock.elapsed() / 1000, last, pressed);
        std::fflush(stdout);
        if (!editor->state.Connected) {
            std::fprintf(stderr, "soak: the link dropped after %lld s\n", clock.elapsed() / 1000);
            return 1;
        }
    }
    keyTimer.stop();
    // Gives a transaction still in flight up to 5 s to finish before the upload starts. The result
    // is not checked.
    waitFor([&] { return !editor->state.TransactionBusy; }, 5000);

    // An upload, then the viewer on the uploaded log.
    editor->main->startLogUpload(true);
    // ViewPending is treated as the end of the upload, which is allowed up to 120 s.
    if (!waitFor([&] { return editor->state.ViewPending; }, 120'000)) {
        std::fprintf(stderr, "soak: the upload did not finish\n");
        return 1;
    }
    std::printf("upload: %lld bytes\n", qlonglong(editor->state.DataLog.size()));
    QTest::keyClick(editor->main.get(), Qt::Key_Home);
    // After Home is sent to the main window, the viewer is looked for as a visible top-level
    // widget named Form4.
    if (!waitFor([] { return topLevel("Form4") != nullptr; }, 5000)) {
        std::fprintf(stderr, "soak: the viewer did not open\n");
        return 1;
    }
    QWidget* viewer = topLevel("Form4");
    QTest::keyClick(viewer, Qt::Key_Space);
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(viewer, Qt::Key_Right);
    QTest::keyClick(viewer, Qt::Key_M);
    QTest::keyClick(viewer, Qt::Key_R);
    viewer->close();
    // Lets the close be processed before the final memory sample is taken.
    QTest::qWait(200);
    const double after = residentMiB();
    std::printf(
        "\nRSS after warm-up %.1f MiB, peak %.1f MiB, end of polling %.1f MiB, after upload and viewer %.1f MiB\n",
        first, peak, last, after);
    std::printf("keys pressed %d, message boxes %lld\n", pressed, qlonglong(prompts.boxes.size()));
    editor->main->disconnectDash();
    // The editor is destroyed explicitly after disconnecting and before main returns, while the
    // QApplication still exists.
    editor.reset();
    return 0;
}
