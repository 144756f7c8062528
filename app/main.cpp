// dasheditor: the Quarvelin Dash Editor.
#include "app/Editor.h"
#include "core/base/AppSettings.h"
#include "core/base/DashVersion.h"
#include "core/chart/DisplayLook.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <cstring>
#include <memory>

namespace {
void describe(QCommandLineParser& parser, const QCommandLineOption& demo, const QCommandLineOption& connect)
{
    QCoreApplication::setApplicationName(QStringLiteral("dasheditor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DASH_VERSION));
    parser.setApplicationDescription(QStringLiteral("Mirror, drive and program a Quarvelin dash over a serial cable."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(demo);
    parser.addOption(connect);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A log (*.KXL), configuration (*.KXC) or map (*.KXM) to open."),
                                 QStringLiteral("[file]"));
}

// --version and --help answer without opening a window, so they work with no display at all
// (over ssh, in a package check).
bool answersWithoutWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        for (const char* word : {"--version", "-v", "--help", "-h", "-?", "--help-all"})
            if (std::strcmp(argv[i], word) == 0)
                return true;
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Run against the built-in simulated dash on Com1."));
    const QCommandLineOption connect(
        QStringLiteral("connect"),
        QStringLiteral("Connect to the dash on the stored Com port as soon as the window shows."));
    if (answersWithoutWindow(argc, argv)) {
        QCoreApplication core(argc, argv);
        QCommandLineParser parser;
        describe(parser, demo, connect);
        parser.process(core); // prints and exits
        return 0;
    }

    // [Display] Scale= sizes everything, unless the environment already says how.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        if (const double scale = DisplayLook::storedScale(*openAppSettings()); scale > 0)
            qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    QApplication app(argc, argv);
    // No display name: the platform would add it to every window's own caption.
    QGuiApplication::setDesktopFileName(QStringLiteral("quarvelin-dash-editor"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quarvelin-dash-editor.svg")));
    QCommandLineParser parser;
    describe(parser, demo, connect);
    parser.process(app);

    Editor editor(Editor::Options{parser.isSet(demo), parser.isSet(connect), parser.positionalArguments().value(0)});
    editor.start();
    return QApplication::exec();
}
