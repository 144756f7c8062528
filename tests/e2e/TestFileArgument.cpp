// A file named on the command line (a double-click on the desktop) opens in its window, with the
// dash connected or not; a file that cannot be opened is said so and the main window stays.
#include "app/Editor.h"
#include "app/FileArgument.h"
#include "core/config/MapFile.h"
#include "support/RecordingPrompts.h"
#include "ui/shell/MainWindow.h"
#include "ui/viewer/StripChart.h"
#include "ui/widgets/SoundPlayer.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Sound player whose playToEnd returns false without playing anything.
struct SilentSound : SoundPlayer {
    bool playToEnd(const QString&) override { return false; }
};

// Returns the first visible top-level widget with the given object name; hidden ones with that
// name are passed over, and null means none is shown.
QWidget* shownWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// Fixture files live under the directory named by DASH_FIXTURES; if it is unset, the empty QDir
// path stands for the current directory.
QString fixture(const char* name) { return QDir(qEnvironmentVariable("DASH_FIXTURES")).filePath(QLatin1String(name)); }
} // namespace

class TestFileArgument : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes a configuration text file: a heading, START~1, 256 values of i mod 200 (so 199 is
    // followed by 0) in 16 tab-separated rows ending CR LF, then END~1, and returns its path.
    QString configFile()
    {
        QByteArray text = "Quarvelin VE-Zodi Config Ver 1.0 \r\n\r\nSTART~1\r\n";
        for (int i = 0; i < 256; ++i)
            text += QByteArray::number(i % 200) + (i % 16 == 15 ? "\r\n" : "\t");
        text += "END~1\r\n";
        const QString path = m_dir.filePath(QStringLiteral("race.kxc")); // any case
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        return path;
    }
    QString mapFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("engine.KXM"));
        // A zeroed map image with one non-zero byte, written in MapFile's own format.
        std::array<std::uint8_t, MapFile::Size> image{};
        image[4] = 0x42;
        MapFile::write(path, image);
        return path;
    }

private slots:
    void kinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("window"); // -1: none
        // Only the extension decides the window, in any case and after any directory; a bare name
        // with no dot, or an unknown extension, maps to -1.
        QTest::newRow("log") << "run3.KXL" << int(BorrowingWindow::Viewer);
        QTest::newRow("log, lower case") << "run3.kxl" << int(BorrowingWindow::Viewer);
        QTest::newRow("configuration") << "race.KXC" << int(BorrowingWindow::Programmer);
        QTest::newRow("map") << "/tmp/engine.KxM" << int(BorrowingWindow::Updater);
        QTest::newRow("text") << "notes.txt" << -1;
        QTest::newRow("no extension") << "KXL" << -1;
    }
    void kinds()
    {
        QFETCH(QString, name);
        QFETCH(int, window);
        const std::optional<BorrowingWindow> w = FileArgument::windowFor(name);
        QCOMPARE(w ? int(*w) : -1, window);
    }

    // Each kind opens in its window with the file loaded, while connected to the simulated dash
    // and without a dash at all.
    void opensInItsWindow_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("window");
        // Each kind is opened twice, once with the simulated dash (demo) and once without any
        // dash.
        for (bool demo : {false, true}) {
            const char* link = demo ? "connected" : "not connected";
            QTest::addRow("log, %s", link) << demo << fixture("dragstrip.KXL") << "Form4";
            QTest::addRow("configuration, %s", link) << demo << configFile() << "Form2";
            QTest::addRow("map, %s", link) << demo << mapFile() << "Form7";
        }
    }
    void opensInItsWindow()
    {
        QFETCH(bool, demo);
        QFETCH(QString, file);
        QFETCH(QString, window);
        RecordingPrompts prompts;
        SilentSound sound;
        // Given a file, start() opens that file's window in place of the main window, which stays
        // hidden until the file window closes.
        Editor editor(Editor::Options{.demo = demo, .file = file}, &prompts, &sound);
        editor.start();
        QCOMPARE(editor.state.Connected, demo);
        QWidget* shown = shownWindow(window);
        QVERIFY(shown);
        QVERIFY(!editor.main->isVisible());
        QVERIFY2(prompts.boxes.isEmpty(), qPrintable(prompts.boxes.value(0).text + prompts.boxes.value(0).detail));
        // The caption names the file it holds.
        QVERIFY2(shown->windowTitle().contains(QFileInfo(file).fileName()), qPrintable(shown->windowTitle()));
        if (window == QLatin1String("Form4")) {
            QCOMPARE(editor.state.DataLogPath, QFileInfo(file).absoluteFilePath());
            QVERIFY(shown->findChild<StripChart*>(QStringLiteral("Strip1"))->pointCount() > 100);
        }
        // Polling is paused while connected and left unpaused without a dash.
        QCOMPARE(editor.state.PollPaused, demo);
        shown->close();
        QTRY_VERIFY(editor.main->isVisible());
        if (demo)
            editor.main->disconnectDash();
    }

    void refusedFilesAreSaidSo_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("said");
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("gone.KXL")) << "No such file";
        // A file of no known kind is refused with a detail containing *.KXL.
        QTest::newRow("unknown kind") << fixture("../CMakeLists.txt") << "*.KXL";
    }
    void refusedFilesAreSaidSo()
    {
        QFETCH(QString, file);
        QFETCH(QString, said);
        RecordingPrompts prompts;
        SilentSound sound;
        Editor editor(Editor::Options{.file = file}, &prompts, &sound);
        editor.start();
        QVERIFY(editor.main->isVisible());
        QCOMPARE(prompts.boxes.size(), 1);
        // The box carries the reason in its detail and the file's name in its text.
        QVERIFY(prompts.boxes[0].detail.contains(said));
        QVERIFY(prompts.boxes[0].text.contains(QFileInfo(file).fileName()));
    }
};

QTEST_MAIN(TestFileArgument)
#include "TestFileArgument.moc"
