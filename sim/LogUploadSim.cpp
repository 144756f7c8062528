#include "sim/LogUploadSim.h"
#include "core/link/LinkBytes.h"
#include "sim/LogGenerator.h"

namespace {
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
    using namespace LinkBytes;
    const bool leaving = byte == Goodbye || byte == Hello || byte == std::uint8_t(LiveLink);
    return byte == UploadAll || byte == UploadLast || (m_active && leaving);
}

bool LogUploadSim::feed(std::uint8_t byte, ByteText& out)
{
    if (!m_active) {
        begin(byte == LinkBytes::UploadLast ? lastLogContent() : allLogsContent(), out);
        return m_active;
    }
    switch (byte) {
    case LinkBytes::Goodbye:
    case LinkBytes::Hello:
    case std::uint8_t(LinkBytes::LiveLink): m_active = false; return false;
    case LinkBytes::UploadLast: begin(lastLogContent(), out); return m_active;
    case LinkBytes::UploadAll:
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
        out += char(LinkBytes::TransferEnd); // nothing recorded
        m_active = false;
        return;
    }
    sendPage(out);
}

void LogUploadSim::sendPage(ByteText& out)
{
    const bool last = m_next == m_pages.size() - 1;
    out += char(LinkBytes::PageStart);
    out += m_pages[m_next++];
    if (last) {
        out += char(LinkBytes::TransferEnd);
        m_active = false;
        return;
    }
    out += char(LinkBytes::PageEnd);
    if (repeatEndAtPage && *repeatEndAtPage == m_next) {
        // The PC answers both end bytes; its second request comes while the next page is
        // still going out, and the dash clears its input after each page.
        out += char(LinkBytes::PageEnd);
        ++m_requestsToDrop;
    }
    if (silentAfterPage && *silentAfterPage == m_next)
        m_silent = true;
}
