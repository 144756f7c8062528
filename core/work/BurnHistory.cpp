/*
 * Keeps burns.log as an append-only text with one TAB-separated line per burn. line builds the
 * line, append and writable deal with the file, and read parses it back, oldest first. halfWritten
 * walks the parsed records from the end to judge one dash.
 */
#include "core/work/BurnHistory.h"

#include <QDir>
#include <QFile>

namespace BurnHistory {

namespace {
// A field never breaks the line or the columns.
ByteText field(ByteText text)
{
    // A reason "timed out\r\nblock 3" becomes "timed out  block 3", and the trim then drops blanks
    // the replacement left at either end.
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == TAB)
            c = ' ';
    return text.trimmed();
}
} // namespace

ByteText line(const BurnRecord& r)
{
    // The time keeps its own offset from UTC, so the ISO text carries that offset and read gets
    // the same moment back.
    const QDateTime at = r.when.toOffsetFromUtc(r.when.offsetFromUtc());
    ByteText l = at.toString(Qt::ISODate).toLatin1();
    // The fields are written in the order read expects them: time, Dash ID, file, backup, result,
    // reason.
    for (const ByteText& f : {r.dashId, fromDisplay(r.file), fromDisplay(r.backup), r.result, r.reason})
        l += TAB + field(f);
    return l + CRLF;
}

QString append(const QString& folder, const BurnRecord& record)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create %1").arg(folder);
    QFile f(QDir(folder).filePath(QLatin1String(kFileName)));
    // One write of one line: lines of two burns never interleave.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return f.errorString();
    const ByteText l = line(record);
    if (f.write(l) != l.size() || !f.flush())
        return f.errorString();
    return {};
}

QString writable(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create %1").arg(folder);
    QFile f(QDir(folder).filePath(QLatin1String(kFileName)));
    // Opening for append creates a missing file, so a file that did not exist before is removed
    // again and asking leaves nothing behind.
    const bool existed = f.exists();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return QStringLiteral("%1: %2").arg(f.fileName(), f.errorString());
    f.close();
    if (!existed)
        f.remove();
    return {};
}

QList<BurnRecord> read(const QString& folder)
{
    QList<BurnRecord> records;
    QFile f(QDir(folder).filePath(QLatin1String(kFileName)));
    if (!f.open(QIODevice::ReadOnly))
        return records;
    // Lines are split on LF and a trailing CR is dropped, so files with CR LF and with LF both
    // read. The empty text after the last line break has one field and is skipped, like any line
    // with fewer than six fields; extra fields are ignored.
    for (ByteText l : f.readAll().split('\n')) {
        if (l.endsWith('\r'))
            l.chop(1);
        const QList<ByteText> fields = l.split(TAB);
        if (fields.size() < 6)
            continue;
        BurnRecord r;
        r.when = QDateTime::fromString(QString::fromLatin1(fields[0]), Qt::ISODate);
        r.dashId = fields[1];
        r.file = toDisplay(fields[2]);
        r.backup = toDisplay(fields[3]);
        r.result = fields[4];
        r.reason = fields[5];
        records.append(r);
    }
    return records;
}

bool halfWritten(const QList<BurnRecord>& history, const ByteText& dashId)
{
    // Walks newest first and skips other dashes and burns with no backup path, since such a burn
    // stopped before sending. The first OK or FAIL decides, and CANCELLED is passed over: [FAIL,
    // CANCELLED] gives true, [FAIL, OK] gives false.
    for (auto r = history.crbegin(); r != history.crend(); ++r) {
        if (r->dashId != dashId || r->backup.isEmpty())
            continue;
        if (r->result == "OK")
            return false;
        if (r->result == "FAIL")
            return true;
    }
    return false;
}

} // namespace BurnHistory
