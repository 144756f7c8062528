// dasheditor: the Quarvelin Dash Editor.
#include "app/Editor.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dasheditor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quarvelin Dash Editor"));
    QApplication::setApplicationVersion(QStringLiteral("1.2 rev 13"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quarvelin-dash-editor.svg")));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Mirror, drive and program a Quarvelin dash over a serial cable."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Run against the built-in simulated dash on Com1."));
    parser.addOption(demo);
    parser.process(app);

    Editor editor(Editor::Options{parser.isSet(demo)});
    editor.start();
    return QApplication::exec();
}
