// The engine-control side's replies from the input: command echoes, 1026-byte flash blocks,
// 258-byte map blocks, through the flash read, the map read, the burn with its verify and the
// framed block read of the service commands.
#include "FuzzReplies.h"
#include "core/work/MapUpdating.h"
#include "core/work/ServiceCommands.h"
#include "support/RecordingPrompts.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzApplication();
    ScriptedPort port;
    AppState app;
    app.MSComm1 = &port;
    port.setPortOpen(true);
    port.setByteInput();
    UpdaterPanes panes;
    RecordingPrompts prompts;
    MapUpdating updating(app, panes, prompts);
    ServiceCommands service(updating);
    updating.now = [] { return QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)); };
    FuzzReplies replies(port, data, size);

    // The first byte picks where to start, so every reader is reached with a short input.
    switch (replies.takeByte() % 4) {
    case 0: updating.readFlash(); [[fallthrough]];
    case 1: updating.readMap(); [[fallthrough]];
    case 2: updating.burn(); [[fallthrough]];
    default:
        service.DeCode_ARRAY();
        service.Write_ARRAY();
        service.Command6();
    }
    if (panes.bar() < 0 || panes.bar() > 32)
        std::abort();
    return 0;
}
