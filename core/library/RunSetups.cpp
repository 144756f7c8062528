/*
 * Matches each library run to the configuration that was on the dash when it was uploaded. events
 * builds one timeline from backup file names and burn history lines, stably sorted oldest first.
 * setupFor walks that timeline backwards from an upload time. update repeats this for every row,
 * hashes each distinct configuration file once, and passes only the rows whose setup changed to
 * the index in a single setSetups call.
 */
#include "core/library/RunSetups.h"

#include "core/library/LibraryIndex.h"
#include "core/work/BackupFolder.h"
#include "core/work/BurnHistory.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace RunSetups {

std::vector<Event> events(const QString& backupsFolder)
{
    const BackupFolder folder(backupsFolder);
    std::vector<Event> out;
    // Backups: the dash's configuration as read just before a burn.
    static const QRegularExpression name(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)_(.*?)(-\\d+)?\\.KXC$"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& path : folder.backups(QStringLiteral("KXC"))) {
        // The pattern is the stamp, then the Dash ID taken lazily, then an optional "-N" suffix
        // before .KXC in any case. So "<stamp>_ABC-2.KXC" gives the Dash ID "ABC".
        const QRegularExpressionMatch m = name.match(QFileInfo(path).fileName());
        if (!m.hasMatch())
            continue;
        const QDateTime at = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
        // A stamp that matches the pattern but is not a real time is skipped.
        if (at.isValid())
            out.push_back({at, m.captured(2), path, QStringLiteral("read")});
    }
    // The burn history: a verified burn put the file on the dash; a failed one left it unknown.
    QFile history(QDir(folder.path()).filePath(QLatin1String(BurnHistory::kFileName)));
    if (history.open(QIODevice::ReadOnly)) {
        for (const QByteArray& raw : history.readAll().split('\n')) {
            // Each history line is tab-separated: time in ISO form, Dash ID, file, an unused
            // field, result, and an optional reason. Lines with fewer than five fields are
            // skipped.
            const QList<QByteArray> f = raw.trimmed().split('\t');
            if (f.size() < 5)
                continue;
            const QDateTime at = QDateTime::fromString(QString::fromLatin1(f[0]), Qt::ISODate);
            const QString file = QString::fromLatin1(f[2]);
            if (!at.isValid() || !file.endsWith(QLatin1String(".KXC"), Qt::CaseInsensitive))
                continue; // maps are not the dash's configuration
            const QByteArray result = f[4].trimmed();
            // value() gives an empty reason when the sixth field is missing.
            const QByteArray reason = f.value(5);
            // Failures whose reason begins with "no backup" or "the backup could not" add no
            // event. Every other FAIL is kept as a "failed burn".
            if (result == "OK")
                out.push_back({at, QString::fromLatin1(f[1]), file, QStringLiteral("burned")});
            else if (result == "FAIL" && !reason.startsWith("no backup") && !reason.startsWith("the backup could not"))
                out.push_back({at, QString::fromLatin1(f[1]), file, QStringLiteral("failed burn")});
        }
    }
    // A burn is recorded after the backup of the same moment: on a tie the later record wins.
    std::stable_sort(out.begin(), out.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    return out;
}

RunSetup setupFor(const std::vector<Event>& events, const QDateTime& upload, const QString& dashId)
{
    RunSetup s;
    // Without a valid upload time the setup stays unknown.
    if (!upload.isValid())
        return s;
    // Matching is by dash only when a Dash ID is given and at least one event carries it.
    // Otherwise the latest event of any dash is taken.
    const bool byDash = !dashId.isEmpty() &&
                        std::any_of(events.begin(), events.end(), [&](const Event& e) { return e.dashId == dashId; });
    for (auto e = events.rbegin(); e != events.rend(); ++e) {
        // Walking the oldest-first list backwards finds the latest event at or before the upload.
        // On equal times the burn, kept after its backup by the stable sort, is met first.
        if (e->at > upload || (byDash && e->dashId != dashId))
            continue;
        s.file = e->file;
        s.at = e->at;
        s.how = e->how;
        s.matchedBy = byDash ? QStringLiteral("Dash ID") : QStringLiteral("time");
        return s;
    }
    return s;
}

QString checksum(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // addData fails when the file cannot be read to the end, and the checksum is then empty.
    if (!hash.addData(&f))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

void update(LibraryIndex& index, const QString& backupsFolder)
{
    const std::vector<Event> all = events(backupsFolder);
    QHash<QString, QString> sums;
    std::vector<std::pair<QString, RunSetup>> changed;
    for (const LibraryRow& row : index.rows()) {
        RunSetup s = setupFor(all, row.when());
        if (s.known()) {
            // Checksums are cached by path, so a configuration shared by many runs is hashed once.
            // An empty result for an unreadable file is cached as well.
            if (!sums.contains(s.file))
                sums.insert(s.file, checksum(s.file));
            s.checksum = sums.value(s.file);
        }
        // All five stored fields are compared, and only rows that differ in any of them are
        // collected.
        if (s.file != row.setup.file || s.checksum != row.setup.checksum || s.at != row.setup.at ||
            s.how != row.setup.how || s.matchedBy != row.setup.matchedBy)
            changed.emplace_back(row.file(), s);
    }
    index.setSetups(changed);
}

} // namespace RunSetups
