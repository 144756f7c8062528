/*
 * Carries the programming-mode exchanges with the dash over the serial port: single commands
 * checked by their echo, 256-byte blocks written one echoed byte at a time, block reads checked
 * against a byte sum, and the 51-byte identity read. Each exchange first clears waiting input and
 * sets the read length and receive threshold to the byte count it expects, then sends and waits
 * with the programming poll limits. A timeout sets m_app.prog.LinkFail; after that, eepromCMD
 * skips its wait and WRITE_to_eepromECU and exchangeBlock return their default results. Results go
 * to every registered listener through tell, except READ_DashID, which uses the optional lamp and
 * timer callbacks and stores the identity fields in m_app.prog.
 */
#include "core/link/ProgrammingLink.h"

#include "core/base/TextFormat.h"
#include "core/link/LinkBytes.h"

namespace {

ByteText number(qint64 v) { return ByteText::number(v); }

// Steps 1 and 2 of every exchange: drop whatever waits, then expect n bytes.
void expect(SerialPort& port, int n)
{
    port.clearInput();
    port.setReadLength(n);
    port.setReceiveThreshold(n);
}

WaitResult poll(SerialPort& port, int n)
{
    return waitForReply(port, n, WaitLimits::ProgPollLimit, WaitLimits::ProgCeiling);
}

} // namespace

// For example, startMarker(3) gives "START~3" and endMarker(3) gives "END~3".
ByteText startMarker(int n) { return "START~" + number(n); }
ByteText endMarker(int n) { return "END~" + number(n); }

// Sums the first 256 bytes as unsigned values, so the reply must hold at least 256 bytes; 256
// bytes of 255 give 65280.
std::int32_t blockSum(const ByteText& reply)
{
    std::int32_t sum = 0;
    for (int i = 0; i < 256; ++i)
        sum += std::uint8_t(reply[i]);
    return sum;
}

// Lays out 16 lines of 16 three-digit bytes, each followed by a TAB. Byte 256, the dash's
// checksum, must exist; the file sum is reduced modulo 256 to match it, so 65280 prints as "000".
ByteText blockSection(const ByteText& reply, std::int32_t chkSum, const ByteText& start, const ByteText& end)
{
    ByteText s;
    s.reserve(256 * 4 + 128);
    s += CRLF;
    s += "Program Details";
    s += CRLF;
    s += start;
    s += CRLF;
    for (int line = 0; line < 16; ++line) {
        for (int k = 0; k < 16; ++k) {
            s += formatNumber(std::uint8_t(reply[line * 16 + k]), "000");
            s += TAB;
        }
        s += CRLF;
    }
    s += end;
    s += CRLF;
    s += "CheckSum File=" + formatNumber(chkSum % 256, "000") + TAB +
         "CheckSum ECU=" + formatNumber(std::uint8_t(reply[256]), "000");
    return s;
}

ProgrammingLink::ProgrammingLink(AppState& app, LinkListener* listener) : m_app(app) { addListener(listener); }

void ProgrammingLink::addListener(LinkListener* listener)
{
    // Null and already registered listeners are ignored, so each listener hears each event once.
    if (listener && !m_listeners.contains(listener))
        m_listeners.append(listener);
}

void ProgrammingLink::removeListener(LinkListener* listener) { m_listeners.removeAll(listener); }

WaitResult ProgrammingLink::request(const ByteText& bytes, int n)
{
    SerialPort& p = *port();
    expect(p, n);
    if (p.portOpen())
        p.output(bytes);
    return poll(p, n);
}

EchoResult ProgrammingLink::eepromCMD(std::uint8_t cmd)
{
    EchoResult r;
    r.command = cmd;
    if (!port())
        return r;
    SerialPort& p = *port();
    expect(p, 1);
    if (p.portOpen())
        p.output(ByteText(1, char(cmd)));
    // The old "echo delay" (an empty counting loop) did nothing measurable; the wait below
    // yields from its first poll on.
    if (m_app.prog.LinkFail)
        return r;
    const WaitResult w = poll(p, 1);
    r.polls = w.polls;
    if (!w.complete()) {
        r.outcome = EchoResult::Outcome::TimedOut;
        // Counts the bytes that did arrive, short of the one expected.
        r.waiting = p.portOpen() ? p.inBufferCount() : 0;
        m_app.prog.LinkFail = true;
    } else {
        const ByteText echo = p.input();
        r.echo = echo.isEmpty() ? 0 : std::uint8_t(echo[0]);
        r.outcome = r.echo == cmd ? EchoResult::Outcome::Passed : EchoResult::Outcome::Mismatch;
    }
    tell([&](LinkListener& l) { l.commandEchoed(r); });
    return r;
}

