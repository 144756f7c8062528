#pragma once
// The firmware updater's low-level service buttons: single command bytes and test strings,
// page stepping, the RAM read, a raw block read, the framed read of the eight map blocks with
// its hex dump (DeCode_ARRAY), the local re-check of those frames (Write_ARRAY), the buffer
// inspector and the screen snapshot.
#include "core/work/MapUpdating.h"
#include "core/work/ScreenSnapshot.h"

class ServiceCommands {
public:
    static constexpr int FrameSize = 258; // 256 data bytes, checksum, block number
    static constexpr int FirstRowAddress = 0x800;

    explicit ServiceCommands(MapUpdating& updating);

    // Each returns false when refused because another command waits on the dash.
    bool Command1(); // "16 bytes"
    bool Command2(); // "4 bytes"
    bool Command3(); // "Setup BLK address"
    bool Command4(); // "dec Epage"
    bool Command5(); // "inc Epage"
    bool Command6(); // "Read ECU Ram"
    bool Command7(); // "Block Read CMD": the reply stays in the receive buffer
    bool Command8(); // "MASS Erase", after the user says yes
    void Command10(); // incN = 254
    void Command11(); // inspect incN, then the next index
    bool READ_Buffer();
    bool READ_ECUscreens();
    bool DeCode_ARRAY();
    bool Write_ARRAY();

    // The inspector's two lines for index n: each buffer's byte, or that n lies outside it.
    void inspect(int n);

    ScreenSnapshot& snapshot() { return m_snapshot; }

private:
    // Empty Text1, Text1 blue, LinkFail cleared.
    void clearAndArm();
    void raw(const ByteText& bytes);
    // With the port closed: says so in Text1 (true), and the command sends nothing.
    bool noPort();
    enum class Needs { Port, NoPort };
    // The one way a service button runs: refused (false) while another command waits on the dash;
    // with the port closed (unless Needs::NoPort) only that is said; else body runs busy.
    template <class Body> bool serviceStep(Needs needs, Body body);
    // One framed block read (passes 0..blockNumber) into IO_Buf from byteNo on.
    void framedBlockRead(std::uint8_t cmd, int rowAddress, int replyLength, int blockNumber);

    MapUpdating& m_updating;
    UpdaterLink& m_link;
    UpdaterPanes& m_panes;
    AppState& m_app;
    ScreenSnapshot m_snapshot;
};
