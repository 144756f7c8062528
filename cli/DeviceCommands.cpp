#include "cli/DeviceCommands.h"
#include "cli/CliOutput.h"
#include "cli/CliPrompts.h"
#include "cli/CommandArgs.h"
#include "core/base/AppSettings.h"
#include "core/config/ConfigImage.h"
#include "core/config/MapFile.h"
#include "core/link/LinkBytes.h"
#include "core/link/LogUpload.h"
#include "core/link/ProgrammingLink.h"
#include "core/logs/LogFile.h"
#include "core/port/DeviceMap.h"
#include "core/port/QtSerialPort.h"
#include "core/work/BackupFolder.h"
#include "core/work/ConfigProgramming.h"
#include "core/work/MapUpdating.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace DeviceCommands {

namespace {

// The port, the program state and the prompts one command needs.
struct CommandLink {
    DeviceMap devices;
    QtSerialPort port{devices};
    AppState state;
    CliPrompts prompts;

    void send(char byte) { port.output(ByteText(1, byte)); }
    // Back from the engine-control side, as the firmware updater's exit leaves it.
    void backFromEngineSide()
    {
        send(LinkBytes::LiveLink);
        send(LinkBytes::BackFromEngineSide);
    }

    ~CommandLink()
    {
        if (port.portOpen()) {
            send(LinkBytes::Goodbye);
            port.setPortOpen(false);
        }
    }
};

QCommandLineOption portOption()
{
    return QCommandLineOption(
        QStringList{QStringLiteral("p"), QStringLiteral("port")},
        QStringLiteral("The dash's port: a device path (/dev/ttyUSB0) or a Com number (Com3, 3) mapped "
                       "as the editor maps it."),
        QStringLiteral("PORT"));
}
QCommandLineOption settingsOption()
{
    return QCommandLineOption(QStringLiteral("settings"),
                              QStringLiteral("speed,parity,data bits,stop bits (default: the editor's stored settings, "
                                             "else 500000,n,8,1)."),
                              QStringLiteral("SETTINGS"));
}
QCommandLineOption outputOption(const QString& what)
{
    return QCommandLineOption(QStringList{QStringLiteral("o"), QStringLiteral("output")}, what, QStringLiteral("FILE"));
}

// Opens the dash's port as the main window's connect does, and sets it to byte input.
bool openDash(CommandLink& s, const QString& portArg, const QString& settingsArg, int* status)
{
    auto store = openAppSettings();
    s.devices.load(*store);
    const QString stored = store->value(QStringLiteral("Properties/Settings")).toString();
    const ByteText settings = fromDisplay(!settingsArg.isEmpty() ? settingsArg
                                          : !stored.isEmpty()    ? stored
                                                                 : QStringLiteral("500000,n,8,1"));
    if (const PortResult r = s.port.setSettings(settings); !r) {
        CliOutput::error(r.message);
        *status = Exit::Usage;
        return false;
    }
    const int flow = store->value(QStringLiteral("Properties/Handshaking")).toString().toInt();
    s.port.setHandshaking(settingsArg.isEmpty() ? flow : 0);
    static const QRegularExpression com(QStringLiteral("^(?:com)?(\\d{1,2})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(portArg);
    if (m.hasMatch()) {
        if (const PortResult r = s.port.setCommPort(m.captured(1).toInt()); !r) {
            CliOutput::error(r.message);
            *status = Exit::Usage;
            return false;
        }
    } else {
        s.devices.setOverride(1, portArg);
        s.port.setCommPort(1);
    }
    s.port.setByteInput();
    if (const PortResult r = s.port.setPortOpen(true); !r) {
        CliOutput::error(r.reason.isEmpty() ? r.message : r.message + QStringLiteral(": ") + r.reason);
        *status = Exit::Failed;
        return false;
    }
    s.state.MSComm1 = &s.port;
    s.state.Connected = true;
    return true;
}

// The upload's view on the command line: progress on a terminal, the end as a result.
class UploadProgress : public LogUploadView {
public:
    QEventLoop loop;
    bool ok = false;
    QString failure;
    KeptLog kept;
    int pages = 0;

    void stopLivePoll() override { }
    void showUploadDisplay(Colour, const std::array<ByteText, 4>&) override { }
    void togglePageLamps() override { CliOutput::progress(QStringLiteral("page %1").arg(++pages)); }
    void setUploadMenus(bool, bool) override { }
    void focusKeyBox() override { }
    void uploadFinished(const UploadReport& report) override
    {
        CliOutput::endProgress();
        ok = true;
        pages = report.pages;
        kept = report.kept;
        loop.quit();
    }
    void uploadCutOff(const QString& message) override
    {
        CliOutput::endProgress();
        failure = message.isEmpty() ? QStringLiteral("the upload was cut off before the first page") : message;
        loop.quit();
    }
};

} // namespace

int upload(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Pull every log (or the last one) from the dash into a log file."));
    p.addOption(portOption());
    p.addOption(settingsOption());
    p.addOption(QCommandLineOption(QStringLiteral("last"), QStringLiteral("Only the last log.")));
    p.addOption(outputOption(QStringLiteral("The log file to write (*.KXL). An upload cut off early keeps the pages it "
                                            "received in NAME.partial.KXL (NAME without its .KXL) and exits with 1.")));
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("upload"), args, &status,
                            {QStringLiteral("port"), QStringLiteral("output")}))
        return status;
    CommandLink s;
    if (!openDash(s, p.value(QStringLiteral("port")), p.value(QStringLiteral("settings")), &status))
        return status;
    s.send(LinkBytes::Hello);
    s.send(LinkBytes::LiveLink);

