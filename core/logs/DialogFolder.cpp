/*
 * Keeps one start folder per dialog kind in the application settings and derives the names that
 * save dialogs suggest. dialogStartFolder prefers the folder that rememberDialogFolder stored
 * last. Otherwise it falls back to the LogKeeper logs folder or the configurations folder, and
 * creates that folder first. logBaseName names a log after its file, or after the upload time in
 * its header.
 */
#include "core/logs/DialogFolder.h"
#include "core/base/AppSettings.h"
#include "core/base/StoredText.h"
#include "core/logs/LogKeeper.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace {
QString lastKey(DialogKind kind)
{
    return kind == DialogKind::Logs ? QStringLiteral("Folders/Logs") : QStringLiteral("Folders/Configs");
}
const QString kConfigsKey = QStringLiteral("Configs/Folder");
} // namespace

QString defaultConfigsFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Quarvelin Configs"));
}

QString configsFolder()
{
    // A blank or whitespace-only setting counts as unset.
    const QString stored = storedText(*openAppSettings(), kConfigsKey).value_or(QString()).trimmed();
    return stored.isEmpty() ? defaultConfigsFolder() : stored;
}

QString dialogStartFolder(DialogKind kind)
{
    const QString last = storedText(*openAppSettings(), lastKey(kind)).value_or(QString()).trimmed();
    // A remembered folder is used only while it still is a directory; a deleted one falls through
    // to the kind's default.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString folder = kind == DialogKind::Logs ? LogKeeper::storedFolder(*openAppSettings()) : configsFolder();
    // A dialog pointed at a folder that is not there opens somewhere else entirely.
    QDir().mkpath(folder);
    return folder;
}

void rememberDialogFolder(DialogKind kind, const QString& chosenFile)
{
    if (chosenFile.isEmpty())
        return;
    auto settings = openAppSettings();
    // Only the chosen file's folder is stored, as an absolute path. sync writes it out at once.
    settings->setValue(lastKey(kind), QFileInfo(chosenFile).absolutePath());
    settings->sync();
}

QString suggestedPath(DialogKind kind, const QString& name) { return QDir(dialogStartFolder(kind)).filePath(name); }

QString logBaseName(const ByteText& dataLog, const QString& dataLogPath)
{
    if (!dataLogPath.isEmpty())
        return QFileInfo(dataLogPath).completeBaseName();
    // "Date Created -" TAB "Saturday, March 14, 2026   09:05:07 am " in the header.
    const qsizetype at = dataLog.indexOf("Date Created -\t");
    if (at >= 0) {
        // sizeof counts the string's terminating NUL, hence the - 1, so from lands just past the
        // TAB.
        const qsizetype from = at + qsizetype(sizeof("Date Created -\t")) - 1;
        const qsizetype end = dataLog.indexOf('\r', from);
        // Without a CR after the date the rest of the text is taken. trimmed drops the trailing
        // spaces.
        const QString moment = toDisplay(dataLog.mid(from, end < 0 ? -1 : end - from)).trimmed();
        // The C locale reads English day and month names whatever the system locale is. The
        // pattern's three spaces match the header's gap before the time.
        const QDateTime when = QLocale::c().toDateTime(moment, QStringLiteral("dddd, MMMM d, yyyy   hh:mm:ss ap"));
        if (when.isValid())
            return QFileInfo(LogKeeper::datedName(when, QStringLiteral("upload"))).completeBaseName();
    }
    // A date that does not parse also ends here.
    return QStringLiteral("log");
}
