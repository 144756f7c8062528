/*
 * Drives the viewer's log commands against the shared AppState and ViewerState. Opening reads a
 * file into DataLog, then decode turns it into a DecodedLog that the view shows, seeded with the
 * header and last marker of the log before. Saving writes DataLog back and clears DataLogUnsaved,
 * and settleUnsavedLog runs first when a log is opened, offering to save. Prompts and view are
 * interfaces, so each step reports through them and not through widgets.
 */
#include "core/chart/LogLoading.h"

#include "core/base/AppSettings.h"
#include "core/base/UnsavedWork.h"
#include "core/logs/DialogFolder.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogKeeper.h"

#include <QDir>
#include <QFileInfo>

LogLoading::LogLoading(AppState& app, ViewerState& viewer, UserPrompts& prompts, LogLoadingView& view,
                       ByteTextModel& information, QString folder)
    : m_app(app), m_viewer(viewer), m_prompts(prompts), m_view(view), m_information(information),
      m_folder(std::move(folder))
{ }

LogDecodeStatus LogLoading::decode()
{
    // The header and last marker kept in ViewerState seed this decode; storing this log's own
    // right after means the next load starts from them.
    auto log =
        std::make_shared<const DecodedLog>(DecodedLog::decode(m_app.DataLog, m_viewer.header, m_viewer.LastMarker));
    m_viewer.header = log->header();
    m_viewer.LastMarker = log->lastMarker();
    m_information.set(log->information());
    if (log->hasNames())
        m_view.showChannelCaptions(log->captions());
    m_status = log->status();
    m_view.showLog(log);
    m_view.showCursorReadout();
    return m_status;
}

void LogLoading::LoadFromMemory()
{
    // An empty DataLog only moves the focus; LogLoaded keeps its old value.
    if (!m_app.DataLog.isEmpty()) {
        LogLoaded = true;
        if (!decode().ok()) {
            // The partial chart stays; the user is told that the log did not load whole.
            m_prompts.beep();
            m_view.showMessage(NoLogMessage);
        }
    }
    m_view.focusInformation();
}

void LogLoading::OpenLogFile()
{
    // If the user cancels the unsaved-log question, this returns before the chart is lightened or
    // any dialog opens.
    if (!settleUnsavedLog(QStringLiteral("opening another log")))
        return;
    m_view.focusInformation();
    m_view.lightenChart();
    m_view.showMessage(LoadingMessage);
    const QString name = m_prompts.openFileName(QStringLiteral("Open Log"), QLatin1String(OpenFilter), m_folder);
    // A cancelled dialog leaves DataLog and its path untouched; only the message changes.
    if (name.isEmpty()) {
        m_view.showMessage(NoDataMessage);
        return;
    }
    readAndDecode(name);
}

void LogLoading::openFile(const QString& name)
{
    if (!settleUnsavedLog(QStringLiteral("opening another log")))
        return;
    m_view.focusInformation();
    m_view.lightenChart();
    m_view.showMessage(LoadingMessage);
    readAndDecode(name);
}

void LogLoading::readAndDecode(const QString& name)
{
    m_view.setFileBusy(true);
    const LogFileRead read = readLogFile(name);
    // A failed read returns before DataLog, its path or the folder change, and clears the busy
    // state itself because the normal end is skipped.
    if (!read.result) {
        m_prompts.beep();
        m_view.showMessage(NoLogMessage);
        m_view.setFileBusy(false);
        return;
    }
    m_app.DataLog = read.dataLog;
    m_app.DataLogPath = QFileInfo(name).absoluteFilePath();
    // The log has just come from a file, so nothing in it is unsaved.
    m_app.DataLogUnsaved = false;
    m_folder = QFileInfo(name).absolutePath();
    rememberDialogFolder(DialogKind::Logs, name);
    m_view.showWindowCaption(captionFor(m_app.DataLogPath));
    m_view.showLoadCaption("View &Info");
    if (decode().ok()) {
        m_view.showMessage(LoadedMessage);
    } else {
        m_prompts.beep();
        m_view.showMessage(NoLogMessage);
    }
    m_view.focusInformation();
    m_view.setFileBusy(false);
}

