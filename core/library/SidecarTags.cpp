/*
 * Reads and writes the tags file kept beside a log. Tags pass through parseTags and cleanTag on
 * both read and write, so the stored list has no separators, blanks or repeats. The comment is
 * everything after the first "Comment:".
 */
#include "core/library/SidecarTags.h"

#include "core/base/ByteText.h"
#include "core/base/SaveWhole.h"
#include <QFile>
#include <QRegularExpression>

namespace SidecarTags {

namespace {
const ByteText kTags = "Tags:";
const ByteText kComment = "Comment:";
} // namespace

QString pathFor(const QString& logPath) { return logPath + QStringLiteral(".tags.txt"); }

QString cleanTag(const QString& tag)
{
    QString t = tag;
    // Separators become spaces, and simplified() then trims and collapses runs of whitespace, so "
    // a,b\t" gives "a b".
    for (QChar& c : t)
        if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return t.simplified();
}

QStringList parseTags(const QString& text)
{
    // Tabs are not list separators, but cleanTag blanks them. For example, "fast; new tyres, fast"
    // gives ["fast", "new tyres"].
    static const QRegularExpression separators(QStringLiteral("[,;\\r\\n]"));
    QStringList out;
    for (const QString& part : text.split(separators)) {
        const QString t = cleanTag(part);
        if (!t.isEmpty() && !out.contains(t))
            out.append(t);
    }
    return out;
}

bool read(const QString& logPath, Tags* out)
{
    QFile f(pathFor(logPath));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // At most 1 MiB is read; anything beyond that is ignored.
    const ByteText bytes = f.read(1 << 20);
    Tags t;
    // "Tags:" is looked for only before the first "Comment:", so a line inside the comment is
    // never taken as tags. If several Tags lines appear, the last one wins.
    const qsizetype commentAt = bytes.indexOf(kComment);
    const ByteText head = commentAt < 0 ? bytes : bytes.left(commentAt);
    for (const ByteText& line : head.split('\n'))
        if (line.trimmed().startsWith(kTags))
            t.tags = parseTags(toDisplay(line.trimmed().mid(kTags.size())));
    if (commentAt >= 0) {
        ByteText comment = bytes.mid(commentAt + kComment.size());
        comment.replace("\r\n", "\n");
        t.comment = toDisplay(comment).trimmed();
    }
    *out = t;
    return true;
}

QString write(const QString& logPath, const Tags& tags)
{
    const QString path = pathFor(logPath);
    // With nothing to keep, the file is removed. A file that does not exist counts as success.
    if (tags.tags.isEmpty() && tags.comment.trimmed().isEmpty()) {
        if (QFile::exists(path) && !QFile::remove(path))
            return QStringLiteral("cannot remove %1").arg(path);
        return {};
    }
    ByteText comment = fromDisplay(tags.comment.trimmed());
    // Line ends are first reduced to LF and then all written as CRLF, so a mix of endings comes
    // out uniform. The tags are joined and parsed again before writing.
    comment.replace("\r\n", "\n");
    comment.replace('\n', CRLF);
    const ByteText text = kTags + ' ' +
                          fromDisplay(parseTags(tags.tags.join(QLatin1Char(','))).join(QStringLiteral(", "))) + CRLF +
                          kComment + ' ' + comment + CRLF;
    if (const QString why = saveWhole(path, text); !why.isEmpty())
        return QStringLiteral("cannot write %1: %2").arg(path, why);
    return {};
}

} // namespace SidecarTags
