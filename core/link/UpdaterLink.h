#pragma once
// The programming link as the firmware updater uses it: its own echo lines and colours, the
// block address setup, the 1026-byte flash block read, and the map block read that also
// captures the data into IO_Buf.
#include "core/link/ProgrammingLink.h"
#include "core/work/UpdaterPanes.h"

class UpdaterLink : public ProgrammingLink {
public:
    UpdaterLink(AppState& app, UpdaterPanes& panes);

    UpdaterPanes& upanes() { return m_upanes; }
    bool portIsOpen() const { return portOpen(); }

    // Five echoed exchanges: 0xFA, the page byte, 0x00, 0x1F, 0x20.
    void blockAddressSetup(std::uint8_t page);
    // Flash block n (0..31): 1024 data bytes, checksum, the unit's command byte. The section
    // goes into LogText, the hex dump into LogText_Verify.
    BlockResult readFLASH_ECU_msComm(std::uint8_t cmd, int block);
    // A map block into LogText; its 256 data bytes also go to IO_Buf from byteNo on.
    BlockResult readMapBlock(std::uint8_t cmd, const ByteText& start, const ByteText& end);

    // The flash read and the map read: "Timed out" lines with the poll limit.
    static constexpr int FlashReply = 1026;

    // Stores one byte at IO_Buf(byteNo) and moves byteNo on; nothing is stored outside the
    // buffer.
    void storeAtByteNo(std::uint8_t value);
    // save and SENDecu_FILE together, as every block read sets them.
    void setImageButtons(bool on);
    // Text1 in red, with a line appended.
    void failLine(const ByteText& line);

protected:
    void logCommandEcho(const EchoResult& r) override;

private:
    // A block read whole: the sum of its data bytes, and the dash's checksum byte and command
    // byte that follow them.
    struct BlockSum {
        std::int32_t sum = 0;
        int dataBytes = 0;
        std::uint8_t dashSum = 0;
        int ecuCmd = 0;
        int pcSum() const { return int(sum % 256); }
        bool good() const { return pcSum() == dashSum; }
    };
    // What both block reads do before judging a reply: nothing while LinkFail is set, the
    // closed-port message, the request, and on a time-out the FAIL line named `timedOut` (with
    // the waiting count when listWaiting) and LinkFail. True with the whole reply in r.reply.
    bool fetchBlock(std::uint8_t cmd, int replyLength, const char* timedOut, bool listWaiting, BlockResult& r);
    // Sums the data bytes (ChkSum holds the sum afterwards).
    BlockSum sumBlock(const ByteText& reply, int dataBytes);
    // The verdict on a block, the same for every read: the section and its verdict line into
    // LogText (verifyText, if any, into LogText_Verify), the image buttons, the debug line, and
    // on a bad checksum a red debug pane and an empty bar.
    BlockResult::Outcome showVerdict(std::uint8_t cmd, const BlockSum& sum, const ByteText& section,
                                     const ByteText& verifyText = {});
    void timeOutLines(std::uint8_t cmd, int waiting);

    UpdaterPanes& m_upanes;
};
