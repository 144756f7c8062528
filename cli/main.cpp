// dashctl: the dash from the command line, and logs as CSV. The commands are in CommandTable.
#include "cli/CliOutput.h"
#include "cli/CommandTable.h"
#include "core/base/DashVersion.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

int main(int argc, char** argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(QString::fromLocal8Bit(argv[i]));
    // A command that draws (the run report's chart) runs a GUI application, offscreen, with or
    // without a display.
    std::unique_ptr<QCoreApplication> app;
    if (const CommandTable::Command* c = CommandTable::find(words); c && c->drawsCharts) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("dashctl"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.value(0);
    if (command == QLatin1String("--version") || command == QLatin1String("-v")) {
        CliOutput::out("dashctl " DASH_VERSION "\n");
        return Exit::Ok;
    }
    return CommandTable::run(args);
}
