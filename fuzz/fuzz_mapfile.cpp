// The map file reader and the listing the updater shows of it, over arbitrary file contents.
#include "core/config/MapFile.h"
#include "core/work/MapUpdating.h"
#include "core/work/UpdaterPanes.h"
#include "support/RecordingPrompts.h"
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, so one temporary directory serves the whole run and every input overwrites the same
    // file.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.KXM"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    const MapFile::Result r = MapFile::read(path);
    // Whatever the file's length, the read must succeed with exactly ListedSize bytes and report
    // the real file size.
    if (!r.ok || r.bytes.size() != MapFile::ListedSize || r.fileSize != qint64(size))
        std::abort();
    // The listed bytes are the file's first ListedSize bytes, zero-padded when the file is
    // shorter; a 3-byte file lists those 3 bytes and then zeros.
    if (r.bytes !=
        ByteText(reinterpret_cast<const char*>(data), qsizetype(std::min<std::size_t>(size, MapFile::ListedSize)))
            .leftJustified(MapFile::ListedSize, '\0'))
        std::abort();

    AppState app;
    UpdaterPanes panes;
    RecordingPrompts prompts;
    MapUpdating updating(app, panes, prompts);
    // The queued name answers the open-file prompt, so openMap loads this file and builds its
    // listing in the panes.
    prompts.openNames << path;
    updating.openMap();
    return 0;
}
