#pragma once
// The burn history: burns.log beside the backups, one line per burn, so that a team can tell
// what is on a car and since when. Fields are separated by TABs: ISO time, Dash ID, the file
// burned, the backup taken before it, the result (OK, FAIL, CANCELLED) and the reason of a failure.
#include "core/base/ByteText.h"
#include <QDateTime>
#include <QList>
#include <QString>

struct BurnRecord {
    QDateTime when;
    ByteText dashId;
    QString file;
    QString backup;
    ByteText result; // "OK", "FAIL" or "CANCELLED"
    ByteText reason; // why it failed
};

namespace BurnHistory {

inline constexpr char kFileName[] = "burns.log";

// The record as one line, CR LF at its end.
ByteText line(const BurnRecord& record);
// Appends the line to burns.log in folder (created when missing); returns why it could not.
QString append(const QString& folder, const BurnRecord& record);
// Whether burns.log in folder can take a line now (the folder is created when missing); returns
// why it cannot, or nothing. Asked before a burn: a burn nobody can trace is not started unasked.
QString writable(const QString& folder);
// The records of burns.log, oldest first; lines that do not parse are skipped.
QList<BurnRecord> read(const QString& folder);
// Whether the dash (its shown Dash ID) may be half written: a burn to it failed after its backup
// was kept (something may have been sent) and no burn to it succeeded since.
bool halfWritten(const QList<BurnRecord>& history, const ByteText& dashId);

} // namespace BurnHistory
