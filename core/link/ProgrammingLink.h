#pragma once
// The programming link: one request, one reply, on the port the main window has lent out.
// Each exchange takes what it sends and returns what came back; what it shows is up to the
// listeners (the windows' panes, dashctl's verbose lines), which hear of each exchange as it ends.
#include "core/base/AppState.h"
#include "core/config/ConfigImage.h"
#include "core/link/LinkListener.h"
#include "core/port/WaitForReply.h"
#include <QList>
#include <cstdint>
#include <functional>

// The section markers of block n (1..8): "START~n" and "END~n".
ByteText startMarker(int n);
ByteText endMarker(int n);

struct EchoResult {
    enum class Outcome { Passed, Mismatch, TimedOut, Skipped };
    Outcome outcome = Outcome::Skipped;
    std::uint8_t command = 0;
    std::uint8_t echo = 0;
    qint64 polls = 0;
    int waiting = 0; // bytes waiting at a time-out
    bool passed() const { return outcome == Outcome::Passed; }
};

struct WriteResult {
    enum class Outcome { AllEchoed, Mismatch, TimedOut, Skipped };
    Outcome outcome = Outcome::Skipped;
    int at = -1; // the data byte that failed
    qint64 maxPolls = 0; // the largest poll count of one echo
    int waiting = 0; // bytes waiting at a time-out
    bool allEchoed() const { return outcome == Outcome::AllEchoed; }
};

struct BlockResult {
    enum class Outcome { Good, BadChecksum, TimedOut, Skipped, PortClosed };
    Outcome outcome = Outcome::Skipped;
    // The whole reply (data bytes, checksum, the dash's command byte); empty unless it came whole.
    ByteText reply;
    int dataBytes = 256;
    std::int32_t sum = 0; // of the data bytes
    bool good() const { return outcome == Outcome::Good; }
    int pcSum() const { return int(sum % 256); }
    int dashSum() const { return std::uint8_t(reply[dataBytes]); }
    int ecuCmd() const { return std::uint8_t(reply[dataBytes + 1]); }
};

class ProgrammingLink {
public:
    using Target = ReadTarget;

    explicit ProgrammingLink(AppState& app, LinkListener* listener = nullptr);
    virtual ~ProgrammingLink() = default;

    // Listeners hear of every exchange, in the order they were added.
    void addListener(LinkListener* listener);
    void removeListener(LinkListener* listener);

    // Sends one command byte and checks its one-byte echo. While LinkFail is set the byte still
    // goes out, but nothing is waited for or told.
    EchoResult eepromCMD(std::uint8_t cmd);
    // Sends the 256 data bytes, each waiting for its own echo. Nothing is sent while LinkFail is
    // set; a time-out sets it; a wrong echo stops the block.
    WriteResult WRITE_to_eepromECU(const ConfigImage::Block& data);
    // Block reads of any command byte, for the image text (main) or the verify text.
    BlockResult READeeprom_ECU_msComm(std::uint8_t cmd, const ByteText& start, const ByteText& end);
    BlockResult VERifYeeprom_ECU_msComm(std::uint8_t cmd, const ByteText& start, const ByteText& end);
    BlockResult readBlock(std::uint8_t cmd, const ByteText& start, const ByteText& end, Target target);
    // The identity (0xFE, 51 bytes) into the four identity strings; false on a time-out, which
    // leaves them as they were.
    bool READ_DashID();

    // The main window's lamps and poll timer, where the window lending the port offers them:
    // led1 toggles at the identity request, led2 at its reply, and a time-out stops the poll.
    std::function<void()> toggleLed1, toggleLed2, stopPollTimer;

    AppState& app() { return m_app; }

    // Tells every listener.
    template <class Event> void tell(Event event)
    {
        for (LinkListener* l : std::as_const(m_listeners))
            event(*l);
    }

protected:
    // Empty the input, expect n bytes (read length and receive threshold), send, poll.
    WaitResult request(const ByteText& bytes, int n);
    // One block request: nothing while LinkFail is set, PortClosed with the port closed, else the
    // reply of dataBytes, checksum and command byte judged by its sum; told to the listeners.
    BlockResult exchangeBlock(const BlockReadReport& what, int dataBytes);
    SerialPort* port() const { return m_app.MSComm1; }
    bool portOpen() const { return ::portOpen(port()); }

private:
    AppState& m_app;
    QList<LinkListener*> m_listeners;
};

// The sum of a block's 256 data bytes (the dash compares its low byte).
std::int32_t blockSum(const ByteText& reply);
// Formats of the block sections, shared with the verify and the file.
ByteText blockSection(const ByteText& reply, std::int32_t chkSum, const ByteText& start, const ByteText& end);
