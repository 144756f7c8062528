/*
 * Keeps a SQLite index of log summaries, tags, comments and setups, so the library can be filtered
 * and sorted without reading the files again. Each LibraryIndex uses its own named Qt SQL
 * connection. open() makes the folder, opens the file, replaces a damaged index, switches to WAL
 * and migrates the schema. known() tells a scan what is already indexed, and write() adds, updates
 * and removes rows in one transaction. rows, row, bestLap, channels, allTags and count read
 * through whereOf and rowFrom. setTags and setSetups change columns that a scan leaves alone.
 */
#include "core/library/LibraryIndex.h"

#include "core/library/SidecarTags.h"
#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>

namespace {

// A process-wide atomic counter gives each instance its own connection name, even when instances
// are made on different threads.
QAtomicInt g_connections;
// How long the index waits for another program's lock.
constexpr int kBusyTimeoutMs = 15000;

// Each step takes the schema from its version to the next; a new version adds a step, so an
// index of any older version is brought forward without a rebuild.
const char* const kMigrations[] = {
    // 0 -> 1
    "CREATE TABLE logs ("
    " id INTEGER PRIMARY KEY,"
    " file TEXT NOT NULL UNIQUE,"
    " name TEXT NOT NULL,"
    " size INTEGER NOT NULL,"
    " mtime INTEGER NOT NULL,"
    " made INTEGER,"
    " uploaded INTEGER,"
    " at INTEGER,"
    " mode TEXT NOT NULL,"
    " duration_s REAL NOT NULL,"
    " laps INTEGER NOT NULL,"
    " best_lap_s REAL,"
    " best_lap REAL,"
    " lap_times TEXT NOT NULL,"
    " drag_times TEXT NOT NULL,"
    " notes TEXT NOT NULL,"
    " error TEXT,"
    " tags TEXT NOT NULL DEFAULT '',"
    " comment TEXT NOT NULL DEFAULT '',"
    " sidecar_mtime INTEGER NOT NULL DEFAULT 0,"
    " setup_file TEXT NOT NULL DEFAULT '',"
    " setup_sum TEXT NOT NULL DEFAULT '',"
    " setup_at INTEGER,"
    " setup_how TEXT NOT NULL DEFAULT '',"
    " setup_by TEXT NOT NULL DEFAULT '');"
    "CREATE INDEX logs_best ON logs(best_lap_s);"
    "CREATE INDEX logs_at ON logs(at);"
    "CREATE TABLE channels ("
    " log_id INTEGER NOT NULL REFERENCES logs(id) ON DELETE CASCADE,"
    " channel INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " min REAL NOT NULL, max REAL NOT NULL, avg REAL NOT NULL,"
    " PRIMARY KEY(log_id, channel)) WITHOUT ROWID;",
};
// The schema version equals the number of steps, and step v (kMigrations[v]) takes the schema from
// version v to v + 1.
static_assert(std::size(kMigrations) == LibraryIndex::SchemaVersion);

// The order matters: rowFrom reads these columns by position 0..21.
const char* const kColumns = "file, size, mtime, made, uploaded, mode, duration_s, laps, best_lap_s, best_lap, "
                             "lap_times, drag_times, notes, error, tags, comment, sidecar_mtime, setup_file, "
                             "setup_sum, setup_at, setup_how, setup_by";

// A null carrying a type binds as SQL NULL rather than 0.
QVariant nullable(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>()); }
QVariant msOrNull(const QDateTime& t)
{
    return t.isValid() ? QVariant(t.toMSecsSinceEpoch()) : QVariant(QMetaType::fromType<qint64>());
}
// Text columns are never NULL: an empty QString would bind as one.
QVariant text(const QString& s) { return QVariant(s.isNull() ? QStringLiteral("") : s); }
QDateTime timeOf(const QVariant& v)
{
    return v.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(v.toLongLong());
}

