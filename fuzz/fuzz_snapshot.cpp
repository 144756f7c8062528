// The screen snapshot's row replies from the input, through a whole "Read Screens".
#include "FuzzReplies.h"
#include "core/link/LinkBytes.h"
#include "core/work/ScreenSnapshot.h"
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
    ProgPanes panes;
    ProgrammingLink link(app);
    ScreenSnapshot snapshot(link, panes);
    // A fixed clock keeps everything the snapshot time-stamps identical from run to run.
    snapshot.now = [] { return QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)); };
    FuzzReplies replies(port, data, size);

    snapshot.readScreens();
    // Missing rows are counted out of 32 pages of 16 rows, so the count must lie in 0..512.
    if (snapshot.missingRows() < 0 || snapshot.missingRows() > 32 * 16)
        std::abort();
    // Leftover input drives a second capture that starts again from the first row.
    if (!replies.exhausted())
        snapshot.ECU_Screen_CapTures(LinkBytes::SnapshotFirstRow);
    return 0;
}
