#pragma once
// The setup a run was made with: the configuration last burned and verified to the dash, or read
// from it, before the upload. The burn history (burns.log: successful and failed burns) and the
// backups read from the dash before every burn give the moments; a run's upload time picks the
// last one before it, by Dash ID when the run knows the dash, otherwise by time alone.
#include "core/library/LibraryRow.h"
#include <QDateTime>
#include <QString>
#include <vector>

class LibraryIndex;

namespace RunSetups {

struct Event {
    QDateTime at;
    QString dashId;
    QString file; // the configuration burned, or the backup read
    QString how; // "burned", "read" or "failed burn" (the dash may hold part of it)
};

// Configuration events from the backups folder (the default one when empty), oldest first.
std::vector<Event> events(const QString& backupsFolder);

// The setup on the car at `upload`: the last event at or before it (of that dash, when dashId
// is known and the history names it).
RunSetup setupFor(const std::vector<Event>& events, const QDateTime& upload, const QString& dashId = {});

// SHA-1 of a file's bytes in hex; empty when it cannot be read.
QString checksum(const QString& file);

// Works out the setup of every run in the index again and stores those that changed.
void update(LibraryIndex& index, const QString& backupsFolder);

} // namespace RunSetups