QString LogLoading::captionFor(const QString& path) { return QStringLiteral("Quarvelin LOGGER  - ") + path; }

bool LogLoading::SaveLogFile()
{
    m_information.clear();
    // Notes added to a log opened from a file go back into that file: its name is not asked again.
    const bool intoOwnFile =
        m_app.DataLogUnsaved && !m_app.DataLogPath.isEmpty() && QFileInfo(m_app.DataLogPath).isFile() &&
        QFileInfo(m_app.DataLogPath).suffix().compare(QLatin1String("KXL"), Qt::CaseInsensitive) == 0;
    // Otherwise the dialog offers the log's own file, or the upload's time as its name.
    const QString offered = !m_app.DataLogPath.isEmpty()
                                ? m_app.DataLogPath
                                : QDir(m_folder).filePath(logBaseName(m_app.DataLog, {}) + QStringLiteral(".KXL"));
    // intoOwnFile needs unsaved changes, an existing file and a KXL suffix in any letter case; any
    // other log, such as one saved as .txt, goes through the dialog with its own path offered.
    const QString name = intoOwnFile
                             ? m_app.DataLogPath
                             : m_prompts.saveFileName(QStringLiteral("Save Log"), QLatin1String(SaveFilter), offered);
    // An empty name means the dialog was cancelled, so nothing is written and false is returned.
    if (name.isEmpty())
        return false;
    m_view.setFileBusy(true);
    const LogFileResult r = writeLogFile(name, m_app.DataLog);
    // The path, the folder and the unsaved flag change only on success, so a failed write leaves
    // the log marked unsaved.
    if (r) {
        m_folder = QFileInfo(name).absolutePath();
        rememberDialogFolder(DialogKind::Logs, name);
        m_app.DataLogPath = QFileInfo(name).absoluteFilePath();
        m_app.DataLogUnsaved = false;
        m_view.showWindowCaption(captionFor(m_app.DataLogPath));
    }
    // Busy is cleared before the error box, so the pointer is back to normal while the message is
    // shown.
    m_view.setFileBusy(false);
    if (!r) {
        m_prompts.beep();
        m_prompts.message(BoxIcon::Exclamation, r.message);
    }
    m_view.focusInformation();
    return bool(r);
}

bool LogLoading::settleUnsavedLog(const QString& before)
{
    // There is nothing to ask about when the log is already saved or DataLog is empty.
    if (!m_app.DataLogUnsaved || m_app.DataLog.isEmpty())
        return true;
    const bool close = settleUnsavedWork(
        m_prompts,
        QStringLiteral("The log in memory holds changes that no file has (notes added, or an upload that could not "
                       "be saved).\r\nSave it before %1?")
            .arg(before),
        QStringLiteral("Quarvelin LOGGER"), [this] { return SaveLogFile(); });
    // Discarded: the log stays in memory for the next opening, and is not asked about again.
    if (close)
        m_app.DataLogUnsaved = false;
    return close;
}

void LogLoading::chooseLogsFolder()
{
    auto settings = openAppSettings();
    const QString current = LogKeeper::storedFolder(*settings);
    const QString chosen = m_prompts.folderName(QStringLiteral("Folder for uploaded logs"), current);
    // A cancelled folder dialog keeps the stored folder.
    if (chosen.isEmpty())
        return;
    // The folder is stored as an absolute path, so a relative choice does not depend on the
    // working directory later.
    LogKeeper::storeFolder(*settings, QDir(chosen).absolutePath());
    m_prompts.message(BoxIcon::Information,
                      QStringLiteral("Every upload is now saved in %1").arg(QDir(chosen).absolutePath()));
}
