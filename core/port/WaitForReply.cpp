#include "core/port/WaitForReply.h"

#include <QCoreApplication>
#include <QElapsedTimer>

WaitResult waitForReply(SerialPort& port, int n, qint64 pollLimit, std::chrono::milliseconds ceiling)
{
    WaitResult r;
    QElapsedTimer clock;
    clock.start();
    // The port returns from its slice as soon as a byte arrives, so a longer slice while the
    // line is quiet costs no latency, only the empty passes through the event loop.
    int lastCount = -1, quiet = 0;
    for (;;) {
        ++r.polls;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!port.portOpen()) {
            r.end = WaitResult::End::PortClosed;
            r.waiting = 0;
            return r;
        }
        r.waiting = port.inBufferCount();
        quiet = r.waiting == lastCount ? quiet + 1 : 0;
        lastCount = r.waiting;
        if (r.waiting != n) {
            port.waitForBytes(quiet >= WaitLimits::QuietAfterPolls ? WaitLimits::QuietSliceMs : WaitLimits::SliceMs);
            r.waiting = port.portOpen() ? port.inBufferCount() : 0;
        }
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
