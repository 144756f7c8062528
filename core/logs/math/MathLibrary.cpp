/*
 * Reads and writes the user's math channel library as INI-like text. load opens the file and
 * passes its bytes to parse. parse walks the lines, opening a channel at each [Name] header
 * (checked by nameProblem against the names already read) and filling its Formula, Unit and
 * Decimals. Faulty lines are collected with their numbers rather than ending the read. text writes
 * channels in the same layout. save writes that text with saveWhole, after first copying an
 * existing file that does not load cleanly to a free .bad name. decimalsPattern and formatValue
 * turn a decimals count into a pattern for formatNumber.
 */
#include "core/logs/math/MathLibrary.h"

#include "core/base/SaveWhole.h"
#include "core/base/TextFormat.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

namespace MathLibrary {

// Inside the platform's generic config folder, such as ~/.config on Linux.
QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quarvelin/MathChannels.ini");
}

Load parse(const QByteArray& bytes)
{
    Load out;
    const QString text = QString::fromUtf8(bytes);
    const QStringList lines = text.split(u'\n');
    // Points at the channel being filled, always the last in out.channels. It is set again after
    // every append, since appending may move the elements.
    MathChannel* current = nullptr;
    bool skipping = false; // inside a channel that was left out
    QStringList names;
    int currentLine = 0;
    // Drops a channel that ended without a formula, reporting the line of its header. It must run
    // before each new header and once at the end.
    auto finish = [&] {
        if (current && current->formula.trimmed().isEmpty()) {
            out.problems << QStringLiteral("line %1: channel \"%2\" has no Formula= line and is left out")
                                .arg(currentLine)
                                .arg(current->name);
            out.channels.removeLast();
        }
        current = nullptr;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            finish();
            // Set before the header is checked, so the key lines under a rejected header are not
            // reported again as standing outside a channel. Only an accepted header clears it.
            skipping = true;
            if (!line.endsWith(u']')) {
                out.problems << QStringLiteral("line %1: a channel's line is written [Name]").arg(number);
                continue;
            }
            // Strips the brackets and spaces: "[ Slip ]" gives "Slip".
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (const QString why = nameProblem(name, names); !why.isEmpty()) {
                out.problems << QStringLiteral("line %1: %2; the channel is left out").arg(number).arg(why);
                continue;
            }
            names << name;
            out.channels.append(MathChannel{name, {}, {}, 2});
            current = &out.channels.last();
            skipping = false;
            currentLine = number;
            continue;
        }
        // Only the first "=" splits, so "Formula=[A]=1" keeps "[A]=1" as the value.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            out.problems << QStringLiteral("line %1: \"%2\" is not Key=value").arg(number).arg(line.left(40));
            continue;
        }
        if (!current) {
            // The lines of a channel already reported as left out say nothing new.
            if (!skipping)
                out.problems
                    << QStringLiteral("line %1: \"%2\" stands outside a channel").arg(number).arg(line.left(40));
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Keys are matched ignoring case; a key given twice keeps its last value.
        if (key.compare(u"Formula", Qt::CaseInsensitive) == 0) {
            current->formula = value;
        } else if (key.compare(u"Unit", Qt::CaseInsensitive) == 0) {
            current->unit = value;
        } else if (key.compare(u"Decimals", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int d = value.toInt(&ok);
            if (ok && d >= 0 && d <= MaxDecimals)
                current->decimals = d;
            else
                out.problems << QStringLiteral("line %1: Decimals takes 0 to %2, not \"%3\"")
                                    .arg(number)
                                    .arg(MaxDecimals)
                                    .arg(value);
        } else {
            out.problems << QStringLiteral("line %1: unknown key \"%2\"").arg(number).arg(key);
        }
    }
    finish();
    return out;
}

// A missing file gives an empty Load whose ok() is true.
Load load(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        Load out;
        out.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return out;
    }
    return parse(file.readAll());
}

// Fields are trimmed and decimals clamped, so the output reads back through parse as the same
// channels. Sections are separated by a blank line.
QByteArray text(const QList<MathChannel>& channels)
{
    QString out = QStringLiteral("; Quarvelin math channels: [Name], then Formula=, Unit= and Decimals=\n");
    // Joined, not put through arg(): a unit such as "%0" must stay as typed.
    for (const MathChannel& c : channels)
        out += QStringLiteral("\n[") + c.name.trimmed() + QStringLiteral("]\nFormula=") + c.formula.trimmed() +
               QStringLiteral("\nUnit=") + c.unit.trimmed() + QStringLiteral("\nDecimals=") +
               QString::number(std::clamp(c.decimals, 0, MaxDecimals)) + u'\n';
    return out.toUtf8();
}

// Makes the folder first. An existing file that loads with any error or problem is copied to the
// first free name of .bad, .bad2, .bad3 and so on before the new text replaces it.
QString save(const QString& path, const QList<MathChannel>& channels)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("cannot make the folder %1").arg(info.absolutePath());
    if (info.exists()) {
        // A file that did not read cleanly is kept whole before it is replaced.
        const Load old = load(path);
        if (!old.ok()) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return QStringLiteral("cannot read %1 to keep it: %2").arg(path, file.errorString());
            QString keep = path + QStringLiteral(".bad");
            for (int n = 2; QFileInfo::exists(keep); ++n)
                keep = path + QStringLiteral(".bad%1").arg(n);
            if (const QString why = saveWhole(keep, file.readAll()); !why.isEmpty())
                return QStringLiteral("cannot keep the old file as %1: %2").arg(keep, why);
        }
    }
    return saveWhole(path, text(channels));
}

// [ and ] would break headers and channel brackets, = would split a key line, and @ starts a time
// look-back. A Latin-1 round trip that changes the text means a character outside Latin-1. Taken
// names match ignoring case and surrounding spaces.
QString nameProblem(const QString& name, const QStringList& taken)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return QStringLiteral("a math channel needs a name");
    if (n.contains(u'[') || n.contains(u']') || n.contains(u'=') || n.contains(u'@'))
        return QStringLiteral("the name \"%1\" cannot hold [, ], = or @").arg(n);
    // Channel names are single-byte text, like the log's own (CSV headers, formulas).
    if (QString::fromLatin1(n.toLatin1()) != n)
        return QStringLiteral("the name \"%1\" holds a character other than Latin-1 letters and signs").arg(n);
    for (const QString& t : taken)
        if (t.trimmed().compare(n, Qt::CaseInsensitive) == 0)
            return QStringLiteral("the name \"%1\" is taken").arg(n);
    return {};
}

// 0 gives "0" and 3 gives "0.000"; out-of-range counts are clamped to 0..MaxDecimals.
QByteArray decimalsPattern(int decimals)
{
    const int d = std::clamp(decimals, 0, MaxDecimals);
    return d == 0 ? QByteArray("0") : "0." + QByteArray(d, '0');
}

// A non-finite value, which includes Empty, gives empty text, so it shows blank.
ByteText formatValue(double value, int decimals)
{
    if (!std::isfinite(value))
        return {};
    return formatNumber(value, decimalsPattern(decimals).constData());
}

} // namespace MathLibrary