    const QString out = p.value(QStringLiteral("output"));
    UploadProgress view;
    LogUpload upload(s.state, s.port, &view);
    // The upload writes the log itself, and what it had received when it is cut off.
    upload.keepLogs(LogKeeper::asFile(out));
    QObject::connect(&s.port, &SerialPort::received, &upload, &LogUpload::onReceived);
    QObject::connect(&s.port, &SerialPort::failed, &view.loop,
                     [&](const QString& why) { CliOutput::error(QStringLiteral("the port failed: %1").arg(why)); });
    if (!upload.start(!p.isSet(QStringLiteral("last")))) {
        CliOutput::error(QStringLiteral("the upload did not start"));
        return Exit::Failed;
    }
    view.loop.exec();
    if (!view.ok) {
        CliOutput::error(view.failure.isEmpty() ? QStringLiteral("the upload did not finish") : view.failure);
        return Exit::Failed;
    }
    if (!view.kept.saved()) {
        CliOutput::error(view.kept.message);
        return Exit::Failed;
    }
    CliOutput::note(
        QStringLiteral("%1 pages, %2 bytes written to %3").arg(view.pages).arg(s.state.DataLog.size()).arg(out));
    return Exit::Ok;
}

namespace {

// Drops what an earlier session left on the line (the answer to its last command, a block the
// dash was still echoing), so that the backup read meets only its own reply.
void settle(CommandLink& s)
{
    QEventLoop pause;
    QTimer::singleShot(120, &pause, &QEventLoop::quit);
    pause.exec();
    s.port.clearInput();
}

int configRead(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Read the dash's configuration into a configuration file."));
    p.addOption(portOption());
    p.addOption(settingsOption());
    p.addOption(outputOption(QStringLiteral("The configuration file to write (*.KXC).")));
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("config read"), args, &status,
                            {QStringLiteral("port"), QStringLiteral("output")}))
        return status;
    CommandLink s;
    if (!openDash(s, p.value(QStringLiteral("port")), p.value(QStringLiteral("settings")), &status))
        return status;
    settle(s);
    ProgPanes panes;
    ConfigProgramming prog(s.state, panes, s.prompts);
    prog.read();
    if (panes.message() != "<- Read Dash Config O.K. ->") {
        CliOutput::error(QStringLiteral("the read failed: %1").arg(toDisplay(panes.message())));
        return Exit::Failed;
    }
    const ConfigImage::FileResult w = ConfigImage::writeFile(p.value(QStringLiteral("output")), panes.LogText.text());
    if (!w.ok) {
        CliOutput::error(w.error);
        return Exit::Failed;
    }
    return Exit::Ok;
}

