#pragma once
// The burn history: burns.log beside the backups, one line per burn, so that a team can tell
// what is on a car and since when. Fields are separated by TABs: ISO time, Dash ID, the file
// burned, the backup taken before it, the result (OK, FAIL, CANCELLED) and the reason of a failure.
#include "core/base/ByteText.h"
#include <QDateTime>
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

} // namespace BurnHistory
