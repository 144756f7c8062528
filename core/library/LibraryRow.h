#pragma once
// One run as the library lists it: the log's summary, what the user added, and the setup that
// was on the car when it ran.
#include "core/library/LogSummary.h"
#include <QDateTime>
#include <QString>
#include <QStringList>

// The configuration on the car for a run: the last one burned and verified to the dash, or read
// from it, before the upload.
struct RunSetup {
    QString file; // the configuration file (a burned file, or the backup read from the dash)
    QString checksum; // SHA-1 of the file's bytes, in hex; empty when the file is gone
    QDateTime at; // when it was burned or read
    QString how; // "burned" or "read"
    QString matchedBy; // "Dash ID" or "time"
    bool known() const { return !file.isEmpty(); }
};

struct LibraryRow {
    LogSummary summary;
    QStringList tags;
    QString comment;
    qint64 sidecarMs = 0; // the tags file's modification time, 0 without one
    RunSetup setup;

    const QString& file() const { return summary.file; }
    // When the run was: the header's date, else the upload's.
    QDateTime when() const { return summary.made.isValid() ? summary.made : summary.uploaded; }
};

// Which runs a list or a best-lap query covers.
struct LibraryFilter {
    QString text; // in the file name, notes, tags or comment
    LogSummary::Mode mode = LogSummary::Mode::Unknown; // Unknown: every mode
    QString tag; // one whole tag
    QDateTime from, to; // the run's date; invalid: open
    QStringList files; // only these files; empty: all
};