// Twelve significant digits, separated by spaces. rowFrom splits on spaces to read them back.
QString numbers(const std::vector<double>& values)
{
    QStringList out;
    for (double v : values)
        out.append(QString::number(v, 'g', 12));
    return out.join(QLatin1Char(' '));
}
// The five slots keep their places: {1.5, none, 2.25, none, none} is stored as "1.5 - 2.25 - -".
QString dragNumbers(const std::array<std::optional<double>, 5>& values)
{
    QStringList out;
    for (const auto& v : values)
        out.append(v ? QString::number(*v, 'g', 12) : QStringLiteral("-"));
    return out.join(QLatin1Char(' '));
}

// Tags stored between TABs ("\tfast\tnew tyres\t"), so that one whole tag is found with LIKE.
QString storedTags(const QStringList& tags)
{
    // An empty list stores an empty text. With tabs on both sides, the pattern "%\tfast\t%" finds
    // the tag "fast" but not "fastest".
    return tags.isEmpty() ? QString() : QLatin1Char('\t') + tags.join(QLatin1Char('\t')) + QLatin1Char('\t');
}
// Skipping empty parts drops the outer tabs: "\tfast\tnew tyres\t" gives two tags.
QStringList tagList(const QString& stored) { return stored.split(QLatin1Char('\t'), Qt::SkipEmptyParts); }

