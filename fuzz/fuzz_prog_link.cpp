// The programming link's replies (command echoes, the identity, 258-byte blocks) from the
// input, through the configuration read, burn and verify as the window runs them.
#include "FuzzReplies.h"
#include "core/work/ConfigProgramming.h"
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
    ProgPanes panes;
    RecordingPrompts prompts;
    ConfigProgramming programming(app, panes, prompts);
    programming.now = [] { return QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)); };
    FuzzReplies replies(port, data, size);

    programming.read();
    if (app.prog.DashID.size() > 64 || panes.bar() < 0 || panes.bar() > 32)
        std::abort();
    if (!replies.exhausted())
        programming.burn();
    if (!replies.exhausted())
        programming.link().eepromCMD(replies.takeByte());
    return 0;
}
