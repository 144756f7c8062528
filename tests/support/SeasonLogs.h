#pragma once
// A generated season of kept logs for the library's tests and benchmark: lap sessions and
// drag-strip runs behind upload headers a day apart, named as the editor keeps them.
#include "core/logs/LogFile.h"
#include "core/logs/LogHeader.h"
#include "core/logs/LogKeeper.h"
#include "sim/LogGenerator.h"
#include <QDir>
#include <QStringList>

namespace season {

inline const QDateTime kFirstDay(QDate(2026, 4, 11), QTime(10, 15, 0));

// The upload moment of log i.
inline QDateTime momentOf(int i) { return kFirstDay.addDays(i).addSecs(i * 37); }

// Log i of a season: every third a drag-strip run (i = 2, 5, 8 ...), the others lap sessions of
// 1 + (i / 3) % 3 flying laps.
inline ByteText logOf(int i)
{
    const LogGenerator generator(quint32(1000 + i));
    const ByteText content = i % 3 == 2 ? generator.dragStripLog() : generator.lapSessionLog(1 + (i / 3) % 3);
    return logHeader(momentOf(i)) + content;
}

// Writes `count` logs into dir; returns their paths in order.
inline QStringList writeSeason(const QString& dir, int count)
{
    QDir().mkpath(dir);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(dir).filePath(LogKeeper::datedName(momentOf(i), QStringLiteral("all")));
        if (writeLogFile(path, logOf(i)))
            paths.append(QFileInfo(path).absoluteFilePath());
    }
    return paths;
}

} // namespace season
