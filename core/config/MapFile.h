#pragma once
// The map file (*.KXM): the 4097 bytes of IO_Buf, index 0 first, nothing else.
#include "core/base/ByteText.h"
#include <QString>
#include <array>
#include <cstdint>

namespace MapFile {

inline constexpr int Size = 4097; // IO_Buf, indices 0..4096
inline constexpr int ListedSize = 4098; // an opened file is listed as indices 0..4097

struct Result {
    bool ok = false;
    ByteText bytes; // read: ListedSize bytes, zero beyond the end of the file
    qint64 fileSize = 0; // read: the bytes the file held (at most ListedSize are read)
    QString error; // the reason, for the message box
};

// Writes the image whole (through a temporary file), replacing any older file: a map file is
// exactly 4097 bytes long, whatever was there before.
Result write(const QString& path, const std::array<std::uint8_t, Size>& image);
// Reads up to 4098 bytes from the start of the file.
Result read(const QString& path);
// Why a file read with read() is no map to burn (empty when it is one): a map file is exactly
// the 4097 bytes a map read saves; a configuration image, or anything else, is named as such.
QString notAMap(const QString& path, const Result& file);

// A map file has no room for notes: they are kept beside it, in NAME.KXM.notes.txt.
QString notesPath(const QString& mapPath);
// The note blocks at the front of a map text ("NOTES: " + note + CR LF + CR LF, newest first).
ByteText leadingNotes(const ByteText& text);
// Writes the notes beside the map; no notes removes an older notes file, which told of another
// map. Returns why it failed, or nothing.
QString writeNotes(const QString& mapPath, const ByteText& notes);
// The notes kept beside the map; empty when there are none.
ByteText readNotes(const QString& mapPath);

} // namespace MapFile
