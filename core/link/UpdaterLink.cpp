#include "core/link/UpdaterLink.h"

#include "core/config/FlashText.h"
#include "core/link/LinkBytes.h"

namespace {
ByteText number(qint64 v) { return ByteText::number(v); }
// A number with its sign position: a blank in front of a positive one.
ByteText signedNumber(qint64 v) { return v < 0 ? number(v) : ' ' + number(v); }
} // namespace

using Button = ProgPanes::Button;
using Colour = ProgPanes::Colour;

UpdaterLink::UpdaterLink(AppState& app, UpdaterPanes& panes) : ProgrammingLink(app, panes), m_upanes(panes)
{
    colourButtonsOnRead = false;
}

void UpdaterLink::failLine(const ByteText& line)
{
    m_upanes.setText1Colour(Colour::Red);
    m_upanes.Text1.append(line);
}

void UpdaterLink::timeOutLines(std::uint8_t cmd, int waiting)
{
    failLine(ByteText("NO DATA BACK from ECU= Timed out FAIL !!!") + CRLF + "inBufferCount was " + number(waiting) +
             CRLF + "EEprom_CMD was to ECU=" + number(cmd) + CRLF + CRLF);
}

void UpdaterLink::logCommandEcho(const EchoResult& r)
{
    switch (r.outcome) {
    case EchoResult::Outcome::Passed:
        m_upanes.Text1.append("EEprom_CMD to ECU=" + number(r.command) + " <-----> PASS. " + CRLF +
                              "CMD back from ECU= " + number(r.echo) + " nTimer= " + number(r.polls) + CRLF + CRLF);
        break;
    case EchoResult::Outcome::Mismatch:
        failLine("CMD FAIL!!!! to ECU=" + number(r.command) + " FAIL!!! Byte_EEprom from ECU= " + number(r.echo) +
                 " nTimer= " + number(r.polls) + CRLF + CRLF);
        break;
    case EchoResult::Outcome::TimedOut: timeOutLines(r.command, r.waiting); break;
    case EchoResult::Outcome::Skipped: break;
    }
}

void UpdaterLink::blockAddressSetup(std::uint8_t page)
{
    for (std::uint8_t b : {LinkBytes::AddressSetup, page, LinkBytes::AddressSetupTail[0],
                           LinkBytes::AddressSetupTail[1], LinkBytes::AddressSetupTail[2]})
        eepromCMD(b);
}

void UpdaterLink::setImageButtons(bool on)
{
    m_upanes.setEnabled(Button::save, on);
    m_upanes.setEnabled(Button::SENDecu_FILE, on);
}

void UpdaterLink::storeAtByteNo(std::uint8_t value)
{
    UpdaterState& u = app().updater;
    if (u.byteNo >= 0 && u.byteNo < int(u.IO_Buf.size()))
        u.IO_Buf[size_t(u.byteNo)] = value;
    ++u.byteNo;
}

bool UpdaterLink::fetchBlock(std::uint8_t cmd, int replyLength, const char* timedOut, bool listWaiting, BlockResult& r)
{
    AppState& a = app();
    a.prog.ChkSum = 0;
    if (a.prog.LinkFail)
        return false;
    if (!portOpen()) {
        m_upanes.Text1.set("form1.MSComm1.PortOpen = False");
        m_upanes.LogText.clear();
        r.outcome = BlockResult::Outcome::PortClosed;
        return false;
    }
    const WaitResult w = request(ByteText(1, char(cmd)), replyLength);
    if (w.complete())
        r.reply = port()->input();
    if (r.reply.size() == replyLength)
        return true;
    failLine(ByteText(timedOut) + " = Timed out FAIL !!! 80000" + CRLF);
    if (listWaiting)
        timeOutLines(cmd, portOpen() ? port()->inBufferCount() : 0);
    a.prog.LinkFail = true;
    m_upanes.LogText.clear();
    r.outcome = BlockResult::Outcome::TimedOut;
    r.reply.clear();
    return false;
}

BlockResult UpdaterLink::readFLASH_ECU_msComm(std::uint8_t cmd, int block)
{
    BlockResult r;
    if (!fetchBlock(cmd, FlashReply, "readFLASH_ECU_msComm", true, r))
        return r;
    const ByteText data = r.reply.left(FlashText::BlockSize);
    const BlockSum sum = sumBlock(r.reply, FlashText::BlockSize);
    r.outcome =
        showVerdict(cmd, sum, FlashText::flashSection(data, block, sum.sum, sum.dashSum), FlashText::hexDump(data));
    return r;
}

BlockResult UpdaterLink::readMapBlock(std::uint8_t cmd, const ByteText& start, const ByteText& end)
{
    BlockResult r;
    if (!fetchBlock(cmd, 258, "READeeprom_ECU_msComm", false, r))
        return r;
    // Captured before the checksum is judged: a bad block is kept too.
    for (int i = 0; i < 256; ++i)
        storeAtByteNo(std::uint8_t(r.reply[i]));
    const BlockSum sum = sumBlock(r.reply, 256);
    r.outcome = showVerdict(cmd, sum, blockSection(r.reply, sum.sum, start, end));
    return r;
}

UpdaterLink::BlockSum UpdaterLink::sumBlock(const ByteText& reply, int dataBytes)
{
    BlockSum s;
    for (int i = 0; i < dataBytes; ++i)
        s.sum += std::uint8_t(reply[i]);
    app().prog.ChkSum = s.sum;
    s.dataBytes = dataBytes;
    s.dashSum = std::uint8_t(reply[dataBytes]);
    s.ecuCmd = std::uint8_t(reply[dataBytes + 1]);
    return s;
}

BlockResult::Outcome UpdaterLink::showVerdict(std::uint8_t cmd, const BlockSum& s, const ByteText& section,
                                              const ByteText& verifyText)
{
    const bool good = s.good();
    m_upanes.LogText.append(section + FlashText::verdict(good));
    if (!verifyText.isEmpty())
        m_upanes.LogText_Verify.append(verifyText);
    // After the text: the burn rule looks at the text as it now stands.
    setImageButtons(good);
    if (good) {
        m_upanes.Text1.append("PCcmd= " + number(cmd) + " ECUcmd=" + number(s.ecuCmd) + CRLF + "CHECKSUM was GOOD" +
                              CRLF + CRLF);
        return BlockResult::Outcome::Good;
    }
    failLine(CRLF + (" CMD out was = " + number(cmd)) + " ECUcmd=" + number(s.ecuCmd) + CRLF +
             " Error CHECKSUM BAD !!!! PC chk= " + signedNumber(s.pcSum()) + " ECU chk MAXbuf(" + number(s.dataBytes) +
             ")=" + signedNumber(s.dashSum) + CRLF);
    m_upanes.setBar(0);
    return BlockResult::Outcome::BadChecksum;
}