WriteResult ProgrammingLink::WRITE_to_eepromECU(const ConfigImage::Block& data)
{
    WriteResult r;
    if (!port())
        return r;
    SerialPort& p = *port();
    expect(p, 1);
    if (m_app.prog.LinkFail)
        return r;
    // Each byte waits for its echo before the next is sent, so the dash paces the write; the first
    // timeout or wrong echo stops the loop at address a.
    for (int a = 0; a < 256; ++a) {
        const char byte = char(data[size_t(a)]);
        if (p.portOpen())
            p.output(ByteText(1, byte));
        const WaitResult w = poll(p, 1);
        if (!w.complete()) {
            r.waiting = p.portOpen() ? p.inBufferCount() : 0;
            m_app.prog.LinkFail = true;
            r.outcome = WriteResult::Outcome::TimedOut;
            r.at = a;
            break;
        }
        // Keeps the slowest echo's poll count.
        r.maxPolls = std::max(r.maxPolls, w.polls);
        const ByteText echo = p.input();
        if (echo.size() != 1 || echo[0] != byte) {
            r.outcome = WriteResult::Outcome::Mismatch;
            r.at = a;
            break;
        }
    }
    // r.at is only set on a break, so a value below zero means all 256 bytes were echoed.
    if (r.at < 0)
        r.outcome = WriteResult::Outcome::AllEchoed;
    tell([&](LinkListener& l) { l.blockWritten(r); });
    return r;
}

BlockResult ProgrammingLink::READeeprom_ECU_msComm(std::uint8_t cmd, const ByteText& start, const ByteText& end)
{
    return readBlock(cmd, start, end, Target::Main);
}

BlockResult ProgrammingLink::VERifYeeprom_ECU_msComm(std::uint8_t cmd, const ByteText& start, const ByteText& end)
{
    return readBlock(cmd, start, end, Target::Verify);
}

BlockResult ProgrammingLink::readBlock(std::uint8_t cmd, const ByteText& start, const ByteText& end, Target target)
{
    BlockReadReport what;
    what.target = target;
    what.cmd = cmd;
    what.start = start;
    what.end = end;
    return exchangeBlock(what, 256);
}

BlockResult ProgrammingLink::exchangeBlock(const BlockReadReport& what, int dataBytes)
{
    BlockResult r;
    r.dataBytes = dataBytes;
    if (m_app.prog.LinkFail)
        return r;
    BlockReadReport report = what;
    report.result = &r;
    if (!portOpen()) {
        r.outcome = BlockResult::Outcome::PortClosed;
        tell([&](LinkListener& l) { l.blockRead(report); });
        return r;
    }
    // Two bytes follow the data, so a 256-byte block asks for 258.
    const int length = dataBytes + 2;
    const WaitResult w = request(ByteText(1, char(what.cmd)), length);
    if (w.complete())
        r.reply = port()->input();
    if (r.reply.size() != length) { // no reply, or the port closed between the count and the read
        report.waiting = portOpen() ? port()->inBufferCount() : 0;
        m_app.prog.LinkFail = true;
        r.outcome = BlockResult::Outcome::TimedOut;
        r.reply.clear();
        tell([&](LinkListener& l) { l.blockRead(report); });
        return r;
    }
    // Only the data bytes are summed; the trailing bytes are left for the dash's side of the
    // comparison.
    for (int i = 0; i < dataBytes; ++i)
        r.sum += std::uint8_t(r.reply[i]);
    r.outcome = r.pcSum() == r.dashSum() ? BlockResult::Outcome::Good : BlockResult::Outcome::BadChecksum;
    tell([&](LinkListener& l) { l.blockRead(report); });
    return r;
}

bool ProgrammingLink::READ_DashID()
{
    if (!portOpen())
        return false;
    SerialPort& p = *port();
    // Bytes 0..15, 16..24, 25..32 and 33..48 become the four identity fields; bytes 49 and 50 are
    // read but not stored.
    expect(p, 51);
    p.output(ByteText(1, char(LinkBytes::Identity)));
    if (toggleLed1)
        toggleLed1();
    const WaitResult w = poll(p, 51);
    // A timeout here stops the poll timer but leaves LinkFail unset.
    if (!w.complete()) {
        if (stopPollTimer)
            stopPollTimer();
        return false;
    }
    const ByteText id = p.input();
    // A short read returns false without stopping the timer or toggling led2.
    if (id.size() != 51)
        return false;
    if (toggleLed2)
        toggleLed2();
    m_app.prog.DashDescription = id.mid(0, 16);
    m_app.prog.SetupType = id.mid(16, 9);
    m_app.prog.ProgramType = id.mid(25, 8);
    m_app.prog.DashID = id.mid(33, 16);
    return true;
}
