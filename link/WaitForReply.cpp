/*
 * Polls until exactly n bytes are waiting. It ends on a closed port, the poll limit, or the
 * elapsed ceiling (real-time ports only). exchange clears stale input and sets the read length
 * before sending, so only the reply is counted.
 */
#include "link/WaitForReply.h"

#include <QCoreApplication>
#include <QElapsedTimer>

WaitResult waitForReply(SerialPort& port, int n, qint64 pollLimit, std::chrono::milliseconds ceiling)
{
    WaitResult r;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        ++r.polls;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!port.portOpen()) {
            r.end = WaitResult::End::PortClosed;
            r.waiting = 0;
            return r;
        }
        r.waiting = port.inBufferCount();
        // A count above n also waits another slice; only an exact match completes.
        if (r.waiting != n) {
            port.waitForBytes(WaitLimits::SliceMs);
            r.waiting = port.portOpen() ? port.inBufferCount() : 0;
        }
        // Checked before Complete, so a reply arriving on the last allowed poll still ends as
        // PollLimit.
        if (r.polls >= pollLimit) {
            r.end = WaitResult::End::PollLimit;
            return r;
        }
        if (r.waiting == n && port.portOpen()) {
            r.end = WaitResult::End::Complete;
            return r;
        }
        if (port.realTime() && clock.elapsed() >= ceiling.count()) {
            r.end = WaitResult::End::Ceiling;
            return r;
        }
        // Skipped polls are capped so the next round's increment cannot pass pollLimit.
        r.polls += port.skipQuietPolls(pollLimit - 1 - r.polls);
    }
}

WaitResult exchange(SerialPort& port, const ByteText& request, int n, qint64 pollLimit,
                    std::chrono::milliseconds ceiling)
{
    port.clearInput();
    port.setReadLength(n);
    port.output(request);
    return waitForReply(port, n, pollLimit, ceiling);
}
