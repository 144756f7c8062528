#include "core/config/MapFile.h"

#include <QFile>
#include "core/base/SaveWhole.h"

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

} // namespace MapFile
