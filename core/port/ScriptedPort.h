#pragma once
// A serial port that plays a script, for tests. Time is counted in polls: every waitForBytes()
// is one poll, and a scripted reply arrives a given number of polls after the write that
// triggers it, so tests are exact and instant ("the reply is complete at poll 3").
#include "core/port/SerialPort.h"
#include <QList>
#include <functional>

class ScriptedPort : public SerialPort {
    Q_OBJECT
public:
    struct Delivery {
        ByteText bytes;
        qint64 atPoll = 1; // counted from the write that triggers it; 1 = the first poll after it
    };

    explicit ScriptedPort(QObject* parent = nullptr) : SerialPort(parent) { }

    // The next write is answered by these deliveries; each write takes one queued reply.
    void replyNext(const ByteText& bytes, qint64 atPoll = 1) { m_replies.append({{bytes, atPoll}}); }
    void replyNext(const QList<Delivery>& deliveries) { m_replies.append(deliveries); }
    // The next write gets no reply (the dash is silent).
    void silenceNext() { m_replies.append(QList<Delivery>{}); }
    // Writes with no queued reply are answered by this (immediately, at poll 1); empty = silence.
    void setResponder(std::function<ByteText(const ByteText& written)> responder)
    {
        m_responder = std::move(responder);
    }
    // Bytes arriving now, outside any exchange.
    void arrive(const ByteText& bytes);
    // Makes the next open fail with this message and reason.
    void failNextOpen(const QString& message, const QString& reason = {})
    {
        m_openFailure = PortResult::failure(message, reason);
    }
    // The cable is pulled: the port closes and reports the failure.
    void pullCable(const QString& reason = QStringLiteral("device disconnected"));

    ByteText written() const { return m_written; }
    void clearWritten() { m_written.clear(); }
    QList<ByteText> writes() const { return m_writes; } // one entry per output() call
    qint64 polls() const { return m_poll; }
    int opens() const { return m_opens; }
    int closes() const { return m_closes; }

    int inBufferCount() const override { return int(m_inbox.size()); }
    void waitForBytes(int sliceMs) override;
    qint64 skipQuietPolls(qint64 max) override;
    bool realTime() const override { return false; }

protected:
    void sendBytes(const ByteText& bytes) override;
    PortResult openDevice() override;
    void closeDevice() override;
    bool isDeviceOpen() const override { return m_open; }
    ByteText takeBytes(int max) override;

private:
    struct Pending {
        ByteText bytes;
        qint64 poll;
    };
    void deliverDue();

    bool m_open = false;
    int m_opens = 0, m_closes = 0;
    PortResult m_openFailure;
    ByteText m_inbox, m_written;
    QList<ByteText> m_writes;
    QList<QList<Delivery>> m_replies;
    QList<Pending> m_pending;
    std::function<ByteText(const ByteText&)> m_responder;
    qint64 m_poll = 0;
};
