#pragma once
// The folder of the backups taken before every burn, shared by the editor and dashctl: one
// file per backup, named by the moment and the Dash ID ("2026-12-13_14-05-33_QD4-2026-000731.KXC",
// ".KXM" for maps), and the burn history beside them.
#include "core/base/ByteText.h"
#include <QDateTime>
#include <QString>
#include <QStringList>

class BackupFolder {
public:
    // An empty path means the default folder.
    explicit BackupFolder(const QString& path = {});

    // The editor's application data folder ($XDG_DATA_HOME/Quarvelin/DashEditor) + "/backups".
    static QString defaultPath();
    const QString& path() const { return m_path; }

    // A file name in the folder that no backup uses yet. suffix: "KXC" or "KXM".
    QString newFile(const QDateTime& moment, const ByteText& dashId, const QString& suffix) const;
    // The backups with this suffix, newest first (by the moment in their names).
    QStringList backups(const QString& suffix) const;
    // Creates the folder when it is missing; returns why it cannot, or nothing.
    QString make() const;

    // A Dash ID as it may stand in a file name: letters, digits, "-" and "_"; anything else
    // (a "/" or ".." from the wire would leave the folder) becomes "_".
    static QString safeName(const ByteText& dashId);

private:
    QString m_path;
};
