/*
 * Plays a scripted device for tests on a virtual clock counted in polls. Each write takes the
 * first queued reply, or asks the responder, and turns its deliveries into pending bytes stamped
 * with an absolute poll. waitForBytes advances the clock, and deliverDue moves due bytes into the
 * inbox, where takeBytes reads them.
 */
#include "core/port/ScriptedPort.h"

#include <algorithm>
#include <limits>

void ScriptedPort::arrive(const ByteText& bytes)
{
    if (!m_open || bytes.isEmpty())
        return;
    m_inbox += bytes;
    bytesArrived();
}

void ScriptedPort::pullCable(const QString& reason)
{
    if (!m_open)
        return;
    closeDevice();
    emit failed(reason);
}

void ScriptedPort::sendBytes(const ByteText& bytes)
{
    if (!m_open)
        return;
    m_written += bytes;
    m_writes.append(bytes);
    QList<Delivery> reply;
    if (!m_replies.isEmpty())
        reply = m_replies.takeFirst();
    else if (m_responder)
        reply = {{m_responder(bytes), 1}};
    for (const Delivery& d : reply)
        if (!d.bytes.isEmpty())
            m_pending.append({d.bytes, m_poll + std::max<qint64>(d.atPoll, 0)});
    deliverDue();
}

void ScriptedPort::waitForBytes(int)
{
    ++m_poll;
    deliverDue();
}

qint64 ScriptedPort::skipQuietPolls(qint64 max)
{
    if (max <= 0)
        return 0;
    qint64 next = std::numeric_limits<qint64>::max();
    for (const Pending& p : m_pending)
        next = std::min(next, p.poll);
    // Stops one poll short of the earliest pending delivery, so the next waitForBytes delivers it.
    // For example, at poll 10 with the earliest due at 13 and max 100, quiet is 2 and the clock
    // moves to 12.
    const qint64 quiet = next == std::numeric_limits<qint64>::max() ? max : std::min(max, next - m_poll - 1);
    if (quiet <= 0)
        return 0;
    m_poll += quiet;
    return quiet;
}

PortResult ScriptedPort::openDevice()
{
    // The stored failure is used once and then reset, so only the next open fails.
    if (!m_openFailure.ok) {
        PortResult r = m_openFailure;
        m_openFailure = PortResult::success();
        return r;
    }
    m_open = true;
    ++m_opens;
    return PortResult::success();
}

void ScriptedPort::closeDevice()
{
    if (!m_open)
        return;
    m_open = false;
    ++m_closes;
    // Closing drops both unread and still-scheduled bytes.
    m_inbox.clear();
    m_pending.clear();
}

ByteText ScriptedPort::takeBytes(int max)
{
    const int n = max <= 0 ? int(m_inbox.size()) : std::min<int>(max, int(m_inbox.size()));
    ByteText out = m_inbox.left(n);
    m_inbox.remove(0, n);
    return out;
}

void ScriptedPort::deliverDue()
{
    bool any = false;
    for (int i = 0; i < m_pending.size();) {
        if (m_pending[i].poll <= m_poll) {
            m_inbox += m_pending[i].bytes;
            m_pending.removeAt(i);
            any = true;
        } else {
            ++i;
        }
    }
    if (any)
        bytesArrived();
}
