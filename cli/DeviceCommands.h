#pragma once
// dashctl upload | config read | config diff | map read: the dash through the same workflows as
// the windows (the burns are in BurnCommands). Each is given the arguments after its words.
#include <QStringList>

namespace DeviceCommands {
int upload(const QStringList& args);
int configRead(const QStringList& args);
int configDiff(const QStringList& args);
int mapRead(const QStringList& args);
} // namespace DeviceCommands
