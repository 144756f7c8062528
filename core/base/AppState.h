#pragma once
// Program-wide state: one object owned by main() and passed by reference to whoever needs it.
#include "core/base/ByteText.h"
#include "core/base/ProgrammingState.h"
#include "core/base/UpdaterState.h"
#include <QString>

class SerialPort;

struct AppState {
    SerialPort* MSComm1 = nullptr; // the one serial port; owned by main()

    // Link flags
    bool Connected = false;
    bool PollPaused = false;
    bool TransactionBusy = false;
    ByteText PendingCommand;
    int StatusByte = 0;
    int PageCode = 0;
    int RowCode = 0;
    int FlagsByte = 0;
    bool UploadActive = false;
    bool ViewPending = false;
    bool SplashMode = false;
    bool EchoEnabled = false;

    // The last uploaded or loaded log: notes, header and the dash's pages.
    ByteText DataLog;
    // The file that holds DataLog as it stands (empty when none does), and whether DataLog holds
    // something no file has: an upload that could not be written, or notes added since the save.
    QString DataLogPath;
    bool DataLogUnsaved = false;

    ProgrammingState prog;
    UpdaterState updater;
};