// The eight blocks of a configuration file, or a message saying which one cannot be read.
bool readBlocks(const QString& path, ConfigImage::Blocks& blocks)
{
    const ConfigImage::FileResult f = ConfigImage::readFile(path);
    if (!f.ok) {
        CliOutput::error(QStringLiteral("%1: %2").arg(path, f.error));
        return false;
    }
    const ConfigImage::ImageParse image = ConfigImage::parseImage(f.text);
    if (!image.ok) {
        CliOutput::error(QStringLiteral("%1: %2").arg(path, toDisplay(image.error)));
        return false;
    }
    blocks = image.blocks;
    return true;
}

QCommandLineOption dryRunOption()
{
    return QCommandLineOption(QStringLiteral("dry-run"),
                              QStringLiteral("Read the dash and print the review, then stop: nothing is written and no "
                                             "backup is kept."));
}
QCommandLineOption backupsOption()
{
    return QCommandLineOption(
        QStringLiteral("backups"),
        QStringLiteral("The backups folder (default: the editor's, %1).").arg(BackupFolder::defaultPath()),
        QStringLiteral("DIR"));
}

// The review goes to standard output and the burn goes ahead: the command line was the word.
class PrintedReview : public BurnReviewer {
public:
    bool confirmBurn(const BurnReview& review) override
    {
        print(review);
        return true;
    }
    static void print(const BurnReview& review)
    {
        ByteText text = review.text();
        text.replace("\r\n", "\n");
        CliOutput::out(text);
    }
};

BurnOptions burnOptions(const QCommandLineParser& p, BurnReviewer* reviewer, bool restore = false)
{
    BurnOptions o;
    o.reviewer = reviewer;
    o.review = true;
    o.dryRun = p.isSet(QStringLiteral("dry-run"));
    o.backups = p.value(QStringLiteral("backups"));
    o.noHistory = p.isSet(QStringLiteral("no-history"));
    if (restore) { // the other commands have no such options
        o.otherDash = p.isSet(QStringLiteral("other-dash"));
        o.halfWritten = p.isSet(QStringLiteral("half-written"));
    }
    return o;
}

// The end of a burn in one line: what happened, and on a failure what the dash may hold now.
// restore: the command that burns the backup back, in front of its path.
int burnReport(const BurnJob::Result& r, const ProgPanes& panes, const char* restore)
{
    QStringList reasons;
    for (const ByteText& why : r.reasons)
        reasons.append(toDisplay(why));
    if (r.outcome == BurnJob::Outcome::Refused && !reasons.isEmpty()) {
        QString hint;
        if (r.unconfirmed.otherDash)
            hint = QStringLiteral(" (--other-dash burns it anyway)");
        else if (r.unconfirmed.halfWritten)
            hint = QStringLiteral(" (--half-written burns it anyway)");
        else if (reasons.first().startsWith(QLatin1String("the burn history cannot be written")))
            hint = QStringLiteral(" (--no-history burns without it)");
        CliOutput::error(QStringLiteral("nothing was burned: %1%2").arg(reasons.join(QStringLiteral("; ")), hint));
        return Exit::Failed;
    }
    switch (r.outcome) {
    case BurnJob::Outcome::Burned:
        CliOutput::note(
            QStringLiteral("burned and verified (backup of the dash before the burn: %1)").arg(r.review.backup));
        return Exit::Ok;
    case BurnJob::Outcome::DryRun:
        PrintedReview::print(r.review);
        CliOutput::note(QStringLiteral("dry run: nothing was written"));
        return Exit::Ok;
    case BurnJob::Outcome::Refused:
    case BurnJob::Outcome::Cancelled:
        CliOutput::error(QStringLiteral("the burn did not start: %1").arg(toDisplay(panes.message())));
        return Exit::Failed;
    case BurnJob::Outcome::NoBackup:
        CliOutput::error(
            QStringLiteral("the burn did not start: %1; nothing was sent").arg(reasons.join(QStringLiteral("; "))));
        return Exit::Failed;
    case BurnJob::Outcome::Failed: break;
    }
    const QString first = r.openBlock ? QStringLiteral("switch the %1 off and on before anything else (block %2 may "
                                                       "still be taking data), then ")
                                            .arg(toDisplay(r.review.what))
                                            .arg(r.openBlock)
                                      : QString();
    CliOutput::error(QStringLiteral("the burn failed: %1; the %2 may not hold what it held before: %3\"%4 %5\" burns "
                                    "the backup of it as it was back")
                         .arg(reasons.join(QStringLiteral("; ")), toDisplay(r.review.what), first,
                              QLatin1String(restore), r.restoreWith));
    return Exit::Failed;
}

