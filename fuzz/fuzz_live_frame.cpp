// The live poll's reply frames: the frame decoder over any bytes, and whole transactions whose
// replies come from the input (whole, short, long or missing frames) with the page and row
// indicators drawn from them.
#include "FuzzReplies.h"
#include "core/link/LinkBytes.h"
#include "core/link/LivePoll.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzApplication();
    const ByteText bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const LiveReply one = decodeReply(bytes, 1, bytes.left(1));
    if (one.frame.size() != LiveReply::Length || one.refs.size() != 67 || one.dump.size() != 4 * LiveReply::Length)
        std::abort();

    ScriptedPort port;
    AppState state;
    state.MSComm1 = &port;
    port.setPortOpen(true);
    port.setByteInput();
    state.Connected = true;
    FuzzReplies replies(port, data, size);
    LivePoll poll(state);
    for (int i = 0; i < 64 && !replies.exhausted(); ++i) {
        const PollResult r = poll.SendCommand(ByteText(1, i % 3 ? LinkBytes::Poll : LinkBytes::DataScreen1));
        if (r.end == PollResult::End::Reply && r.reply.frame.size() != LiveReply::Length)
            std::abort();
        if (!port.portOpen()) // a time-out disconnects; connect again for the next one
            port.setPortOpen(true);
    }
    return 0;
}
