/*
 * Implements four device commands, driving the same session and workflow objects the windows use.
 * upload pulls logs through the session's LogUpload. config read and map read drive
 * ConfigProgramming and MapUpdating over a borrowed link, and config diff compares two
 * configuration files without a port. The device reads judge success by the exact message their
 * panes end with, then write the file with ConfigImage or MapFile. upload is asynchronous:
 * UploadProgress receives the session's callbacks and ends a local event loop when the upload
 * finishes or is cut off.
 */
#include "cli/DeviceCommands.h"
#include "cli/BurnCommands.h"
#include "cli/CliOutput.h"
#include "cli/CommandArgs.h"
#include "cli/CommandLink.h"
#include "core/config/ConfigImage.h"
#include "core/config/MapFile.h"
#include "core/link/LogUpload.h"
#include "core/logs/LogFile.h"
#include "core/work/ConfigProgramming.h"
#include "core/work/MapUpdating.h"

#include <QCommandLineParser>
#include <QEventLoop>

namespace DeviceCommands {

namespace {

// Every writing command shares -o/--output with a FILE value; only the help text differs.
QCommandLineOption outputOption(const QString& what)
{
    return QCommandLineOption(QStringList{QStringLiteral("o"), QStringLiteral("output")}, what, QStringLiteral("FILE"));
}

// The upload's view on the command line: progress on a terminal, the end as a result.
class UploadProgress : public LogUploadView {
public:
    // Holds the session by reference, so the session must outlive the view. stopLivePoll reaches
    // the poll timer through it.
    explicit UploadProgress(DashSession& session) : m_session(session) { }

    // upload runs this loop until uploadFinished or uploadCutOff quits it. upload reads the fields
    // below after exec returns.
    QEventLoop loop;
    // Set only by uploadFinished. A cut-off leaves it false and fills failure instead.
    bool ok = false;
    QString failure;
    KeptLog kept;
    // Counts page-lamp toggles for the progress line while the upload runs. At the end, the
    // report's page count overwrites it.
    int pages = 0;

    void stopLivePoll() override { m_session.pollTimer().stop(); }
    // The window-only callbacks do nothing here, because the command line has no display, menus or
    // key box.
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
        // An empty message is replaced, so the error line is never blank.
        failure = message.isEmpty() ? QStringLiteral("the upload was cut off before the first page") : message;
        loop.quit();
    }

private:
    DashSession& m_session;
};

} // namespace

int upload(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Pull every log (or the last one) from the dash into a log file."));
    CommandLink::addPortOptions(p);
    p.addOption(QCommandLineOption(QStringLiteral("last"), QStringLiteral("Only the last log.")));
    p.addOption(outputOption(QStringLiteral("The log file to write (*.KXL). An upload cut off early keeps the pages it "
                                            "received in NAME.partial.KXL (NAME without its .KXL) and exits with 1.")));
    int status = Exit::Ok;
    // When parsing stops the command, the status it left is returned as the exit status.
    if (!CommandArgs::parse(p, QStringLiteral("upload"), args, &status,
                            {QStringLiteral("port"), QStringLiteral("output")}))
        return status;
    CommandLink link;
    if (!link.connect(p, &status))
        return status;

    const QString out = p.value(QStringLiteral("output"));
    UploadProgress view(link.session);
    // Installs the view as the session's second view so upload callbacks arrive here. It is
    // cleared again after the loop, before view goes out of scope.
    link.session.setViews(nullptr, &view);
    LogUpload& upload = link.session.logUpload();
    // The upload writes the log itself, and what it had received when it is cut off.
    upload.keepLogs(LogKeeper::asFile(out));
    // Port failures are only printed as they happen. The loop is the connection's context object,
    // so the connection ends when the loop is destroyed.
    QObject::connect(&link.port, &SerialPort::failed, &view.loop,
                     [&](const QString& why) { CliOutput::error(QStringLiteral("the port failed: %1").arg(why)); });
    // start's argument is true for every log and false with --last.
    if (!upload.start(!p.isSet(QStringLiteral("last")))) {
        CliOutput::error(QStringLiteral("the upload did not start"));
        return Exit::Failed;
    }
    // Blocks here, processing events, until one of the view's callbacks quits the loop.
    view.loop.exec();
    link.session.setViews(nullptr, nullptr);
    if (!view.ok) {
        CliOutput::error(view.failure.isEmpty() ? QStringLiteral("the upload did not finish") : view.failure);
        return Exit::Failed;
    }
    // Even a finished upload fails when the kept log file could not be saved; kept's message gives
    // the reason.
    if (!view.kept.saved()) {
        CliOutput::error(view.kept.message);
        return Exit::Failed;
    }
    CliOutput::note(
        QStringLiteral("%1 pages, %2 bytes written to %3").arg(view.pages).arg(link.state.DataLog.size()).arg(out));
    return Exit::Ok;
}

