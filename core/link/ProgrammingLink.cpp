#include "core/link/ProgrammingLink.h"

#include "core/base/TextFormat.h"
#include "core/link/LinkBytes.h"

namespace {

ByteText number(qint64 v) { return ByteText::number(v); }

// The sign position of a number written the old way: a blank in front of a positive number.
ByteText signedNumber(qint64 v) { return v < 0 ? number(v) : ' ' + number(v); }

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

ByteText startMarker(int n) { return "START~" + number(n); }
ByteText endMarker(int n) { return "END~" + number(n); }

std::int32_t blockSum(const ByteText& reply)
{
    std::int32_t sum = 0;
    for (int i = 0; i < 256; ++i)
        sum += std::uint8_t(reply[i]);
    return sum;
}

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

ProgrammingLink::ProgrammingLink(AppState& app, ProgPanes& panes) : m_app(app), m_panes(panes) { }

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
        r.waiting = p.portOpen() ? p.inBufferCount() : 0;
        m_app.prog.LinkFail = true;
    } else {
        const ByteText echo = p.input();
        r.echo = echo.isEmpty() ? 0 : std::uint8_t(echo[0]);
        r.outcome = r.echo == cmd ? EchoResult::Outcome::Passed : EchoResult::Outcome::Mismatch;
    }
    logCommandEcho(r);
    return r;
}

void ProgrammingLink::logCommandEcho(const EchoResult& r)
{
    switch (r.outcome) {
    case EchoResult::Outcome::TimedOut:
        m_panes.Text1.append("eepromCMD Fail(nTimer =80000) = Timed out FAIL !!! " + number(r.waiting) + CRLF);
        break;
    case EchoResult::Outcome::Passed:
        m_panes.Text1.append("EEprom_CMD to ECU=" + number(r.command) + " <-----> PASS. CMD back from ECU= " +
                             number(r.echo) + " nTimer= " + number(r.polls) + CRLF);
        break;
    case EchoResult::Outcome::Mismatch:
        m_panes.Text1.append("CMD FAIL!!!! to ECU=" + number(r.command) +
                             " FAIL!!! Byte_EEprom from ECU= " + number(r.echo) + " nTimer= " + number(r.polls) + CRLF);
        break;
    case EchoResult::Outcome::Skipped: break;
    }
}

WriteResult ProgrammingLink::WRITE_to_eepromECU()
{
    WriteResult r;
    if (!port())
        return r;
    SerialPort& p = *port();
    expect(p, 1);
    if (m_app.prog.LinkFail)
        return r;
    for (int a = 0; a < 256; ++a) {
        const char byte = char(m_app.prog.IOmemBuf[size_t(a)]);
        if (p.portOpen())
            p.output(ByteText(1, byte));
        const WaitResult w = poll(p, 1);
        if (!w.complete()) {
            const int waiting = p.portOpen() ? p.inBufferCount() : 0;
            m_panes.Text1.append("WRITE_to_eepromECU = Timed out FAIL!!! InBuf = " + number(waiting) +
                                 " A=" + number(a) + CRLF);
            m_app.prog.LinkFail = true;
            r.outcome = WriteResult::Outcome::TimedOut;
            r.at = a;
            return r;
        }
        r.maxPolls = std::max(r.maxPolls, w.polls);
        const ByteText echo = p.input();
        if (echo.size() != 1 || echo[0] != byte) {
            m_panes.Text1.append(ByteText("IOmemBuf(A) <> Byte_EEprom = FAIL !!!") + CRLF);
            r.outcome = WriteResult::Outcome::Mismatch;
            r.at = a;
            return r;
        }
    }
    m_panes.Text1.append("* FINISHED 256 LOOP *  nTimer= " + number(r.maxPolls) + CRLF + CRLF);
    r.outcome = WriteResult::Outcome::AllEchoed;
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
    BlockResult r;
    const bool main = target == Target::Main;
    const bool shown = target != Target::Backup;
    ByteTextModel& text = main ? m_panes.LogText : m_panes.LogText_Verify;
    m_app.prog.ChkSum = 0;
    if (m_app.prog.LinkFail)
        return r;
    if (!portOpen()) {
        m_panes.Text1.set("form1.MSComm1.PortOpen = False");
        if (main)
            m_panes.LogText.clear();
        r.outcome = BlockResult::Outcome::PortClosed;
        return r;
    }
    const WaitResult w = request(ByteText(1, char(cmd)), 258);
    if (w.complete())
        r.reply = port()->input();
    if (r.reply.size() != 258) { // no reply, or the port closed between the count and the read
        m_panes.Text1.append(ByteText(main    ? "READeeprom_ECU_msComm"
                                      : shown ? "VERifYeeprom_ECU_msComm"
                                              : "Backup read") +
                             " = Timed out FAIL !!! 80000" + CRLF);
        m_app.prog.LinkFail = true;
        if (main)
            m_panes.LogText.clear();
        r.outcome = BlockResult::Outcome::TimedOut;
        r.reply.clear();
        return r;
    }
    const std::int32_t sum = blockSum(r.reply);
    m_app.prog.ChkSum = sum;
    const int pcSum = sum % 256;
    const int dashSum = std::uint8_t(r.reply[256]);
    const int ecuCmd = std::uint8_t(r.reply[257]);

    if (shown) {
        m_panes.setEnabled(ProgPanes::Button::save, true);
        m_panes.setEnabled(ProgPanes::Button::SENDecu_FILE, true);
    }
    if (main && colourButtonsOnRead)
        m_panes.setImageColours(true);

    if (dashSum == pcSum) {
        if (shown)
            text.append(blockSection(r.reply, sum, start, end) + TAB + "<CheckSum GOOD>" + CRLF);
        m_panes.Text1.append("CHECKSUM GOOD & PCcmd= " + number(cmd) + " ECUcmd=" + number(ecuCmd) + CRLF);
        r.outcome = BlockResult::Outcome::Good;
    } else {
        if (shown) {
            text.append(blockSection(r.reply, sum, start, end) + TAB + "<CheckSum BAD !!!!!>" + CRLF);
            m_panes.setEnabled(ProgPanes::Button::save, false);
            m_panes.setEnabled(ProgPanes::Button::SENDecu_FILE, false);
        }
        m_panes.Text1.append(" Error CHECKSUM BAD !!!! PC chk= " + signedNumber(pcSum) +
                             " ECU chk MAXbuf(256)=" + signedNumber(dashSum) + CRLF);
        m_panes.setBar(0);
        r.outcome = BlockResult::Outcome::BadChecksum;
    }
    m_panes.Text1.append(CRLF + (" PCcmd= " + number(cmd)) + " ECUcmd=" + number(ecuCmd) + CRLF);
    return r;
}

bool ProgrammingLink::READ_DashID()
{
    if (!portOpen())
        return false;
    SerialPort& p = *port();
    expect(p, 51);
    p.output(ByteText(1, char(LinkBytes::Identity)));
    if (toggleLed1)
        toggleLed1();
    const WaitResult w = poll(p, 51);
    if (!w.complete()) {
        if (stopPollTimer)
            stopPollTimer();
        return false;
    }
    const ByteText id = p.input();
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
