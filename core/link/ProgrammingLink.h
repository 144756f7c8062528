#pragma once
// The programming link: one request, one reply, on the port the main window has lent out.
// Each exchange writes its debug lines into the window's Text1 and reports what happened, so
// that a workflow can tell a clean burn from one that only did not time out.
#include "core/base/AppState.h"
#include "core/port/WaitForReply.h"
#include "core/work/ProgPanes.h"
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
    bool allEchoed() const { return outcome == Outcome::AllEchoed; }
};

struct BlockResult {
    enum class Outcome { Good, BadChecksum, TimedOut, Skipped, PortClosed };
    Outcome outcome = Outcome::Skipped;
    ByteText reply; // MAXbuf: 256 data bytes, checksum, the dash's command byte
    bool good() const { return outcome == Outcome::Good; }
};

class ProgrammingLink {
public:
    // Where a block read puts its section. A backup read puts it nowhere and leaves the
    // buttons alone: the burn it belongs to keeps the text it is burning.
    enum class Target { Main, Verify, Backup };

    ProgrammingLink(AppState& app, ProgPanes& panes);
    virtual ~ProgrammingLink() = default;

    // Sends one command byte and checks its one-byte echo. While LinkFail is set the byte still
    // goes out, but nothing is waited for or logged.
    EchoResult eepromCMD(std::uint8_t cmd);
    // Sends IOmemBuf[0..255], each byte waiting for its own echo. Nothing is sent while LinkFail
    // is set; a time-out sets it; a wrong echo stops the block.
    WriteResult WRITE_to_eepromECU();
    // Block reads of any command byte into LogText (main) or LogText_Verify (verify).
    BlockResult READeeprom_ECU_msComm(std::uint8_t cmd, const ByteText& start, const ByteText& end);
    BlockResult VERifYeeprom_ECU_msComm(std::uint8_t cmd, const ByteText& start, const ByteText& end);
    BlockResult readBlock(std::uint8_t cmd, const ByteText& start, const ByteText& end, Target target);
    // The identity (0xFE, 51 bytes) into the four identity strings; false on a time-out, which
    // leaves them as they were.
    bool READ_DashID();

    // The main window's lamps and poll timer, where the window lending the port offers them:
    // led1 toggles at the identity request, led2 at its reply, and a time-out stops the poll.
    std::function<void()> toggleLed1, toggleLed2, stopPollTimer;
    // The main read colours save (yellow) and SENDecu_FILE (red) when it enables them.
    bool colourButtonsOnRead = true;

    AppState& app() { return m_app; }
    ProgPanes& panes() { return m_panes; }

protected:
    // The debug line of a command echo; the firmware updater writes its own.
    virtual void logCommandEcho(const EchoResult& r);
    // Empty the input, expect n bytes (read length and receive threshold), send, poll.
    WaitResult request(const ByteText& bytes, int n);
    SerialPort* port() const { return m_app.MSComm1; }
    bool portOpen() const { return port() && port()->portOpen(); }

private:
    AppState& m_app;
    ProgPanes& m_panes;
};

// The sum of a block's 256 data bytes (the dash compares its low byte).
std::int32_t blockSum(const ByteText& reply);
// Formats of the block sections, shared with the verify and the file.
ByteText blockSection(const ByteText& reply, std::int32_t chkSum, const ByteText& start, const ByteText& end);
