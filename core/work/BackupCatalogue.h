#pragma once
// The backups as a catalogue: each backup file carries a label (a note line in front of a
// configuration image, the notes beside a map file) saying which dash it was read from, what
// kind it is, when and why it was taken, and whether the dash was in a known state then (no
// burn to it had failed since its last verified one). The files are the truth: the catalogue is
// read from them each time it is asked, so it can never disagree with them.
#include "core/base/ByteText.h"
#include "core/config/ConfigImage.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

enum class BackupKind { Config, Map };

struct BackupLabel {
    enum class State { Known, HalfWritten, NotRecorded };
    ByteText dashId; // as DashIdText::shown writes it
    BackupKind kind = BackupKind::Config;
    QDateTime when;
    ByteText why; // "before the burn of SETUP.KXC", "before the restore of ..."
    State state = State::NotRecorded;

    bool known() const { return state == State::Known; }
    // The note line: "NOTES: Backup" TAB Dash ID TAB kind TAB time TAB state TAB why, CR LF.
    ByteText line() const;
    // The label among the leading notes of a text; nothing when there is none.
    static std::optional<BackupLabel> find(const ByteText& text);
    static ByteText kindName(BackupKind kind); // "configuration", "map"
    ByteText stateName() const; // "known state", "half-written", "state not recorded"
};

struct BackupEntry {
    QString path;
    BackupLabel label;
    ConfigImage::Blocks blocks{};
};

// What stands against burning a backup into the connected dash without a second word.
struct BackupCautions {
    bool otherDash = false; // read from another dash
    bool halfWritten = false; // read from a dash that may have been half written
    bool any() const { return otherDash || halfWritten; }
};

class BackupCatalogue {
public:
    // An empty folder means the default one.
    explicit BackupCatalogue(const QString& folder = {});
    const QString& folder() const { return m_folder; }

    // One backup file (in the folder or anywhere), label or not; nothing when it cannot be read.
    // Without a label the Dash ID, the kind and the time come from the file and its name.
    static std::optional<BackupEntry> load(const QString& path);
    // Every readable backup of this kind in the folder, newest first.
    QList<BackupEntry> entries(BackupKind kind) const;
    // The newest backup of this dash and kind; with knownOnly, the newest taken in a known state.
    std::optional<BackupEntry> newest(const ByteText& dashId, BackupKind kind, bool knownOnly) const;

    static BackupCautions cautions(const BackupEntry& entry, const ByteText& connectedDashId);
    // How many of the bytes differ between two images.
    static int differing(const ConfigImage::Blocks& a, const ConfigImage::Blocks& b);

private:
    QString m_folder;
};

// Lets the user pick a backup: the windows show a list, tests answer from a queue.
class BackupChooser {
public:
    virtual ~BackupChooser() = default;
    // entries: the connected dash's backups first (newest first), then those of other dashes;
    // differing: per entry, the bytes that differ from the dash now; chosen: the one to preselect
    // (-1: none). Returns the index picked, or -1 when the user cancelled.
    virtual int chooseBackup(const QList<BackupEntry>& entries, const QList<int>& differing, const ByteText& dashId,
                             int chosen) = 0;
};