// Burns an image file: parsed before the dash is touched, then the backup, the review on
// standard output, the write and the verify.
int burnImageFile(const QString& path, const QCommandLineParser& p)
{
    ConfigImage::Blocks blocks;
    if (!readBlocks(path, blocks))
        return Exit::Failed;
    const ConfigImage::FileResult f = ConfigImage::readFile(path);
    CommandLink s;
    int status = Exit::Ok;
    if (!openDash(s, p.value(QStringLiteral("port")), p.value(QStringLiteral("settings")), &status))
        return status;
    settle(s);
    ProgPanes panes;
    ConfigProgramming prog(s.state, panes, s.prompts);
    PrintedReview reviewer;
    prog.burnOptions() = burnOptions(p, &reviewer);
    prog.setImage(f.text, QFileInfo(path).absoluteFilePath());
    QObject::connect(&panes, &ProgPanes::barChanged,
                     [](int v) { CliOutput::progress(QStringLiteral("burn %1/32").arg(v)); });
    prog.burn();
    CliOutput::endProgress();
    return burnReport(prog.lastBurn(), panes, "dashctl config restore");
}

void addBurnOptions(QCommandLineParser& p)
{
    p.addOption(portOption());
    p.addOption(settingsOption());
    p.addOption(dryRunOption());
    p.addOption(backupsOption());
    p.addOption(QCommandLineOption(QStringLiteral("no-history"),
                                   QStringLiteral("Burn even when burns.log cannot be written (else status 1 and "
                                                  "nothing is sent).")));
}

void addRestoreOptions(QCommandLineParser& p)
{
    addBurnOptions(p);
    p.addOption(QCommandLineOption(QStringLiteral("other-dash"),
                                   QStringLiteral("Burn the named backup even though it was read from another dash.")));
    p.addOption(
        QCommandLineOption(QStringLiteral("half-written"),
                           QStringLiteral("Burn the named backup even though it was read from a dash that may have "
                                          "been half written by a failed burn.")));
}

// A backup named on the command line: a path, or a name in the backups folder.
QString backupPath(const QString& named, const QString& folder)
{
    if (named.isEmpty() || QFileInfo::exists(named))
        return named;
    const QString inFolder = QDir(BackupFolder(folder).path()).filePath(named);
    return QFileInfo::exists(inFolder) ? inFolder : named;
}

int configBurn(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Burn a configuration file into the dash and verify it. The dash's image "
                       "is first kept as a backup and the review of every byte that changes is "
                       "printed."));
    addBurnOptions(p);
    p.addPositionalArgument(QStringLiteral("FILE.KXC"), QStringLiteral("The configuration file."));
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("config burn"), args, &status, {QStringLiteral("port")}))
        return status;
    if (!CommandArgs::positionals(p, 1, 1, QStringLiteral("config burn takes one configuration file"), &status))
        return status;
    return burnImageFile(p.positionalArguments().first(), p);
}

int configRestore(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Burn a backup back into the dash, through the same backup and review as a burn. With none "
                       "named: the newest configuration backup of the connected dash (its Dash ID) that was read "
                       "while the dash was in a known state. A named backup of another dash, or one read from a "
                       "half-written dash, needs --other-dash or --half-written."));
    addRestoreOptions(p);
    p.addPositionalArgument(QStringLiteral("[BACKUP]"),
                            QStringLiteral("A backup file (a path, or a name in the backups folder)."));
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("config restore"), args, &status, {QStringLiteral("port")}))
        return status;
    if (!CommandArgs::positionals(p, 0, 1, QStringLiteral("config restore takes at most one backup"), &status))
        return status;
    const QString named = backupPath(p.positionalArguments().value(0), p.value(QStringLiteral("backups")));
    CommandLink s;
    if (!openDash(s, p.value(QStringLiteral("port")), p.value(QStringLiteral("settings")), &status))
        return status;
    settle(s);
    ProgPanes panes;
    ConfigProgramming prog(s.state, panes, s.prompts);
    PrintedReview reviewer;
    prog.burnOptions() = burnOptions(p, &reviewer, true);
    QObject::connect(&panes, &ProgPanes::barChanged,
                     [](int v) { CliOutput::progress(QStringLiteral("burn %1/32").arg(v)); });
    prog.restoreNamed(named);
    CliOutput::endProgress();
    if (!prog.lastBurn().review.source.isEmpty())
        CliOutput::note(QStringLiteral("restoring %1").arg(prog.lastBurn().review.source));
    return burnReport(prog.lastBurn(), panes, "dashctl config restore");
}

