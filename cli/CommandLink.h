#pragma once
// The dash as one dashctl command holds it: the port set up from --port and --settings (else the
// editor's stored settings), opened through DashSession as the windows open it, and handed back
// with a goodbye when the command ends.
#include "cli/CliPrompts.h"
#include "core/base/AppState.h"
#include "core/link/DashSession.h"
#include "core/port/DeviceMap.h"
#include "core/port/QtSerialPort.h"
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <optional>

class CommandLink {
public:
    CommandLink();
    ~CommandLink();
    CommandLink(const CommandLink&) = delete;
    CommandLink& operator=(const CommandLink&) = delete;

    // --port and --settings, which every command that opens the port takes.
    static void addPortOptions(QCommandLineParser& p);

    // The main window's connect: the dash greeted and the live link taken (the upload starts from
    // there). False when the command stops here, said on standard error, with the exit status in
    // *status.
    bool connect(const QCommandLineParser& p, int* status);
    // The port lent to a workflow as the programmer (or the updater, on the engine-control side)
    // borrows it, and the line settled: no greeting.
    bool borrow(const QCommandLineParser& p, BorrowingWindow who, int* status);

    DeviceMap devices;
    QtSerialPort port{devices};
    AppState state;
    CliPrompts prompts;
    DashSession session{state, port};

private:
    bool setUp(const QCommandLineParser& p, int* status);
    bool opened(const PortResult& r, int* status);

    std::optional<BorrowingWindow> m_lentTo;
};
