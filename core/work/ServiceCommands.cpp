/*
 * Implements the map updater's service buttons: single link commands, inspection of the updater
 * buffers, and reading or checking the framed image. Every command except Command10, Command11 and
 * READ_Buffer first asks MapUpdating whether it is busy; serviceStep then adds the port check and
 * a BusyScope around the body. framedBlockRead and Write_ARRAY both walk app.updater.byteNo
 * through the buffers one 258-byte frame per block: 256 data bytes, a checksum byte and a block
 * number. The checksum is compared with the low byte of the data sum.
 */
#include "core/work/ServiceCommands.h"

#include "core/config/FlashText.h"
#include "core/link/LinkBytes.h"
#include "core/work/PortGuard.h"
#include <algorithm>

using Button = ProgPanes::Button;
using Colour = ProgPanes::Colour;
using FlashText::hex;

namespace {
ByteText number(qint64 v) { return ByteText::number(v); }
} // namespace

ServiceCommands::ServiceCommands(MapUpdating& updating)
    : m_updating(updating), m_link(updating.link()), m_panes(updating.panes()), m_app(updating.link().app()),
      m_snapshot(updating.link(), updating.panes())
{ }

void ServiceCommands::clearAndArm()
{
    m_panes.Text1.clear();
    // Text1 returns to blue so a red left by an earlier failure does not carry over.
    m_panes.setText1Colour(Colour::Blue);
    m_app.prog.LinkFail = false;
}

bool ServiceCommands::noPort()
{
    // Nothing is sent: every echo would only time out.
    return !requirePort(m_app.MSComm1, [this] {
        // Unlike ProgPanes::showNoConnection, this colours only Text1 red and leaves the status
        // line and Bar32 untouched.
        m_panes.Text1.set("<- No Connection to Dash ->");
        m_panes.setText1Colour(Colour::Red);
    });
}

void ServiceCommands::raw(const ByteText& bytes)
{
    // With the port closed the bytes are dropped without a message.
    if (portOpen(m_app.MSComm1))
        m_app.MSComm1->output(bytes);
}

template <class Body> bool ServiceCommands::serviceStep(Needs needs, Body body)
{
    if (m_updating.refuseWhileBusy())
        return false;
    // NoPort steps (Command6, DeCode_ARRAY) skip this check and run even with the port closed;
    // framedBlockRead reports a closed port itself on each pass.
    if (needs == Needs::Port && noPort())
        return true;
    BusyScope busy(m_panes);
    body();
    return true;
}

bool ServiceCommands::Command1()
{
    return serviceStep(Needs::Port, [this] {
        clearAndArm();
        m_link.eepromCMD(LinkBytes::TestStart);
        raw(ByteText("1234567890123456") + char(LinkBytes::TestData[0]) + char(LinkBytes::TestData[1]));
        m_link.eepromCMD(LinkBytes::TestEnd16);
    });
}

bool ServiceCommands::Command2()
{
    return serviceStep(Needs::Port, [this] {
        clearAndArm();
        for (std::uint8_t b : {LinkBytes::AddressSetup, LinkBytes::TestData[0], LinkBytes::TestData[1],
                               LinkBytes::AddressSetupTail[1], LinkBytes::AddressSetupTail[2], LinkBytes::TestEnd4})
            m_link.eepromCMD(b);
    });
}

bool ServiceCommands::Command3()
{
    return serviceStep(Needs::Port, [this] {
        clearAndArm();
        m_link.blockAddressSetup(LinkBytes::ServicePage);
    });
}

bool ServiceCommands::Command4()
{
    // Command4 and Command5 send one byte and leave Text1, its colour and LinkFail as they were.
    return serviceStep(Needs::Port, [this] { m_link.eepromCMD(LinkBytes::EpageDown); });
}

bool ServiceCommands::Command5()
{
    return serviceStep(Needs::Port, [this] { m_link.eepromCMD(LinkBytes::EpageUp); });
}

bool ServiceCommands::Command6()
{
    return serviceStep(Needs::NoPort, [this] {
        m_panes.Text1.clear();
        m_panes.LogText_Verify.clear();
        m_link.VERifYeeprom_ECU_msComm(LinkBytes::ReadRam, startMarker(1), endMarker(1));
    });
}

bool ServiceCommands::Command7()
{
    // There is no port check and no busy mark here; raw drops the byte when the port is closed.
    if (m_updating.refuseWhileBusy())
        return false;
    raw(ByteText(1, char(LinkBytes::FlashRead)));
    return true;
}

