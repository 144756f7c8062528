// The log upload's byte stream: every byte of the input arrives one at a time in text input
// with a receive threshold of 1, as the port delivers it. The upload either finishes with a
// log, fails, or is still running; a failed or running one leaves the previous log alone.
#include "core/link/LogUpload.h"
#include "core/port/ScriptedPort.h"
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    AppState state;
    ScriptedPort port;
    state.MSComm1 = &port;
    port.setPortOpen(true);
    port.setByteInput();
    state.Connected = true;
    state.DataLog = "previous log";
    LogUpload upload(state, port);
    upload.setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)); });
    if (!upload.start(size % 2 == 0))
        std::abort();
    if (port.inputMode() != SerialPort::InputMode::Text || port.receiveThreshold() != 1)
        std::abort();
    for (std::size_t i = 0; i < size && state.UploadActive; ++i)
        port.arrive(ByteText(1, char(data[i])));
    if (state.UploadActive && state.DataLog != "previous log")
        std::abort();
    upload.ResetSessionState();
    if (state.UploadActive || port.inputMode() != SerialPort::InputMode::Binary)
        std::abort();
    return 0;
}
