#pragma once
// dashctl upload | config | map: the dash through the same workflows as the windows.
#include <QStringList>

namespace DeviceCommands {
int upload(const QStringList& args);
int config(const QStringList& args);
int map(const QStringList& args);
} // namespace DeviceCommands