bool ServiceCommands::Command8()
{
    return serviceStep(Needs::Port, [this] {
        m_panes.Text1.clear();
        // One click would leave the engine without a map: the user says so first.
        const BoxAnswer erase = m_updating.prompts().message(
            BoxIcon::Exclamation,
            QStringLiteral("MASS Erase empties the whole map in the E.C.U.: the engine will not run until a map "
                           "is burned again. Read and save the map first if it may be needed.\n\nErase it now?"),
            BoxButtons::YesNo, QStringLiteral("MASS Erase"));
        // Any answer other than Yes sends nothing.
        if (erase != BoxAnswer::Yes) {
            m_panes.Text1.set(ByteText("MASS Erase cancelled: nothing was sent.") + CRLF);
            return;
        }
        // Arm is sent before Erase, as a pair.
        m_link.eepromCMD(LinkBytes::Arm);
        m_link.eepromCMD(LinkBytes::Erase);
    });
}

// Sets the index Command11 shows; the next Command11 shows entry 254 and moves on to 255.
void ServiceCommands::Command10() { m_app.updater.incN = 254; }

void ServiceCommands::Command11()
{
    // The current index is shown before the increment.
    inspect(m_app.updater.incN);
    // A 16-bit index, as it always was: past 32767 it comes round to -32768.
    m_app.updater.incN = std::int16_t(std::uint16_t(m_app.updater.incN) + 1u);
}

void ServiceCommands::inspect(int n)
{
    const UpdaterState& u = m_app.updater;
    auto value = [n](const auto& buffer) -> ByteText {
        // A negative index, such as -32768 after the wrap, or one past the end prints the valid
        // range instead of reading.
        if (n < 0 || n >= int(buffer.size()))
            return "out of range (0 to " + number(int(buffer.size()) - 1) + ")";
        return hex(buffer[size_t(n)]);
    };
    m_panes.Text1.append("incN =" + number(n) + " IO_Buf(incN)= " + value(u.IO_Buf) + CRLF);
    m_panes.Text1.append("incN =" + number(n) + " IOmem_Buf(incN)= " + value(u.IOmem_Buf) + CRLF + CRLF);
}

bool ServiceCommands::READ_Buffer()
{
    // The count is shown only while the port is open; otherwise Text_ID keeps its text.
    if (portOpen(m_app.MSComm1))
        m_panes.Text_ID.set(" Count= " + number(m_app.MSComm1->inBufferCount()));
    return true;
}

bool ServiceCommands::READ_ECUscreens()
{
    if (m_updating.refuseWhileBusy())
        return false;
    return m_snapshot.readScreens();
}

void ServiceCommands::framedBlockRead(std::uint8_t cmd, int rowAddress, int replyLength, int blockNumber)
{
    UpdaterState& u = m_app.updater;
    SerialPort* port = m_app.MSComm1;
    // There are blockNumber + 1 passes; DeCode_ARRAY passes 0, so each call reads one frame.
    for (int pass = 0; pass <= blockNumber; ++pass) {
        // Once LinkFail is set, the remaining passes send nothing.
        if (m_app.prog.LinkFail)
            continue;
        if (!portOpen(port)) {
            m_panes.Text1.set("form1.MSComm1.PortOpen = False");
            m_panes.LogText.set(" NO CONNECTION");
            continue;
        }
        port->clearInput();
        port->setReadLength(replyLength);
        port->setReceiveThreshold(replyLength);
        port->output(ByteText(1, char(cmd)));
        const WaitResult w = waitForReply(*port, replyLength, WaitLimits::ProgPollLimit, WaitLimits::ProgCeiling);
        const ByteText reply = w.complete() ? port->input() : ByteText();
        // On a time-out, LinkFail is set and LogText is emptied so no partial dump remains.
        if (reply.size() != replyLength) {
            m_panes.failLine(ByteText("READ array = Timed out FAIL !!! 80000") + CRLF);
            m_app.prog.LinkFail = true;
            m_panes.LogText.clear();
            return;
        }
        // The header is built from byteNo before the data is stored past it.
        ByteText dump = FlashText::framedHead(pass, u.byteNo);
        const ByteText data = reply.left(replyLength - 2);
        std::int32_t sum = 0;
        for (char c : data) {
            u.storeAtByteNo(std::uint8_t(c));
            sum += std::uint8_t(c);
        }
        dump += FlashText::framedRows(data, rowAddress);
        const std::uint8_t dashSum = std::uint8_t(reply[replyLength - 2]);
        const std::uint8_t echo = std::uint8_t(reply[replyLength - 1]);
        // The frame stores the dash's checksum and then blockNumber, not the echo, after the 256
        // data bytes.
        u.storeAtByteNo(dashSum);
        dump += ByteText(CRLF) + "CheckSum BYTE = " + hex(dashSum);
        // The frame keeps the block number, not the echo: the echo is only shown.
        dump += " CMD BYTE = " + hex(echo) + " Write BLKno Byte = " + hex(blockNumber);
        u.storeAtByteNo(std::uint8_t(blockNumber));
        // For example, data summing to 499 gives 499 % 256 = 243 (0xF3), which is compared with
        // the dash's checksum byte. The sum reaches at most 65280, so it cannot overflow.
        const int pcSum = sum % 256;
        dump += FlashText::framedVerdict(pcSum, dashSum);
        if (pcSum != dashSum) {
            m_app.prog.LinkFail = true;
            m_panes.setText1Colour(Colour::Red);
        }
        m_panes.Text1.append("PCcmd= " + number(cmd) + " ECUcmd=" + number(echo) + CRLF + CRLF);
        m_panes.LogText.append(dump);
        m_panes.setImageButtons(true);
        // The next pass's rows start 256 addresses later.
        rowAddress += replyLength - 2;
    }
}

