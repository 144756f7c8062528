/*
 * Places backup files in one folder and finds them again. The constructor fixes the folder, and
 * make creates it before anything is written. newFile builds a free name from a moment and a
 * cleaned Dash ID, and backups lists the stamped files of one suffix, newest first. The names
 * carry all the order, so listing never opens a file.
 */
#include "core/work/BackupFolder.h"
#include "core/base/TextFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

BackupFolder::BackupFolder(const QString& path) : m_path(path.isEmpty() ? defaultPath() : path) { }

QString BackupFolder::defaultPath()
{
    // The editor's AppDataLocation under the names its settings use, spelled out so that
    // dashctl (another program name) finds the same folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("Quarvelin/DashEditor/backups"));
}

QString BackupFolder::safeName(const ByteText& dashId)
{
    // The ID is trimmed first, so outer blanks never turn into underscores. "QD4/../x" becomes
    // "QD4____x", and an ID that trims to nothing becomes "unknown", so the name never has an
    // empty ID part.
    QString name;
    for (char c : dashId.trimmed()) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        name += plain ? QLatin1Char(c) : QLatin1Char('_');
    }
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

QString BackupFolder::newFile(const QDateTime& moment, const ByteText& dashId, const QString& suffix) const
{
    const QString stem =
        QString::fromLatin1(formatDateTime(moment, "yyyy-mm-dd_hh-mm-ss")) + QLatin1Char('_') + safeName(dashId);
    const QDir dir(m_path);
    QString name = stem + QLatin1Char('.') + suffix;
    // Two burns in one second keep both backups.
    for (int k = 2; QFileInfo::exists(dir.filePath(name)); ++k)
        name = stem + QLatin1Char('-') + QString::number(k) + QLatin1Char('.') + suffix;
    return dir.filePath(name);
}

QStringList BackupFolder::backups(const QString& suffix) const
{
    // Only names that begin with a full stamp and "_" count, so files named by hand never show in
    // the list.
    static const QRegularExpression stamped(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_"));
    QStringList names = QDir(m_path).entryList({QStringLiteral("*.") + suffix}, QDir::Files);
    names.erase(
        std::remove_if(names.begin(), names.end(), [](const QString& n) { return !stamped.match(n).hasMatch(); }),
        names.end());
    // The stamp sorts by time; a "-2" of the same second sorts after its first.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // The first 19 characters are the stamp. When two stamps are equal, the longer name comes
        // first, so "X-2.KXC" sorts before "X.KXC" and "X-10" before "X-9", newest first.
        const QString sa = a.left(19), sb = b.left(19);
        if (sa != sb)
            return sa > sb;
        return a.size() != b.size() ? a.size() > b.size() : a > b;
    });
    QStringList paths;
    for (const QString& n : names)
        paths.append(QDir(m_path).filePath(n));
    return paths;
}

QString BackupFolder::make() const
{
    // mkpath also succeeds when the folder is already there, so an empty return means the folder
    // exists now.
    if (QDir().mkpath(m_path))
        return {};
    return QStringLiteral("cannot create the backups folder %1").arg(m_path);
}
