#pragma once
// The one way files are written: whole or not at all.
#include "core/base/ByteText.h"
#include <QSaveFile>
#include <QString>

// Writes the bytes to path through a temporary file that takes the old file's place only once
// every byte is written; a failure leaves the old file as it was. Returns why it failed, or
// nothing. The buffer is flushed before commit() because Qt's commit() does not notice a failed
// flush of the last buffered bytes and would put a cut-short file in place of the old one.
inline QString saveWhole(const QString& path, const ByteText& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) == bytes.size() && file.flush() && file.commit())
        return {};
    // A write the disk cuts short (full, or over a size limit) comes back without a reason.
    QString reason = file.errorString();
    if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
        reason = QStringLiteral("the file could not be written whole (is the disk full?)");
    file.cancelWriting();
    return reason;
}