bool ServiceCommands::DeCode_ARRAY()
{
    return serviceStep(Needs::NoPort, [this] {
        m_app.prog.LinkFail = false;
        m_panes.LogText.clear();
        m_panes.Text1.clear();
        m_panes.setText1Colour(Colour::Blue);
        int rowAddress = FirstRowAddress;
        // byteNo starts at 0 so the eight frames fill the buffer from its beginning.
        m_app.updater.byteNo = 0;
        for (int i = 0; i < 8; ++i) {
            // readBlock(i + 1) selects blocks 1 to 8, and each block's rows start 256 addresses
            // after the previous block's.
            framedBlockRead(LinkBytes::readBlock(i + 1), rowAddress, FrameSize, 0);
            rowAddress += 256;
        }
        const int byteNo = m_app.updater.byteNo;
        m_panes.Text1.append("DeCode HEX byteNo= " + hex(byteNo) + " ASC byteNo= " + number(byteNo) + CRLF + CRLF);
    });
}

bool ServiceCommands::Write_ARRAY()
{
    if (m_updating.refuseWhileBusy())
        return false;
    UpdaterState& u = m_app.updater;
    m_app.prog.LinkFail = false;
    m_panes.LogText_Verify.clear();
    m_panes.setText1Colour(Colour::Blue);
    u.byteNo = 0;
    // This is a copy of IO_Buf: the frames are read from this copy while IOmem_Buf is written.
    const auto maxBuf = u.IO_Buf;
    m_panes.Text1.append("Write_Array UBound(MAXbuf) =" + number(int(maxBuf.size()) - 1) + CRLF);
    // Eight frames of 258 bytes end at index 2063, well inside both buffers.
    static_assert(8 * FrameSize <= std::tuple_size_v<decltype(u.IO_Buf)>);
    int rowAddress = FirstRowAddress;
    for (int pass = 0; pass < 8; ++pass) {
        // After a checksum mismatch the later frames are skipped, so byteNo stops at a multiple of
        // 258.
        if (m_app.prog.LinkFail)
            continue;
        std::int32_t sum = 0;
        ByteText dump = FlashText::framedHead(pass, u.byteNo);
        // The 256 data bytes are taken before the loop below advances byteNo past them.
        const ByteText data(reinterpret_cast<const char*>(maxBuf.data()) + u.byteNo, 256);
        for (int k = 0; k < 256; ++k) {
            u.IOmem_Buf[size_t(u.byteNo)] = maxBuf[size_t(u.byteNo)];
            sum += maxBuf[size_t(u.byteNo)];
            ++u.byteNo;
        }
        dump += FlashText::framedRows(data, rowAddress);
        rowAddress += 256;
        // After the data, byteNo points at the checksum byte and then the block number; both are
        // copied to IOmem_Buf.
        const std::uint8_t dashSum = maxBuf[size_t(u.byteNo)];
        u.IOmem_Buf[size_t(u.byteNo)] = dashSum;
        dump += ByteText(CRLF) + "CheckSum BYTE = " + hex(dashSum);
        ++u.byteNo;
        const std::uint8_t blockNo = maxBuf[size_t(u.byteNo)];
        u.IOmem_Buf[size_t(u.byteNo)] = blockNo;
        dump += "  READ BLKno Byte =" + hex(blockNo) + " BLKno address =" + number(u.byteNo);
        ++u.byteNo;
        const int pcSum = sum % 256;
        // byteNo - 2 is the checksum byte just read, that is dashSum.
        dump += FlashText::framedVerdict(pcSum, maxBuf[size_t(u.byteNo - 2)]);
        if (pcSum != maxBuf[size_t(u.byteNo - 2)]) {
            m_app.prog.LinkFail = true;
            m_panes.setText1Colour(Colour::Red);
        }
        m_panes.LogText_Verify.append(dump);
        m_panes.setImageButtons(true);
    }
    // After eight clean frames byteNo is 8 × 258 = 2064.
    m_panes.Text1.append(" WriTe HEX byteNo= " + hex(u.byteNo) + " ASC byteNo= " + number(u.byteNo) + CRLF +
                         "   ASC BLKno= 7" + CRLF + CRLF);
    return true;
}
