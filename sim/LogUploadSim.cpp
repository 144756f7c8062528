#include "sim/LogUploadSim.h"
#include "sim/LogGenerator.h"

namespace {
constexpr std::uint8_t AllLogs = 207, LastLog = 206;
constexpr char PageStart = 2, PageEnd = 3, TransferEnd = 4;
constexpr int SessionLaps = 1;
} // namespace

const QList<ByteText>& LogUploadSim::logs()
{
    if (m_logs.isEmpty()) {
        const LogGenerator generator;
        m_logs = {generator.lapSessionLog(SessionLaps), generator.dragStripLog()};
    }
    return m_logs;
}

ByteText LogUploadSim::allLogsContent()
{
    ByteText all;
    for (const ByteText& log : logs())
        all += log;
    return all;
}

ByteText LogUploadSim::lastLogContent() { return logs().isEmpty() ? ByteText() : logs().last(); }

bool LogUploadSim::accepts(std::uint8_t byte) const
{
    // The PC leaving ends a transfer even when the stream is no longer held for it.
    const bool leaving = byte == 'q' || byte == '*' || byte == 252;
    return byte == AllLogs || byte == LastLog || (m_active && leaving);
}

bool LogUploadSim::feed(std::uint8_t byte, ByteText& out)
{
    if (!m_active) {
        begin(byte == LastLog ? lastLogContent() : allLogsContent(), out);
        return m_active;
    }
    switch (byte) {
    case 'q':
    case '*':
    case 252: m_active = false; return false;
    case LastLog: begin(lastLogContent(), out); return m_active;
    case AllLogs:
        if (m_silent)
            return true;
        if (m_requestsToDrop > 0) {
            --m_requestsToDrop;
            return true;
        }
        sendPage(out);
        return m_active;
    default: return true; // the transfer loop listens for nothing else
    }
}

void LogUploadSim::begin(const ByteText& content, ByteText& out)
{
    ++m_uploads;
    m_pages = LogGenerator::pages(content, m_pageSize);
    m_next = 0;
    m_silent = false;
    m_requestsToDrop = 0;
    m_active = true;
    if (m_pages.isEmpty()) {
        out += TransferEnd; // nothing recorded
        m_active = false;
        return;
    }
    sendPage(out);
}

void LogUploadSim::sendPage(ByteText& out)
{
    const bool last = m_next == m_pages.size() - 1;
    out += PageStart;
    out += m_pages[m_next++];
    if (last) {
        out += TransferEnd;
        m_active = false;
        return;
    }
    out += PageEnd;
    if (repeatEndAtPage && *repeatEndAtPage == m_next) {
        // The PC answers both end bytes; its second request comes while the next page is
        // still going out, and the dash clears its input after each page.
        out += PageEnd;
        ++m_requestsToDrop;
    }
    if (silentAfterPage && *silentAfterPage == m_next)
        m_silent = true;
}
