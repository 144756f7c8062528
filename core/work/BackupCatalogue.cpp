/*
 * Finds, reads and compares backups of configuration (.KXC) and map (.KXM) files in a backup
 * folder. A backup may carry a tab-separated label line before its first section, giving the Dash
 * ID, kind, time, state and reason. load reads a file's eight 256-byte blocks and its label, and
 * fills in from the file name or contents what a label lacks. entries lists one kind newest first,
 * newest stops at the first fit, and cautions and differing compare a backup with the connected
 * dash.
 */
#include "core/work/BackupCatalogue.h"

#include "core/config/DashIdText.h"
#include "core/config/MapFile.h"
#include "core/work/BackupFolder.h"
#include <QFileInfo>
#include <algorithm>

namespace {
const ByteText kLabel = "NOTES: Backup";

// find maps these words back; any other word reads as NotRecorded.
ByteText stateWord(BackupLabel::State s)
{
    switch (s) {
    case BackupLabel::State::Known: return "known state";
    case BackupLabel::State::HalfWritten: return "half-written";
    case BackupLabel::State::NotRecorded: break;
    }
    return "state not recorded";
}

// The moment in a backup's name ("2026-12-13_14-05-33_..."), else the file's time.
QDateTime nameTime(const QFileInfo& file)
{
    // Only the first 19 characters are read as a time; a name not in that form falls back to the
    // file's last-modified time.
    const QDateTime t = QDateTime::fromString(file.fileName().left(19), QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    return t.isValid() ? t : file.lastModified();
}
} // namespace

ByteText BackupLabel::kindName(BackupKind kind) { return kind == BackupKind::Config ? "configuration" : "map"; }

ByteText BackupLabel::stateName() const { return stateWord(state); }

ByteText BackupLabel::line() const
{
    // Fields in order: marker, Dash ID, kind, ISO time, state and escaped reason, separated by
    // tabs and ending in CRLF.
    return kLabel + TAB + dashId + TAB + kindName(kind) + TAB + when.toString(Qt::ISODate).toLatin1() + TAB +
           stateWord(state) + TAB + DashIdText::escaped(why) + CRLF;
}

std::optional<BackupLabel> BackupLabel::find(const ByteText& text)
{
    // Only in front of the first section: the label is never looked for in the data.
    for (const ByteText& l : text.split('\n')) {
        // Lines may end in CRLF or LF alone.
        const ByteText line = l.endsWith('\r') ? l.chopped(1) : l;
        if (line == "START~1")
            break;
        if (!line.startsWith(kLabel + TAB))
            continue;
        const QList<ByteText> f = line.split(TAB);
        // A label line with fewer than six fields is skipped and the search goes on; fields beyond
        // the sixth are ignored.
        if (f.size() < 6)
            continue;
        BackupLabel b;
        b.dashId = f[1];
        // Any kind word other than "map" reads as configuration.
        b.kind = f[2] == "map" ? BackupKind::Map : BackupKind::Config;
        b.when = QDateTime::fromString(QString::fromLatin1(f[3]), Qt::ISODate);
        b.state = f[4] == stateWord(State::Known)         ? State::Known
                  : f[4] == stateWord(State::HalfWritten) ? State::HalfWritten
                                                          : State::NotRecorded;
        b.why = f[5];
        return b;
    }
    return std::nullopt;
}

BackupCatalogue::BackupCatalogue(const QString& folder) : m_folder(BackupFolder(folder).path()) { }

std::optional<BackupEntry> BackupCatalogue::load(const QString& path)
{
    const QFileInfo info(path);
    BackupEntry e;
    e.path = info.absoluteFilePath();
    std::optional<BackupLabel> label;
    // The suffix alone picks the reader; anything that is not KXM, in any case, is read as a
    // configuration image.
    if (info.suffix().compare(QLatin1String("KXM"), Qt::CaseInsensitive) == 0) {
        const MapFile::Result f = MapFile::read(path);
        // A map file must be exactly MapFile::Size; its bytes are copied as eight blocks of 256.
        if (!f.ok || f.fileSize != MapFile::Size)
            return std::nullopt;
        for (int n = 0; n < 8; ++n)
            std::copy_n(f.bytes.constData() + n * 256, 256, e.blocks[size_t(n)].begin());
        label = BackupLabel::find(MapFile::readNotes(path));
        e.label.kind = BackupKind::Map;
        // Without a label, the name: the Dash ID as the file name could hold it.
        e.label.dashId = fromDisplay(info.completeBaseName().mid(20));
    } else {
        const ConfigImage::FileResult f = ConfigImage::readFile(path);
        if (!f.ok)
            return std::nullopt;
        const ConfigImage::ImageParse image = ConfigImage::parseImage(f.text);
        if (!image.ok)
            return std::nullopt;
        e.blocks = image.blocks;
        label = BackupLabel::find(f.text);
        e.label.kind = BackupKind::Config;
        e.label.dashId = ConfigImage::dashIdOf(f.text);
    }
    if (label) {
        label->kind = e.label.kind; // the file's own kind wins over what a label says
        e.label = *label;
    }
    // A missing or unreadable label time falls back to the time in the name.
    if (!e.label.when.isValid())
        e.label.when = nameTime(info);
    return e;
}

QList<BackupEntry> BackupCatalogue::entries(BackupKind kind) const
{
    QList<BackupEntry> list;
    for (const QString& path :
         BackupFolder(m_folder).backups(QLatin1String(kind == BackupKind::Config ? "KXC" : "KXM")))
        if (auto e = load(path))
            list.append(*e);
    // The stable sort keeps the folder's order for backups with equal times.
    std::stable_sort(list.begin(), list.end(),
                     [](const BackupEntry& a, const BackupEntry& b) { return a.label.when > b.label.when; });
    return list;
}

std::optional<BackupEntry> BackupCatalogue::newest(const ByteText& dashId, BackupKind kind, bool knownOnly) const
{
    // Names sort by the moment they were taken: read files newest first and stop at the first
    // that fits, so a season of backups costs one or two reads, not hundreds.
    for (const QString& path :
         BackupFolder(m_folder).backups(QLatin1String(kind == BackupKind::Config ? "KXC" : "KXM")))
        if (const auto e = load(path); e && e->label.dashId == dashId && (!knownOnly || e->label.known()))
            return e;
    return std::nullopt;
}

BackupCautions BackupCatalogue::cautions(const BackupEntry& entry, const ByteText& connectedDashId)
{
    BackupCautions c;
    // Any difference in Dash ID counts, including an empty ID on either side.
    c.otherDash = entry.label.dashId != connectedDashId;
    c.halfWritten = entry.label.state == BackupLabel::State::HalfWritten;
    return c;
}

int BackupCatalogue::differing(const ConfigImage::Blocks& a, const ConfigImage::Blocks& b)
{
    int n = 0;
    // Counts differing bytes over all eight 256-byte blocks, so the result runs from 0 to 2048.
    for (size_t k = 0; k < 8; ++k)
        for (size_t i = 0; i < 256; ++i)
            n += a[k][i] != b[k][i];
    return n;
}