// A LIKE pattern that matches the text itself, whatever characters it holds.
QString likeEscaped(const QString& text)
{
    // A backslash is put before '\\', '%' and '_', to match ESCAPE '\\' in whereOf. For example,
    // "50%_" becomes "50\%\_".
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Each index here is the position of a name in kColumns.
LibraryRow rowFrom(const QSqlQuery& q)
{
    LibraryRow r;
    LogSummary& s = r.summary;
    s.file = q.value(0).toString();
    s.size = q.value(1).toLongLong();
    s.modifiedMs = q.value(2).toLongLong();
    s.made = timeOf(q.value(3));
    s.uploaded = timeOf(q.value(4));
    s.mode = LogSummary::modeFromName(q.value(5).toString());
    s.durationS = q.value(6).toDouble();
    s.laps = q.value(7).toInt();
    // A NULL best lap leaves the optional unset instead of reading as 0.
    if (!q.value(8).isNull())
        s.bestLapS = q.value(8).toDouble();
    if (!q.value(9).isNull())
        s.bestLap = q.value(9).toDouble();
    for (const QString& t : q.value(10).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        s.lapTimes.push_back(t.toDouble());
    const QStringList drag = q.value(11).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // At most dragTimes.size() entries are read, and a "-" leaves its slot unset.
    for (int i = 0; i < int(s.dragTimes.size()) && i < drag.size(); ++i)
        if (drag[i] != QLatin1String("-"))
            s.dragTimes[size_t(i)] = drag[i].toDouble();
    s.notes = q.value(12).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    s.error = q.value(13).toString();
    r.tags = tagList(q.value(14).toString());
    r.comment = q.value(15).toString();
    r.sidecarMs = q.value(16).toLongLong();
    r.setup.file = q.value(17).toString();
    r.setup.checksum = q.value(18).toString();
    r.setup.at = timeOf(q.value(19));
    r.setup.how = q.value(20).toString();
    r.setup.matchedBy = q.value(21).toString();
    return r;
}

// The WHERE clause of a filter, its values bound in order.
QString whereOf(const LibraryFilter& f, QVariantList* values)
{
    QStringList terms;
    // The trimmed text is looked for anywhere in four columns. The same pattern is bound once for
    // each of the four placeholders.
    if (!f.text.trimmed().isEmpty()) {
        const QString like = QLatin1Char('%') + likeEscaped(f.text.trimmed()) + QLatin1Char('%');
        terms.append(QStringLiteral("(name LIKE ? ESCAPE '\\' OR notes LIKE ? ESCAPE '\\' OR tags LIKE ? ESCAPE '\\' "
                                    "OR comment LIKE ? ESCAPE '\\')"));
        for (int i = 0; i < 4; ++i)
            values->append(like);
    }
    // Unknown means any mode: no term is added.
    if (f.mode != LogSummary::Mode::Unknown) {
        terms.append(QStringLiteral("mode = ?"));
        values->append(LogSummary::modeName(f.mode));
    }
    if (!f.tag.trimmed().isEmpty()) {
        terms.append(QStringLiteral("tags LIKE ? ESCAPE '\\'"));
        // The tag is cleaned the same way stored tags are, then framed by tabs so that only a
        // whole tag matches.
        values->append(QStringLiteral("%\t") + likeEscaped(SidecarTags::cleanTag(f.tag)) + QStringLiteral("\t%"));
    }
    // from and to are inclusive, in milliseconds, and compared against at. Rows whose at is NULL
    // never match either bound.
    if (f.from.isValid()) {
        terms.append(QStringLiteral("at >= ?"));
        values->append(f.from.toMSecsSinceEpoch());
    }
    if (f.to.isValid()) {
        terms.append(QStringLiteral("at <= ?"));
        values->append(f.to.toMSecsSinceEpoch());
    }
    // One placeholder per file, bound in the same order as the marks.
    if (!f.files.isEmpty()) {
        QStringList marks;
        for (const QString& file : f.files) {
            marks.append(QStringLiteral("?"));
            values->append(file);
        }
        terms.append(QStringLiteral("file IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    // Every term must hold. An empty filter gives no WHERE and so returns every row.
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

} // namespace

QString LibraryIndex::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quarvelin/DashEditor/library.db");
}

LibraryIndex::LibraryIndex(const QString& path) : m_path(path.isEmpty() ? defaultPath() : path)
{
    // Names come out as library-0, library-1, and so on.
    m_connection = QStringLiteral("library-%1").arg(g_connections.fetchAndAddRelaxed(1));
}

LibraryIndex::~LibraryIndex() { closeConnection(); }

void LibraryIndex::closeConnection()
{
    // An instance that never opened has no connection to drop.
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        // The handle lives only inside this block: removeDatabase expects every QSqlDatabase copy
        // of the connection to be gone first.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_open = false;
}

bool LibraryIndex::exec(const QString& sql)
{
    // false: the connection is used as it is, without opening it again.
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (q.exec(sql))
        return true;
    m_error = q.lastError().text();
    return false;
}

bool LibraryIndex::openConnection()
{
    // Reopening first drops any connection already under this name.
    closeConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    // Another program scanning holds the write lock for one short transaction: wait for it.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) {
        m_error = db.lastError().text();
        return false;
    }
    m_open = true;
    return true;
}

bool LibraryIndex::open()
{
    m_error.clear();
    m_rebuilt = false;
    // The index's folder may not exist yet, as on a first run.
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        m_error = QStringLiteral("cannot create the folder of %1").arg(m_path);
        return false;
    }
    if (!openConnection())
        return false;
    // A damaged index is only a cache of the files: start a new one. Only damage counts: an index
    // another program holds busy is never thrown away.
    bool damaged = false;
    {
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        // quick_check answers with a single row "ok" when the file is sound. Any other answer, or
        // no row, counts as damage.
        if (q.exec(QStringLiteral("PRAGMA quick_check"))) {
            damaged = !q.next() || q.value(0).toString() != QLatin1String("ok");
        } else {
            const QString code = q.lastError().nativeErrorCode();
            damaged = code == QLatin1String("11") || code == QLatin1String("26"); // SQLITE_CORRUPT, SQLITE_NOTADB
            if (!damaged)
                m_error = q.lastError().text();
        }
    }
    // An error that is not damage, such as a busy lock, fails open and leaves the file on disk.
    if (!damaged && !m_error.isEmpty()) {
        closeConnection();
        return false;
    }
    if (damaged) {
        closeConnection();
        // The main file is removed along with its WAL and shared-memory files. m_rebuilt tells the
        // caller the index starts empty.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(m_path + suffix);
        m_rebuilt = true;
        if (!openConnection())
            return false;
    }
    // WAL is switched on before migrating. foreign_keys must be on for a deleted log to take its
    // channels rows with it (ON DELETE CASCADE).
    if (!switchToWal() || !exec(QStringLiteral("PRAGMA synchronous=NORMAL")) ||
        !exec(QStringLiteral("PRAGMA foreign_keys=ON")) || !migrate()) {
        closeConnection();
        return false;
    }
    return true;
}

bool LibraryIndex::switchToWal()
{
    // On a new index the switch reads the header, then writes it. When another program holds the
    // write lock by then (a second scan opening the same new index), SQLite answers busy at once
    // instead of calling the busy handler, since waiting while reading could deadlock. The switch
    // is tried again, the read let go between tries, for as long as any other lock is waited for.
    QDeadlineTimer deadline(kBusyTimeoutMs);
    // Tries every 20 ms until kBusyTimeoutMs has passed since the first try.
    for (;;) {
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        if (q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            return true;
        const bool busy = (q.lastError().nativeErrorCode().toInt() & 0xff) == 5; // SQLITE_BUSY and its kinds
        if (!busy || deadline.hasExpired()) {
            m_error = q.lastError().text();
            return false;
        }
        // finish lets the read go before the next try.
        q.finish();
        QThread::msleep(20);
    }
}

bool LibraryIndex::migrate()
{
    // -1 means the version could not be read.
    auto version = [this]() -> int {
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        return q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toInt() : -1;
    };
    // The usual case needs no lock: the schema is already current.
    int v = version();
    if (v == SchemaVersion)
        return true;
    // Two programs opening a new index at once: the write lock lets one migrate, the other then
    // finds it done.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    // Read again under the write lock, since another program may have migrated in the meantime.
    v = version();
    // A newer schema is refused rather than changed, so the index is never turned back to an older
    // layout.
    if (v > SchemaVersion || v < 0) {
        exec(QStringLiteral("ROLLBACK"));
        m_error = v < 0 ? m_error
                        : QStringLiteral("%1 was made by a newer version of the program (schema %2); delete it "
                                         "to build it again")
                              .arg(m_path)
                              .arg(v);
        return false;
    }
    // Starting from v = 0, step 0 runs and then v equals SchemaVersion. Each statement runs on its
    // own, split at ';', so no statement in kMigrations may hold a ';' inside quoted text.
    for (; v < SchemaVersion; ++v) {
        for (const QString& statement : QString::fromLatin1(kMigrations[v]).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty() && !exec(statement)) {
                // The statement's reason is kept, since a failed ROLLBACK would overwrite m_error.
                const QString why = m_error;
                exec(QStringLiteral("ROLLBACK"));
                m_error = why;
                return false;
            }
    }
    // The new version is written inside the same transaction, so a failed commit leaves neither
    // the tables nor the number changed.
    if (!exec(QStringLiteral("PRAGMA user_version=%1").arg(SchemaVersion)) || !exec(QStringLiteral("COMMIT"))) {
        exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}

QHash<QString, LibraryIndex::Known> LibraryIndex::known(const QStringList& folders) const
{
    QHash<QString, Known> out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT file, size, mtime, sidecar_mtime, error IS NOT NULL FROM logs")))
        return out;
    while (q.next()) {
        const QString file = q.value(0).toString();
        // An empty folder list means every file. The trailing '/' keeps "/logs" from matching
        // "/logs2/a.log".
        bool under = folders.isEmpty();
        for (const QString& f : folders)
            under = under || file.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
        if (under)
            out.insert(
                file, {q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong(), q.value(4).toBool()});
    }
    return out;
}

bool LibraryIndex::write(const std::vector<Write>& rows, const QStringList& removed)
{
    // With nothing to change, no transaction is opened.
    if (rows.empty() && removed.isEmpty())
        return true;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // IMMEDIATE takes the write lock at the start, so any waiting for another program happens here
    // and not partway through the changes.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    auto fail = [&](const QSqlQuery& q) {
        m_error = q.lastError().text();
        exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    QSqlQuery drop(db);
    // Removed logs take their channels rows with them through the cascade.
    drop.prepare(QStringLiteral("DELETE FROM logs WHERE file = ?"));
    for (const QString& file : removed) {
        drop.addBindValue(file);
        if (!drop.exec())
            return fail(drop);
    }
    QSqlQuery up(db);
    // On a conflict the existing row is updated in place, so RETURNING gives the id for a new row
    // and for an updated one alike. Tags and comment are replaced only when the two CASE values
    // are true. The setup columns are not in the statement, so they survive a rescan.
    up.prepare(QStringLiteral(
        "INSERT INTO logs (file, name, size, mtime, made, uploaded, at, mode, duration_s, laps, best_lap_s, best_lap, "
        "lap_times, drag_times, notes, error, tags, comment, sidecar_mtime) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) "
        "ON CONFLICT(file) DO UPDATE SET name=excluded.name, size=excluded.size, mtime=excluded.mtime, "
        "made=excluded.made, uploaded=excluded.uploaded, at=excluded.at, mode=excluded.mode, "
        "duration_s=excluded.duration_s, laps=excluded.laps, best_lap_s=excluded.best_lap_s, "
        "best_lap=excluded.best_lap, lap_times=excluded.lap_times, drag_times=excluded.drag_times, "
        "notes=excluded.notes, error=excluded.error, sidecar_mtime=excluded.sidecar_mtime, "
        "tags=CASE WHEN ? THEN excluded.tags ELSE logs.tags END, "
        "comment=CASE WHEN ? THEN excluded.comment ELSE logs.comment END "
        "RETURNING id"));
    QSqlQuery clearChannels(db);
    clearChannels.prepare(QStringLiteral("DELETE FROM channels WHERE log_id = ?"));
    QSqlQuery channel(db);
    channel.prepare(QStringLiteral("INSERT INTO channels (log_id, channel, name, min, max, avg) VALUES (?,?,?,?,?,?)"));
    for (const Write& w : rows) {
        const LibraryRow& r = w.row;
        const LogSummary& s = r.summary;
        // The order must follow the 19 VALUES placeholders, then the two CASE placeholders, both
        // bound to tagsFromSidecar. The error column is NULL for a log that read well, which
        // known() tests with IS NOT NULL.
        for (const QVariant& v : {text(s.file),
                                  text(QFileInfo(s.file).fileName()),
                                  QVariant(s.size),
                                  QVariant(s.modifiedMs),
                                  msOrNull(s.made),
                                  msOrNull(s.uploaded),
                                  msOrNull(r.when()),
                                  text(LogSummary::modeName(s.mode)),
                                  QVariant(s.durationS),
                                  QVariant(s.laps),
                                  nullable(s.bestLapS),
                                  nullable(s.bestLap),
                                  text(numbers(s.lapTimes)),
                                  text(dragNumbers(s.dragTimes)),
                                  text(s.notes.join(QLatin1Char('\n'))),
                                  s.ok() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s.error),
                                  text(storedTags(r.tags)),
                                  text(r.comment),
                                  QVariant(r.sidecarMs),
                                  QVariant(w.tagsFromSidecar),
                                  QVariant(w.tagsFromSidecar)})
            up.addBindValue(v);
        // next() is needed to reach the id that RETURNING gives back.
        if (!up.exec() || !up.next())
            return fail(up);
        const qint64 id = up.value(0).toLongLong();
        // Resets the prepared upsert so the next row can use it again.
        up.finish();
        // The old channels are cleared before the new ones go in, so the stored set matches this
        // summary. Each channel's number is its position k.
        clearChannels.addBindValue(id);
        if (!clearChannels.exec())
            return fail(clearChannels);
        for (int k = 0; k < int(s.channels.size()); ++k) {
            const ChannelSummary& c = s.channels[size_t(k)];
            for (const QVariant& v :
                 {QVariant(id), QVariant(k), text(c.name), QVariant(c.min), QVariant(c.max), QVariant(c.avg)})
                channel.addBindValue(v);
            if (!channel.exec())
                return fail(channel);
        }
    }
    if (!exec(QStringLiteral("COMMIT"))) {
        exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}

std::vector<LibraryRow> LibraryIndex::rows(const LibraryFilter& filter) const
{
    std::vector<LibraryRow> out;
    QVariantList values;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    // Sorted by at, then file, so the order is the same each time for equal times. SQLite puts
    // NULL at first in ascending order.
    q.prepare(QStringLiteral("SELECT %1 FROM logs%2 ORDER BY at, file")
                  .arg(QLatin1String(kColumns), whereOf(filter, &values)));
    for (const QVariant& v : std::as_const(values))
        q.addBindValue(v);
    if (!q.exec())
        return out;
    while (q.next())
        out.push_back(rowFrom(q));
    return out;
}

std::optional<LibraryRow> LibraryIndex::row(const QString& file) const
{
    LibraryFilter f;
    f.files = {file};
    // One file is looked up through the same filter path, giving at most one row, since file is
    // UNIQUE.
    std::vector<LibraryRow> r = rows(f);
    if (r.empty())
        return std::nullopt;
    return r.front();
}

std::optional<LibraryRow> LibraryIndex::bestLap(const LibraryFilter& filter) const
{
    QVariantList values;
    QString where = whereOf(filter, &values);
    where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    // The fastest best lap wins. Equal times go to the earlier run, then to the file name.
    q.prepare(QStringLiteral("SELECT %1 FROM logs%2best_lap_s IS NOT NULL ORDER BY best_lap_s, at, file LIMIT 1")
                  .arg(QLatin1String(kColumns), where));
    for (const QVariant& v : std::as_const(values))
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return rowFrom(q);
}

std::vector<ChannelSummary> LibraryIndex::channels(const QString& file) const
{
    std::vector<ChannelSummary> out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    // Channels are matched through the log's file and come back in channel-number order.
    q.prepare(QStringLiteral("SELECT c.name, c.min, c.max, c.avg FROM channels c JOIN logs l ON l.id = c.log_id "
                             "WHERE l.file = ? ORDER BY c.channel"));
    q.addBindValue(file);
    if (!q.exec())
        return out;
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()});
    return out;
}

QStringList LibraryIndex::allTags() const
{
    QStringList out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    // DISTINCT works on the whole stored text. Each text is split into tags, duplicates are
    // dropped by exact match, and the list is sorted without regard to case.
    if (!q.exec(QStringLiteral("SELECT DISTINCT tags FROM logs WHERE tags <> ''")))
        return out;
    while (q.next())
        for (const QString& t : tagList(q.value(0).toString()))
            if (!out.contains(t))
                out.append(t);
    out.sort(Qt::CaseInsensitive);
    return out;
}

int LibraryIndex::count() const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // An error gives 0, the same as an empty index.
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM logs")) && q.next() ? q.value(0).toInt() : 0;
}

QString LibraryIndex::setTags(const QString& file, const QStringList& tags, const QString& comment)
{
    // Joining with commas and parsing again applies parseTags's cleaning to every tag.
    const QStringList clean = SidecarTags::parseTags(tags.join(QLatin1Char(',')));
    // The file beside the log first: its time is what the next scan compares.
    const QString fileWhy = SidecarTags::write(file, {clean, comment.trimmed()});
    const QFileInfo sidecar(SidecarTags::pathFor(file));
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("UPDATE logs SET tags = ?, comment = ?, sidecar_mtime = ? WHERE file = ?"));
    q.addBindValue(text(storedTags(clean)));
    q.addBindValue(text(comment.trimmed()));
    // Storing the sidecar's current time lets the next scan see it as unchanged. With no sidecar
    // file the time is 0.
    q.addBindValue(sidecar.exists() ? sidecar.lastModified().toMSecsSinceEpoch() : qint64(0));
    q.addBindValue(file);
    if (!q.exec())
        return q.lastError().text();
    // No matching row: the file is not indexed, so nothing was stored in the library.
    if (q.numRowsAffected() == 0)
        return QStringLiteral("%1 is not in the library").arg(file);
    // The index was updated, but writing the file beside the log failed, and both facts are
    // reported.
    return fileWhy.isEmpty() ? QString() : QStringLiteral("the tags are in the library, but %1").arg(fileWhy);
}

bool LibraryIndex::setSetups(const std::vector<std::pair<QString, RunSetup>>& setups)
{
    if (setups.empty())
        return true;
    // All updates run in one transaction. A file that is not indexed updates no row and is not an
    // error.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("UPDATE logs SET setup_file = ?, setup_sum = ?, setup_at = ?, setup_how = ?, setup_by = ? "
                             "WHERE file = ?"));
    for (const auto& [file, s] : setups) {
        for (const QVariant& v :
             {text(s.file), text(s.checksum), msOrNull(s.at), text(s.how), text(s.matchedBy), text(file)})
            q.addBindValue(v);
        if (!q.exec()) {
            m_error = q.lastError().text();
            exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    // The commit's result is the result. A failed commit leaves m_error set by exec.
    return exec(QStringLiteral("COMMIT"));
}