int configDiff(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Compare two configuration files byte by byte. Status 0 when equal, 1 when "
                       "they differ or a file cannot be read."));
    p.addPositionalArgument(QStringLiteral("A.KXC"), QStringLiteral("The old file."));
    p.addPositionalArgument(QStringLiteral("B.KXC"), QStringLiteral("The new file."));
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("config diff"), args, &status))
        return status;
    if (!CommandArgs::positionals(p, 2, 2, QStringLiteral("config diff takes two configuration files"), &status))
        return status;
    ConfigImage::Blocks a, b;
    if (!readBlocks(p.positionalArguments()[0], a) || !readBlocks(p.positionalArguments()[1], b))
        return Exit::Failed;
    bool differ = false;
    for (int n = 0; n < 8; ++n)
        for (int i = 0; i < 256; ++i)
            if (a[size_t(n)][size_t(i)] != b[size_t(n)][size_t(i)]) {
                differ = true;
                CliOutput::outLine("block " + QByteArray::number(n + 1) + " offset " + QByteArray::number(i) + ": " +
                                   QByteArray::number(a[size_t(n)][size_t(i)]) + " -> " +
                                   QByteArray::number(b[size_t(n)][size_t(i)]));
            }
    return differ ? Exit::Failed : Exit::Ok;
}

int mapBurn(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Burn a map file into the engine control unit and verify it: the eight "
                                               "blocks are the file's first 2048 bytes, as a map read saves them. The "
                                               "unit's map is first kept as a backup and the review is printed."));
    addBurnOptions(p);
    p.addPositionalArgument(QStringLiteral("FILE.KXM"), QStringLiteral("The map file."));
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("map burn"), args, &status, {QStringLiteral("port")}))
        return status;
    if (!CommandArgs::positionals(p, 1, 1, QStringLiteral("map burn takes one map file"), &status))
        return status;
    const QString path = QFileInfo(p.positionalArguments().first()).absoluteFilePath();
    // Checked before the port opens: nothing goes to the unit for a file that is no map.
    if (const QString why = MapFile::notAMap(path, MapFile::read(path)); !why.isEmpty()) {
        CliOutput::error(why);
        return Exit::Failed;
    }
    CommandLink s;
    if (!openDash(s, p.value(QStringLiteral("port")), p.value(QStringLiteral("settings")), &status))
        return status;
    s.send(LinkBytes::EngineSide);
    settle(s);
    UpdaterPanes panes;
    MapUpdating updating(s.state, panes, s.prompts);
    PrintedReview reviewer;
    updating.burnOptions() = burnOptions(p, &reviewer);
    QObject::connect(&panes, &ProgPanes::barChanged,
                     [](int v) { CliOutput::progress(QStringLiteral("burn %1/32").arg(v)); });
    updating.burnMapFile(path);
    CliOutput::endProgress();
    s.backFromEngineSide();
    return burnReport(updating.lastBurn(), panes, "dashctl map restore");
}

int mapRestore(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Burn a map backup back into the engine control unit, through the same backup and review as a "
                       "burn. With none named: the newest map backup of the connected dash (its Dash ID) read in a "
                       "known state. A named backup of another dash, or one read from a half-written unit, needs "
                       "--other-dash or --half-written."));
    addRestoreOptions(p);
    p.addPositionalArgument(QStringLiteral("[BACKUP]"),
                            QStringLiteral("A map backup (a path, or a name in the backups folder)."));
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("map restore"), args, &status, {QStringLiteral("port")}))
        return status;
    if (!CommandArgs::positionals(p, 0, 1, QStringLiteral("map restore takes at most one backup"), &status))
        return status;
    const QString named = backupPath(p.positionalArguments().value(0), p.value(QStringLiteral("backups")));
    CommandLink s;
    if (!openDash(s, p.value(QStringLiteral("port")), p.value(QStringLiteral("settings")), &status))
        return status;
    s.send(LinkBytes::EngineSide);
    settle(s);
    UpdaterPanes panes;
    MapUpdating updating(s.state, panes, s.prompts);
    PrintedReview reviewer;
    updating.burnOptions() = burnOptions(p, &reviewer, true);
    QObject::connect(&panes, &ProgPanes::barChanged,
                     [](int v) { CliOutput::progress(QStringLiteral("burn %1/32").arg(v)); });
    updating.restoreNamed(named);
    CliOutput::endProgress();
    s.backFromEngineSide();
    if (!updating.lastBurn().review.source.isEmpty())
        CliOutput::note(QStringLiteral("restoring %1").arg(updating.lastBurn().review.source));
    return burnReport(updating.lastBurn(), panes, "dashctl map restore");
}

} // namespace

