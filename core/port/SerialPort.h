#pragma once
// The one serial port: exactly the operations the program uses. QtSerialPort drives a real
// device, ScriptedPort plays a script for tests.
#include "core/base/ByteText.h"
#include "core/port/PortSettings.h"
#include <QObject>
#include <QString>

// The outcome of an operation the port may refuse: message is what the user is shown,
// reason (optional) is the operating system's word on why.
struct PortResult {
    bool ok = true;
    QString message;
    QString reason;
    static PortResult success() { return {}; }
    static PortResult failure(const QString& message, const QString& reason = {}) { return {false, message, reason}; }
    explicit operator bool() const { return ok; }
};

class SerialPort : public QObject {
    Q_OBJECT
public:
    enum class InputMode { Text = 0, Binary = 1 };
    static constexpr int kFirstPort = 1, kLastPort = 16;

    explicit SerialPort(QObject* parent = nullptr);

    PortResult setPortOpen(bool open);
    bool portOpen() const { return isDeviceOpen(); }
    PortResult setCommPort(int number); // refused while open
    int commPort() const { return m_commPort; }
    PortResult setSettings(const ByteText& text);
    ByteText settings() const { return m_settings.text(); }
    const PortSettings& portSettings() const { return m_settings; }
    PortResult setHandshaking(int code); // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both
    int handshaking() const { return m_handshaking; }
    void setInputMode(InputMode mode) { m_inputMode = mode; }
    InputMode inputMode() const { return m_inputMode; }
    void setReadLength(int n) { m_readLength = n < 0 ? 0 : n; }
    int readLength() const { return m_readLength; }
    void setReceiveThreshold(int n) { m_threshold = n < 0 ? 0 : n; }
    int receiveThreshold() const { return m_threshold; }
    // Byte input, one byte at a time, notification per byte: the state every exchange starts from.
    void setByteInput();

    virtual int inBufferCount() const = 0;
    // Each byte goes out as it is, in order, without waiting for a reply; nothing while held.
    void output(const ByteText& bytes);
    // After a failure inside a block write the dash may take every byte it gets as data: nothing
    // goes out, whoever sends, until the dash is known to have started again (switched off and on).
    void holdOutput(int block) { m_heldBlock = block; }
    void releaseOutput() { m_heldBlock = 0; }
    // The block the dash may still be filling; 0 when output is free.
    int heldBlock() const { return m_heldBlock; }
    // Takes the waiting bytes, at most the read length (0 = all).
    ByteText input();
    // Read length 0 and one read: the receive queue is empty afterwards.
    void clearInput();

    // One poll of a wait: let the port take in new bytes for at most sliceMs.
    virtual void waitForBytes(int sliceMs) = 0;
    // Polls, up to max, during which nothing can arrive; a port on virtual time skips them at
    // once. Real ports return 0.
    virtual qint64 skipQuietPolls(qint64 max)
    {
        Q_UNUSED(max);
        return 0;
    }
    // False when time is virtual (scripted): waits then have no wall-clock ceiling.
    virtual bool realTime() const { return true; }

signals:
    // Bytes were received and at least the receive threshold wait (the "received" event).
    void received();
    // The device failed while open (cable pulled, device gone); the port is already closed.
    void failed(const QString& reason);

protected:
    virtual void sendBytes(const ByteText& bytes) = 0;
    virtual PortResult openDevice() = 0;
    virtual void closeDevice() = 0;
    virtual bool isDeviceOpen() const = 0;
    virtual ByteText takeBytes(int max) = 0; // max 0 = all
    // Called with open settings changed; an open device applies them at once.
    virtual PortResult applySettings() { return PortResult::success(); }
    // Implementations call this whenever new bytes have arrived.
    void bytesArrived();

private:
    int m_commPort = 1;
    PortSettings m_settings;
    int m_handshaking = 0;
    InputMode m_inputMode = InputMode::Binary;
    int m_readLength = 0;
    int m_threshold = 0;
    int m_heldBlock = 0;
    bool m_notifying = false;
    quint64 m_reads = 0;
};

// Whether the dash's port is there and open: the check every exchange and workflow makes first.
inline bool portOpen(const SerialPort* port) { return port && port->portOpen(); }