int configRead(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Read the dash's configuration into a configuration file."));
    CommandLink::addPortOptions(p);
    p.addOption(outputOption(QStringLiteral("The configuration file to write (*.KXC).")));
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("config read"), args, &status,
                            {QStringLiteral("port"), QStringLiteral("output")}))
        return status;
    CommandLink link;
    // config read borrows the link as the Programmer window; map read below borrows it as the
    // Updater.
    if (!link.borrow(p, BorrowingWindow::Programmer, &status))
        return status;
    ProgPanes panes;
    ConfigProgramming prog(link.state, panes, link.prompts);
    // read reports only through the panes, so success is taken from this exact final message. Any
    // other text, including an empty one, is a failure.
    prog.read();
    if (panes.message() != "<- Read Dash Config O.K. ->") {
        CliOutput::error(QStringLiteral("the read failed: %1").arg(toDisplay(panes.message())));
        return Exit::Failed;
    }
    // The file's contents are the panes' LogText as it stands after the read.
    const ConfigImage::FileResult w = ConfigImage::writeFile(p.value(QStringLiteral("output")), panes.LogText.text());
    if (!w.ok) {
        CliOutput::error(w.error);
        return Exit::Failed;
    }
    return Exit::Ok;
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
    // Exactly two positionals: both the least and the most count are 2.
    if (!CommandArgs::positionals(p, 2, 2, QStringLiteral("config diff takes two configuration files"), &status))
        return status;
    ByteText text;
    ConfigImage::Blocks a, b;
    // If either file fails to read, the command ends with status 1, as its description states. The
    // second read is skipped when the first fails.
    if (!BurnCommands::readImage(p.positionalArguments()[0], &text, &a) ||
        !BurnCommands::readImage(p.positionalArguments()[1], &text, &b))
        return Exit::Failed;
    bool differ = false;
    // Compares 8 blocks of 256 bytes each and prints every byte that differs. Blocks are numbered
    // from 1 and offsets from 0, for example "block 3 offset 17: 12 -> 40".
    for (int n = 0; n < 8; ++n)
        for (int i = 0; i < 256; ++i)
            if (a[size_t(n)][size_t(i)] != b[size_t(n)][size_t(i)]) {
                differ = true;
                CliOutput::outLine("block " + QByteArray::number(n + 1) + " offset " + QByteArray::number(i) + ": " +
                                   QByteArray::number(a[size_t(n)][size_t(i)]) + " -> " +
                                   QByteArray::number(b[size_t(n)][size_t(i)]));
            }
    // A difference gives status 1, so a script can test equality by the exit status alone.
    return differ ? Exit::Failed : Exit::Ok;
}

int mapRead(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Read the engine-control map into a map file (4097 bytes)."));
    CommandLink::addPortOptions(p);
    p.addOption(outputOption(QStringLiteral("The map file to write (*.KXM).")));
    int status = Exit::Ok;
    if (!CommandArgs::parse(p, QStringLiteral("map read"), args, &status,
                            {QStringLiteral("port"), QStringLiteral("output")}))
        return status;
    CommandLink link;
    if (!link.borrow(p, BorrowingWindow::Updater, &status))
        return status;
    UpdaterPanes panes;
    MapUpdating updating(link.state, panes, link.prompts);
    // As with config read, success is the exact message the panes end with.
    updating.readMap();
    if (panes.message() != "<- Read Dash MAP O.K. ->") {
        CliOutput::error(QStringLiteral("the map read failed: %1").arg(toDisplay(panes.message())));
        return Exit::Failed;
    }
    // The map bytes are written from the updater's IO_Buf in the link state, after readMap.
    const MapFile::Result w = MapFile::write(p.value(QStringLiteral("output")), link.state.updater.IO_Buf);
    if (!w.ok) {
        CliOutput::error(w.error);
        return Exit::Failed;
    }
    return Exit::Ok;
}

} // namespace DeviceCommands