int config(const QStringList& args)
{
    const QString sub = args.value(0);
    if (sub == QLatin1String("read"))
        return configRead(args.mid(1));
    if (sub == QLatin1String("burn"))
        return configBurn(args.mid(1));
    if (sub == QLatin1String("restore"))
        return configRestore(args.mid(1));
    if (sub == QLatin1String("diff"))
        return configDiff(args.mid(1));
    const char* usage =
        "usage: dashctl config read --port PORT -o FILE.KXC\n"
        "       dashctl config burn FILE.KXC --port PORT [--dry-run] [--backups DIR] [--no-history]\n"
        "       dashctl config restore [BACKUP] --port PORT [--other-dash] [--half-written] [--dry-run]\n"
        "                              [--backups DIR] [--no-history]\n"
        "       dashctl config diff A.KXC B.KXC\n";
    if (sub == QLatin1String("--help") || sub == QLatin1String("-h")) {
        CliOutput::out(usage);
        return Exit::Ok;
    }
    CliOutput::error((sub.isEmpty() ? QStringLiteral("config needs a command")
                                    : QStringLiteral("unknown config command \"%1\"").arg(sub)) +
                     QStringLiteral(" (see dashctl config --help)"));
    return Exit::Usage;
}

int map(const QStringList& args)
{
    const QString sub = args.value(0);
    const char* usage = "usage: dashctl map read --port PORT -o FILE.KXM\n"
                        "       dashctl map burn FILE.KXM --port PORT [--dry-run] [--backups DIR] [--no-history]\n"
                        "       dashctl map restore [BACKUP] --port PORT [--other-dash] [--half-written] [--dry-run]\n"
                        "                           [--backups DIR] [--no-history]\n";
    if (sub == QLatin1String("--help") || sub == QLatin1String("-h")) {
        CliOutput::out(usage);
        return Exit::Ok;
    }
    if (sub == QLatin1String("burn"))
        return mapBurn(args.mid(1));
    if (sub == QLatin1String("restore"))
        return mapRestore(args.mid(1));
    if (sub != QLatin1String("read")) {
        CliOutput::error((sub.isEmpty() ? QStringLiteral("map needs a command")
                                        : QStringLiteral("unknown map command \"%1\"").arg(sub)) +
                         QStringLiteral(" (see dashctl map --help)"));
        return Exit::Usage;
    }
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Read the engine-control map into a map file (4097 bytes)."));
    p.addOption(portOption());
    p.addOption(settingsOption());
    p.addOption(outputOption(QStringLiteral("The map file to write (*.KXM).")));
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("map read"), args.mid(1), &status,
                            {QStringLiteral("port"), QStringLiteral("output")}))
        return status;
    CommandLink s;
    if (!openDash(s, p.value(QStringLiteral("port")), p.value(QStringLiteral("settings")), &status))
        return status;
    s.send(LinkBytes::EngineSide);
    settle(s);
    UpdaterPanes panes;
    MapUpdating updating(s.state, panes, s.prompts);
    updating.readMap();
    s.backFromEngineSide();
    if (panes.message() != "<- Read Dash MAP O.K. ->") {
        CliOutput::error(QStringLiteral("the map read failed: %1").arg(toDisplay(panes.message())));
        return Exit::Failed;
    }
    const MapFile::Result w = MapFile::write(p.value(QStringLiteral("output")), s.state.updater.IO_Buf);
    if (!w.ok) {
        CliOutput::error(w.error);
        return Exit::Failed;
    }
    return Exit::Ok;
}

} // namespace DeviceCommands
