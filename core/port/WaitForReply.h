#pragma once
// The one wait loop of the program: poll until exactly n bytes wait, the port closes, the poll
// limit or the wall-clock ceiling. Each poll yields to the event loop (timers, keys, menus and
// port notifications run inside a wait) and then lets the port wait for bytes for at most a
// short slice, so a wait never spins a core.
#include "core/port/SerialPort.h"
#include <chrono>

namespace WaitLimits {
using namespace std::chrono_literals;
inline constexpr qint64 LivePollLimit = 6'000'000; // the live poll of the main window
inline constexpr qint64 ProgPollLimit = 80'000; // every programming exchange
inline constexpr std::chrono::milliseconds LiveCeiling = 3000ms;
inline constexpr std::chrono::milliseconds ProgCeiling = 2000ms;
inline constexpr int SliceMs = 1; // while bytes are coming in
inline constexpr int QuietSliceMs = 4; // once nothing has come for a few polls
inline constexpr int QuietAfterPolls = 5;
} // namespace WaitLimits

struct WaitResult {
    enum class End { Complete, PollLimit, Ceiling, PortClosed };
    End end = End::Complete;
    qint64 polls = 0; // what the debug texts show
    int waiting = 0; // bytes waiting when the wait ended
    bool complete() const { return end == End::Complete; }
    bool timedOut() const { return end == End::PollLimit || end == End::Ceiling; }
};

// The poll count is tested before the byte count: a reply that completes on the very last poll
// counts as missing.
WaitResult waitForReply(SerialPort& port, int n, qint64 pollLimit, std::chrono::milliseconds ceiling);

// Empty the input, expect n bytes, send, wait.
WaitResult exchange(SerialPort& port, const ByteText& request, int n, qint64 pollLimit,
                    std::chrono::milliseconds ceiling);
