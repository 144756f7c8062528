/*
 * Runs the live poll: each transaction sends one command, waits for a full reply frame and decodes
 * it. The last status, flags, page and row bytes are copied into the shared state, and the view is
 * told. A transaction refuses to start while another is running or a log upload owns the port.
 * Actions requested meanwhile through whenIdle are queued and run in order once the transaction
 * ends. The free functions derive display colour, lamp state and logger menus from the frame's
 * status and flags bytes.
 */
#include "core/link/LivePoll.h"
#include "core/base/TextFormat.h"
#include "core/link/LinkBytes.h"
#include "core/port/SerialPort.h"

LampColour toggledLamp(LampColour colour)
{
    // Only Green and Red swap; any other colour is returned unchanged.
    switch (colour) {
    case LampColour::Green: return LampColour::Red;
    case LampColour::Red: return LampColour::Green;
    default: return colour;
    }
}

DisplayColour displayColourAfter(DisplayColour current, int statusByte)
{
    const bool red = statusByte & LinkBytes::StatusProgMode;
    // Only Blue and Red are switched by the PROG bit; any other current colour is kept.
    if (red && current == DisplayColour::Blue)
        return DisplayColour::Red;
    if (!red && current == DisplayColour::Red)
        return DisplayColour::Blue;
    return current;
}

LoggerMenus loggerMenusFor(int statusByte, int flagsByte)
{
    // With the logger not offered, all three menu entries stay off. While recording, the first two
    // are off and the third stays on.
    if (!(statusByte & LinkBytes::StatusLoggerOffered))
        return {};
    const bool recording = flagsByte & LinkBytes::FlagRecording;
    return {!recording, !recording, true};
}

LiveReply decodeReply(const ByteText& frame, qint64 polls, const ByteText& command)
{
    LiveReply r;
    // Short frames are padded with zeros and long ones cut, so positions 1..Length are always
    // readable; byte() counts from 1.
    r.frame = frame.left(LiveReply::Length);
    r.frame.append(LiveReply::Length - r.frame.size(), '\0');
    const auto byte = [&](int position) { return int(std::uint8_t(r.frame[position - 1])); };

    // The checksum is the sum of all frame bytes mod 256: bytes summing to 300 give 44.
    quint32 sum = 0;
    r.dump.reserve(LiveReply::Length * 4);
    for (int i = 1; i <= LiveReply::Length; ++i) {
        r.dump += formatNumber(byte(i), "000");
        r.dump += ',';
        sum += quint32(byte(i));
    }
    for (int i = 0; i < 4; ++i)
        r.lines[size_t(i)] = r.frame.mid(i * 16, 16);
    r.StatusByte = byte(65);
    r.PageCode = byte(66);
    r.RowCode = byte(67);
    r.FlagsByte = byte(68);
    r.polls = polls;
    r.checksum = int(sum % 256);
    // An empty command is shown as code 0.
    r.commandCode = command.isEmpty() ? 0 : int(std::uint8_t(command[0]));
    r.refs = r.frame.left(65) + CRLF;
    r.summary = "  n=" + ByteText::number(polls) + " Chk=" + ByteText::number(r.checksum) +
                "  CMD asc=" + ByteText::number(r.commandCode);
    r.menus = loggerMenusFor(r.StatusByte, r.FlagsByte);
    r.recording = r.FlagsByte & LinkBytes::FlagRecording;
    r.redDisplay = r.StatusByte & LinkBytes::StatusProgMode;
    return r;
}

PollResult LivePoll::SendCommand(const ByteText& command)
{
    SerialPort* port = m_state.MSComm1;
    // When the port is closed, a transaction is running or an upload is active, nothing is sent
    // and the command is not kept.
    if (!portOpen(port) || inTransaction() || m_state.UploadActive)
        return {};
    m_state.PendingCommand = command;
    return PollTransaction();
}

PollResult LivePoll::PollTransaction()
{
    PollResult result;
    // A tick or a command during a wait does nothing; during a log upload the port carries the
    // log's pages and an exchange would empty them from the receive queue.
    if (inTransaction() || m_state.UploadActive)
        return result;
    ++m_depth;
    m_state.TransactionBusy = true;
    // With nothing pending the transaction is a plain poll.
    if (m_state.PendingCommand.isEmpty())
        m_state.PendingCommand = ByteText(1, PollCommand);
    result.command = m_state.PendingCommand;

    SerialPort* port = m_state.MSComm1;
    if (!portOpen(port)) {
        // Every exit clears the busy flag and lowers the depth before runDeferred, so queued
        // actions see an idle poll.
        result.end = PollResult::End::NotOpen;
        m_state.TransactionBusy = false;
        --m_depth;
        runDeferred();
        return result;
    }

    // Stale bytes are dropped first so the reply frame starts clean.
    port->clearInput();
    port->setReadLength(LiveReply::Length);
    port->setReceiveThreshold(LiveReply::Length);
    port->output(result.command);
    if (m_view)
        m_view->pollSent();

    result.wait = waitForReply(*port, LiveReply::Length, WaitLimits::LivePollLimit, WaitLimits::LiveCeiling);
    if (result.wait.end == WaitResult::End::PortClosed) {
        result.end = PollResult::End::PortClosed;
    } else if (result.wait.timedOut()) {
        result.end = PollResult::End::TimedOut;
        if (m_view)
            m_view->pollTimedOut();
    } else {
        result.end = PollResult::End::Reply;
        result.reply = decodeReply(port->input(), result.wait.polls, result.command);
        // The shared state keeps the last reply's bytes only; a time-out or closed port leaves the
        // previous values.
        m_state.PageCode = result.reply.PageCode;
        m_state.RowCode = result.reply.RowCode;
        m_state.FlagsByte = result.reply.FlagsByte;
        m_state.StatusByte = result.reply.StatusByte;
        result.reply.pageRow = m_display.ShowPageRow(result.reply.PageCode, result.reply.RowCode);
        if (m_view)
            m_view->pollReplied(result.reply);
    }

    // The command is cleared whatever the outcome, so a failed command is not retried by the next
    // tick.
    m_state.PendingCommand.clear();
    m_state.TransactionBusy = false;
    --m_depth;
    runDeferred();
    return result;
}

void LivePoll::whenIdle(std::function<void()> action)
{
    // An empty action is ignored rather than queued.
    if (!action)
        return;
    if (inTransaction()) {
        // Queued during a transaction, to run in request order when it ends.
        m_deferred.append(std::move(action));
        return;
    }
    action();
}

void LivePoll::runDeferred()
{
    // One at a time: an action may run a transaction of its own, whose end runs the rest in order.
    while (!inTransaction() && !m_deferred.isEmpty())
        m_deferred.takeFirst()();
}
