#pragma once
// The header that an upload puts in front of the dash's pages.
#include "core/base/ByteText.h"
#include <QDateTime>

inline constexpr char kLogTitle[] = "Quarvelin Dash Log file Ver 1.0 ";

// "Quarvelin Dash Log file Ver 1.0 " CR LF CR LF "Date Created -" TAB moment CR LF CR LF,
// with moment as "dddd, mmmm d, yyyy   hh:mm:ss am/pm ".
ByteText logHeader(const QDateTime& moment);
