#include "core/config/MapFile.h"

#include "core/base/SaveWhole.h"
#include <QFile>

namespace MapFile {

Result write(const QString& path, const std::array<std::uint8_t, Size>& image)
{
    Result r;
    const ByteText bytes(reinterpret_cast<const char*>(image.data()), Size);
    if (const QString reason = saveWhole(path, bytes); !reason.isEmpty()) {
        r.error = QStringLiteral("Cannot save %1: %2").arg(path, reason);
        return r;
    }
    r.ok = true;
    r.bytes = bytes;
    r.fileSize = Size;
    return r;
}

Result read(const QString& path)
{
    Result r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    r.fileSize = f.size();
    const ByteText got = f.read(ListedSize);
    if (f.error() != QFile::NoError) {
        r.error = f.errorString();
        return r;
    }
    r.bytes = got;
    r.bytes.append(ListedSize - got.size(), '\0');
    r.ok = true;
    return r;
}

QString notesPath(const QString& mapPath) { return mapPath + QStringLiteral(".notes.txt"); }

ByteText leadingNotes(const ByteText& text)
{
    static const ByteText kNote = "NOTES: ";
    static const ByteText kEnd = "\r\n\r\n";
    qsizetype at = 0;
    while (text.mid(at, kNote.size()) == kNote) {
        const qsizetype end = text.indexOf(kEnd, at);
        if (end < 0)
            break;
        at = end + kEnd.size();
    }
    return text.left(at);
}

QString writeNotes(const QString& mapPath, const ByteText& notes)
{
    const QString path = notesPath(mapPath);
    if (notes.isEmpty()) {
        if (QFile::exists(path) && !QFile::remove(path))
            return QStringLiteral("Cannot remove the old notes %1").arg(path);
        return {};
    }
    if (const QString reason = saveWhole(path, notes); !reason.isEmpty())
        return QStringLiteral("Cannot save the notes %1: %2").arg(path, reason);
    return {};
}

ByteText readNotes(const QString& mapPath)
{
    QFile f(notesPath(mapPath));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace MapFile
