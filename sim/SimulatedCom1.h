#pragma once
// The simulated dash as Com1: the editor's demo, the tests over a pseudo-terminal and the
// benchmarks start it, map the port number to its terminal and set the port up the same way.
#include "core/base/ByteText.h"
#include "core/port/SerialPort.h"
#include <QString>

class DashSimulator;
class DeviceMap;

namespace SimulatedCom1 {

inline constexpr int ComPort = 1;
inline const ByteText Settings = "500000,n,8,1";

// Starts the simulator and maps Com1 to its terminal for this run only (nothing is stored).
// False with *error when the pseudo-terminal cannot be made.
bool start(DashSimulator& sim, DeviceMap& devices, QString* error = nullptr);
// Com1 at the simulator's settings, without handshaking; the port stays as open or closed as it was.
void setUp(SerialPort& port);
// setUp() and open.
PortResult open(SerialPort& port);

} // namespace SimulatedCom1
