#include "core/config/BurnHistory.h"

#include <QDir>
#include <QFile>

namespace BurnHistory {

namespace {
// A field never breaks the line or the columns.
ByteText field(ByteText text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == TAB)
            c = ' ';
    return text.trimmed();
}
} // namespace

ByteText line(const BurnRecord& r)
{
    const QDateTime at = r.when.toOffsetFromUtc(r.when.offsetFromUtc());
    ByteText l = at.toString(Qt::ISODate).toLatin1();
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

} // namespace BurnHistory
