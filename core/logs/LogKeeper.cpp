/*
 * Decides where an upload's log goes, writes it there and turns each outcome into the message the
 * user is shown. A keeper has one of three modes: Memory writes nothing, Folder asks its folder
 * function for the folder at each keep and picks a dated, unused name in it, and File uses one
 * fixed name. keepComplete and keepPartial both go through pathFor, which chooses the path and, in
 * Folder mode, the folder to create. They then call write, which makes that folder and hands the
 * bytes to writeLogFile. The logs folder setting is read and stored under one settings key and
 * falls back to a folder in the documents location.
 */
#include "core/logs/LogKeeper.h"
#include "core/base/AppSettings.h"
#include "core/logs/LogFile.h"

#include "core/base/StoredText.h"
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
// The one settings key used by both storedFolder and storeFolder, so the two always agree on where
// the setting lives.
const QString kFolderKey = QStringLiteral("Logs/Folder");
// Every dated name ends with this text, and freePath and pathFor cut exactly its length off a
// name.
const QString kExtension = QStringLiteral(".KXL");

// Singular only for exactly one: 1 gives "1 page", 3 gives "3 pages".
QString pagesText(int pages) { return pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages); }
} // namespace

LogKeeper::LogKeeper(Mode mode, std::function<QString()> folder, QString name)
    : m_mode(mode), m_folder(std::move(folder)), m_name(std::move(name))
{ }

// The name stays empty because Folder mode never reads it.
LogKeeper LogKeeper::inFolder(std::function<QString()> folder) { return {Mode::Folder, std::move(folder), {}}; }

LogKeeper LogKeeper::inStoredFolder()
{
    // The settings are opened at each call, so a folder stored after the keeper was made is used
    // from the next upload on.
    return inFolder([] { return storedFolder(*openAppSettings()); });
}

// There is no folder function, so pathFor never sets a folder to create and write makes no folder.
LogKeeper LogKeeper::asFile(const QString& name) { return {Mode::File, {}, name}; }

QString LogKeeper::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Quarvelin Logs"));
}

QString LogKeeper::storedFolder(QSettings& settings)
{
    // A missing value, or one made only of blanks, falls back to defaultFolder.
    const QString folder = storedText(settings, kFolderKey).value_or(QString()).trimmed();
    return folder.isEmpty() ? defaultFolder() : folder;
}

void LogKeeper::storeFolder(QSettings& settings, const QString& folder)
{
    settings.setValue(kFolderKey, folder);
    // sync writes the change to storage at once, not later.
    settings.sync();
}

QString LogKeeper::datedName(const QDateTime& start, const QString& tag)
{
    // HH is the 24-hour clock, so a start at 9:05:07 in the evening with the tag "last" ends the
    // name in "21-05-07_last.KXL".
    return start.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss_")) + tag + kExtension;
}

QString LogKeeper::freePath(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    QString path = dir.filePath(name);
    // This relies on name ending in kExtension, as every name from datedName does: "x_all.KXL"
    // gives the stem "x_all".
    const QString stem = name.left(name.size() - kExtension.size());
    // Numbering starts at 2 and counts up until no file of that name exists: with x_all.KXL and
    // x_all_2.KXL both taken, the result is x_all_3.KXL.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(kExtension));
    return path;
}

QString LogKeeper::pathFor(const QDateTime& start, const QString& tag, QString* folder) const
{
    // A complete upload uses the name exactly as given. A cut drops a .KXL ending in any letter
    // case, so "run.kxl" becomes "run.partial.KXL" and "run" becomes "run.partial.KXL".
    if (m_mode == Mode::File) {
        if (tag != QLatin1String("partial"))
            return m_name;
        QString stem = m_name;
        if (stem.endsWith(kExtension, Qt::CaseInsensitive))
            stem.chop(kExtension.size());
        return stem + QStringLiteral(".partial") + kExtension;
    }
    *folder = m_folder ? m_folder() : defaultFolder();
    return freePath(*folder, datedName(start, tag));
}

