#pragma once
// dashctl ports: the serial devices found and the Com number each stands for, as the editor's
// port dialog lists them, and the stored Com entries whose device is not there.
#include "core/base/ByteText.h"
#include <QStringList>

class DeviceMap;

namespace PortCommands {
int ports(const QStringList& args);
// The table the command prints.
ByteText listing(const DeviceMap& devices);
} // namespace PortCommands
