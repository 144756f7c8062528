// The stored settings file (INI) over arbitrary bytes: the port values applied at start-up and
// the Com number map both read it.
#include "core/port/DeviceMap.h"
#include "core/port/PortPreferences.h"
#include "core/port/ScriptedPort.h"
#include "support/FakeSerialDevices.h"
#include "support/RecordingPrompts.h"
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DashEditor.ini"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QSettings store(path, QSettings::IniFormat);

    ScriptedPort port;
    AppState state;
    state.MSComm1 = &port;
    RecordingPrompts prompts;
    PortPreferences::applyStored(store, port, state, prompts);
    (void)PortPreferences::selectionFor(port, state.EchoEnabled);

    // A made-up device list, so that identity entries (usb:VID:PID:SERIAL) are parsed and matched.
    FakeSerialDevices system;
    system.set({QStringLiteral("/dev/ttyUSB0 0403:6001:A10K3XYZ"), QStringLiteral("/dev/ttyS0")});
    DeviceMap map(&system);
    map.load(store);
    for (int com = 0; com <= 17; ++com) {
        (void)map.pathFor(com);
        (void)map.missingReason(com);
    }
    return 0;
}
