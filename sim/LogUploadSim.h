#pragma once
// The dash's side of a log upload. 207 asks for all logs, 206 for the last one; the dash sends
// the log content page by page, each page framed by the bytes 2 and 3, waits for a 207 before
// the next page, and ends the last page with 4 instead of 3. All logs are the recorded logs one
// after the other, oldest first, each complete with its own identification and channel lines, so
// they travel as one log content. While it waits for a request the dash holds the stream: only
// 207 moves it on; "q", "*" or 252 (the PC leaving or taking the live link again) end the upload,
// and they reach it even once the stream is no longer held.
#include "sim/SimHandler.h"
#include <QList>
#include <optional>

class LogUploadSim : public SimHandler {
public:
    static constexpr qsizetype DefaultPageSize = 256;

    // The recorded logs, oldest first. Until set, the dash holds a lap session and then a
    // drag-strip run (the last log), generated on the first upload.
    void setLogs(QList<ByteText> logs) { m_logs = std::move(logs); }
    const QList<ByteText>& logs();
    ByteText allLogsContent();
    ByteText lastLogContent();
    void setPageSize(qsizetype size) { m_pageSize = size > 0 ? size : DefaultPageSize; }

    // Faults: after sending page k (counted from 1) the dash sends nothing more; the end byte of
    // page k goes out twice.
    std::optional<int> silentAfterPage;
    std::optional<int> repeatEndAtPage;

    bool active() const { return m_active; }
    int uploads() const { return m_uploads; }
    int pagesSent() const { return m_next; }

    bool accepts(std::uint8_t byte) const override;
    bool feed(std::uint8_t byte, ByteText& out) override;

private:
    void begin(const ByteText& content, ByteText& out);
    void sendPage(ByteText& out);

    QList<ByteText> m_logs;
    qsizetype m_pageSize = DefaultPageSize;
    QList<ByteText> m_pages;
    int m_next = 0; // pages sent in this upload
    bool m_active = false;
    bool m_silent = false;
    int m_requestsToDrop = 0; // requests that arrive while the next page is still on the line
    int m_uploads = 0;
};
