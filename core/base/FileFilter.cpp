/*
 * Reads a filter string split on '|' as alternating caption and pattern parts. Even positions are
 * captions and odd ones are patterns, so kind k's pattern sits at position 2k+1.
 */
#include "core/base/FileFilter.h"
#include <QFileInfo>

namespace FileFilter {

QStringList captions(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        out.append(parts[i]);
    return out;
}

QString extension(const QString& filter, int index)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    const qsizetype at = 2 * qsizetype(index) + 1;
    // A negative index, or one past the last kind, gives no extension; so does a caption with no
    // pattern after it.
    if (index < 0 || at >= parts.size())
        return {};
    // The first pattern of the kind: "*.KXL;*.kxl" gives KXL.
    const QString pattern = parts[at].section(QLatin1Char(';'), 0, 0).trimmed();
    if (!pattern.startsWith(QLatin1String("*.")))
        return {};
    const QString ext = pattern.mid(2);
    // Wildcards left after the "*.", as in "*.*", mean the kind has no single extension.
    return ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ? QString() : ext;
}

QString withExtension(const QString& name, const QString& extension)
{
    // The suffix is judged on the file name alone, so "run.old" is kept as it is while
    // "logs.d/run" gets the extension.
    if (name.isEmpty() || extension.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    // "run." counts as typed without one.
    return (name.endsWith(QLatin1Char('.')) ? name : name + QLatin1Char('.')) + extension;
}

} // namespace FileFilter