KeptLog LogKeeper::write(const QString& path, const QString& folderToMake, const ByteText& log) const
{
    KeptLog kept;
    kept.path = path;
    // An empty folderToMake skips creation. mkpath also creates missing parent folders and
    // succeeds when the folder already exists.
    if (!folderToMake.isEmpty() && !QDir().mkpath(folderToMake)) {
        kept.outcome = KeptLog::Outcome::Failed;
        kept.reason = QStringLiteral("the folder %1 cannot be created").arg(folderToMake);
        return kept;
    }
    // The outcome follows r's truth value, and r's reason is copied either way.
    const LogFileResult r = writeLogFile(path, log);
    kept.outcome = r ? KeptLog::Outcome::Saved : KeptLog::Outcome::Failed;
    kept.reason = r.reason;
    return kept;
}

KeptLog LogKeeper::keepComplete(const ByteText& log, const QDateTime& start, bool allLogs) const
{
    // Memory mode reports InMemory, with the path, reason and message all left empty.
    if (m_mode == Mode::Memory)
        return {KeptLog::Outcome::InMemory, {}, {}, {}};
    QString folder;
    KeptLog kept =
        write(pathFor(start, allLogs ? QStringLiteral("all") : QStringLiteral("last"), &folder), folder, log);
    if (kept.saved())
        kept.message = QStringLiteral("Log saved to %1").arg(kept.path);
    else
        kept.message = QStringLiteral("The uploaded log could not be saved to %1:\r\n%2.\r\n"
                                      "It is still in memory: Save Log in the viewer saves it elsewhere.")
                           .arg(kept.path, kept.reason);
    return kept;
}

QString LogKeeper::cutCause(const UploadCut& cut)
{
    // Each CutReason has a case here; the empty string below is returned only for a value outside
    // the enumeration.
    switch (cut.reason) {
    case CutReason::PortFailed: return QStringLiteral("the cable was pulled");
    case CutReason::Silent: return QStringLiteral("the dash sent nothing for %1 seconds").arg(cut.silentSeconds);
    case CutReason::ReceiveError: return QStringLiteral("a receive error (ON Comm Error # %1)").arg(cut.eventCode);
    case CutReason::Disconnected: return QStringLiteral("the dash was disconnected");
    }
    return {};
}

KeptLog LogKeeper::keepPartial(const UploadCut& cut) const
{
    const QString cause = cutCause(cut);
    // With no page or no bytes, nothing is written in any mode. The result keeps the default
    // outcome NothingToKeep and an empty path.
    if (cut.pages == 0 || cut.log.isEmpty()) {
        KeptLog kept;
        kept.message = QStringLiteral("Upload cut off before the first page: %1. Nothing was received; the log in "
                                      "memory is unchanged.")
                           .arg(cause);
        return kept;
    }
    const QString pages = pagesText(cut.pages);
    // The wording agrees with the count: 1 gives "The page was", 4 gives "The 4 pages were".
    const QString these = cut.pages == 1 ? QStringLiteral("The page was") : QStringLiteral("The %1 were").arg(pages);
    if (m_mode == Mode::Memory) {
        KeptLog kept;
        kept.outcome = KeptLog::Outcome::NothingToKeep;
        kept.message = QStringLiteral("Upload cut off after %1: %2. %3 not kept; the log in memory is unchanged.")
                           .arg(pages, cause, these);
        return kept;
    }
    QString folder;
    // The partial file is named from the cut's own start time.
    KeptLog kept = write(pathFor(cut.start, QStringLiteral("partial"), &folder), folder, cut.log);
    if (kept.saved())
        kept.message =
            QStringLiteral("Upload cut off after %1: %2. %3 saved to %4.").arg(pages, cause, these, kept.path);
    else
        kept.message = QStringLiteral("Upload cut off after %1: %2. %3 not saved to %4:\r\n%5.\r\n"
                                      "They are in memory now: View Log, then Save Log saves them elsewhere.")
                           .arg(pages, cause, these, kept.path, kept.reason);
    return kept;
}
