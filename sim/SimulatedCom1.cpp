/*
 * Starts the dash simulator if it is not yet running, points Com1 at its pseudo-terminal in the
 * device map, and sets a serial port up for it.
 */
#include "sim/SimulatedCom1.h"
#include "core/port/DeviceMap.h"
#include "sim/DashSimulator.h"

namespace SimulatedCom1 {

bool start(DashSimulator& sim, DeviceMap& devices, QString* error)
{
    if (!sim.running() && !sim.start(error))
        return false;
    devices.setOverride(ComPort, sim.devicePath());
    return true;
}

void setUp(SerialPort& port)
{
    port.setCommPort(ComPort);
    port.setSettings(Settings);
    port.setHandshaking(0);
}

PortResult open(SerialPort& port)
{
    setUp(port);
    return port.setPortOpen(true);
}

} // namespace SimulatedCom1
