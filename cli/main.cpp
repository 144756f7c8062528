// dashctl: the dash from the command line, and logs as CSV.
#include "cli/CliOutput.h"
#include "cli/DeviceCommands.h"
#include "cli/LibraryCommands.h"
#include "cli/LogCommands.h"
#include "cli/PortCommands.h"
#include "core/base/DashVersion.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

namespace {
const char* const kUsage =
    "usage: dashctl COMMAND ...\n"
    "\n"
    "Logs\n"
    "  log info FILE.KXL                      header, notes, channels, markers\n"
    "  log csv FILE.KXL [-o OUT.csv] [--raw] [--from S] [--to S]\n"
    "      [--channel NAME=FORMULA]... [--math]\n"
    "                                         one row per sample (time_s and 33 channels,\n"
    "                                         then math channels)\n"
    "  log bands FILE.KXL CHANNEL [--edges 0,2000,4000] [--laps 2,3] [--json]\n"
    "                                         time and share in each band of values\n"
    "  log stats FILE.KXL                     maximum, minimum and average per channel\n"
    "  log report FILE.KXL -o FILE.pdf        the one-page run report\n"
    "  library scan [DIR...]                  index the log folders (or DIRs); --db FILE: another index\n"
    "  library list [--json]                  every run: mode, length, laps, best lap, error\n"
    "  library find TEXT [--json]             runs whose name, notes, tags or comment hold TEXT\n"
    "  library best [--json]                  the best complete lap of the library\n"
    "The dash (PORT is a device path or a Com number; --settings 500000,n,8,1)\n"
    "  upload --port PORT [--last] -o FILE.KXL\n"
    "  config read --port PORT -o FILE.KXC\n"
    "  config burn FILE.KXC --port PORT [--dry-run] [--backups DIR]\n"
    "                                         backup, review, burn and verify\n"
    "  config restore [BACKUP] --port PORT    burn the newest backup (or BACKUP) back\n"
    "  config diff A.KXC B.KXC                status 1 when they differ\n"
    "  map read --port PORT -o FILE.KXM\n"
    "  map burn FILE.KXM --port PORT [--dry-run] [--backups DIR]\n"
    "  ports                                  the serial devices found and their Com numbers\n"
    "\n"
    "Every command has --help; dashctl --version prints the version.\n"
    "Exit status: 0 success, 1 the dash or a file failed, 2 bad usage.\n";
} // namespace

int main(int argc, char** argv)
{
    // The run report draws the chart: a GUI application, offscreen, with or without a display.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 2 && QByteArray(argv[1]) == "log" && QByteArray(argv[2]) == "report") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("dashctl"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.value(0);
    if (command.isEmpty()) {
        CliOutput::note(QString::fromLatin1(kUsage).trimmed());
        return Exit::Usage;
    }
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        CliOutput::out(kUsage);
        return Exit::Ok;
    }
    if (command == QLatin1String("--version") || command == QLatin1String("-v")) {
        CliOutput::out("dashctl " DASH_VERSION "\n");
        return Exit::Ok;
    }
    if (command == QLatin1String("log"))
        return LogCommands::run(args.mid(1));
    if (command == QLatin1String("library"))
        return LibraryCommands::run(args.mid(1));
    if (command == QLatin1String("upload"))
        return DeviceCommands::upload(args.mid(1));
    if (command == QLatin1String("config"))
        return DeviceCommands::config(args.mid(1));
    if (command == QLatin1String("ports"))
        return PortCommands::ports(args.mid(1));
    if (command == QLatin1String("map"))
        return DeviceCommands::map(args.mid(1));
    CliOutput::error(QStringLiteral("unknown command \"%1\" (see dashctl --help)").arg(command));
    return Exit::Usage;
}
