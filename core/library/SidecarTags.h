#pragma once
// The tags and comment a user gives a log, kept beside it in NAME.KXL.tags.txt so that they
// travel with the file and survive a rebuild of the index. The log file itself is never touched.
//   Tags: fast, new tyres CR LF
//   Comment: the rest of the file, lines and all
#include <QString>
#include <QStringList>

namespace SidecarTags {

struct Tags {
    QStringList tags;
    QString comment;
    bool operator==(const Tags&) const = default;
};

QString pathFor(const QString& logPath);
// A tag as it is kept: trimmed, with the characters that would split a list made blanks.
QString cleanTag(const QString& tag);
// "fast, new tyres" (commas or semicolons) as clean tags, empty ones and repeats dropped.
QStringList parseTags(const QString& text);

// Nothing when there is no file beside the log (or it cannot be read).
bool read(const QString& logPath, Tags* out);
// Writes the file through a temporary one; no tags and no comment remove it. Returns why it
// could not, or nothing.
QString write(const QString& logPath, const Tags& tags);

} // namespace SidecarTags
