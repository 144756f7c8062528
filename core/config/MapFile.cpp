/*
 * Reads and writes map files as raw bytes, and keeps notes in a text file beside each map. write
 * stores exactly Size bytes through saveWhole. read takes up to ListedSize bytes and pads them
 * with zeros, so indices 0..4097 always exist. notAMap then judges what read returned. The notes
 * functions find their file through notesPath alone.
 */
#include "core/config/MapFile.h"

#include "core/base/SaveWhole.h"
#include <QFile>
#include <QFileInfo>

namespace MapFile {

Result write(const QString& path, const std::array<std::uint8_t, Size>& image)
{
    Result r;
    // The byte array is viewed as chars with an explicit length of Size, so zero bytes inside the
    // image are kept and none is added.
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
    // The size comes from the file, not from what was read: a 5000-byte file reports 5000 even
    // though only 4098 bytes are taken, and notAMap then refuses it.
    r.fileSize = f.size();
    const ByteText got = f.read(ListedSize);
    if (f.error() != QFile::NoError) {
        r.error = f.errorString();
        return r;
    }
    r.bytes = got;
    // Pads to ListedSize: a 100-byte file gives its 100 bytes plus 3998 zeros, and a file of 4098
    // bytes or more gets none.
    r.bytes.append(ListedSize - got.size(), '\0');
    r.ok = true;
    return r;
}

QString notAMap(const QString& path, const Result& file)
{
    const QString name = QFileInfo(path).fileName();
    if (!file.ok)
        return QStringLiteral("%1: %2").arg(name, file.error);
    // A text with sections is an image (a configuration, or a map as text), never map bytes.
    if (file.bytes.startsWith("Quarvelin VE-Zodi Config"))
        return QStringLiteral("%1 is a configuration image, not a map").arg(name);
    // The marker is looked for anywhere in the bytes read, not only at the start. Both text checks
    // come before the size check, so a text of any length is named as a text.
    if (file.bytes.contains("START~1\r\n"))
        return QStringLiteral("%1 is an image text, not a map file").arg(name);
    if (file.fileSize != Size)
        return QStringLiteral("%1 holds %2 bytes: a map file holds %3, as a map read saves it")
            .arg(name)
            .arg(file.fileSize)
            .arg(Size);
    return {};
}

QString notesPath(const QString& mapPath) { return mapPath + QStringLiteral(".notes.txt"); }

ByteText leadingNotes(const ByteText& text)
{
    static const ByteText kNote = "NOTES: ";
    static const ByteText kEnd = "\r\n\r\n";
    qsizetype at = 0;
    // Each block must begin exactly where the last one ended. For "NOTES: a\r\n\r\nNOTES:
    // b\r\n\r\nSTART..." two blocks are taken. A block with no blank-line ending is left out and
    // stops the loop.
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
    // No notes means the file beside the map is deleted. A missing file is not an error.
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
