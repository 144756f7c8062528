#pragma once
// Every byte of the link to the dash, named once. The program, dashctl, the fuzz targets and the
// simulated dash all speak through these names; tools/check-link-bytes.sh keeps bare protocol
// numbers out of the rest of the tree. Each name says what the byte does and what answers it.
#include <array>
#include <cstdint>

namespace LinkBytes {

// --- Taking, lending and leaving the link. None of these is answered. ---
inline constexpr char Hello = '*'; // the PC has connected
inline constexpr char LiveLink = char(252); // the PC takes the live link (also back from the engine-control side)
inline constexpr char EngineSide = char(253); // the PC goes over to the engine-control side (the firmware updater)
inline constexpr char Goodbye = 'q'; // the PC leaves
inline constexpr char Reboot = '!'; // the dash starts again on its start-up screen

// --- The live poll: one command character, answered by a 70-byte frame. ---
inline constexpr char Poll = '&'; // nothing to ask: just the frame
// The dash's own keys, as the PC keyboard, the keypad and the menus press them.
inline constexpr char KeyUp = 'A'; // move between function and adjust points
inline constexpr char KeyDown = 'B';
inline constexpr char KeyLeft = 'D';
inline constexpr char KeyRight = 'C';
inline constexpr char ModeSwitch = 'p'; // VIEW <-> PROG
inline constexpr char PagePrevious = '<'; // in PROG mode
inline constexpr char PageNext = '>';
inline constexpr char CopyCell = 'c'; // data of the last cell into this one
inline constexpr char ClearCell = char(127);
inline constexpr char InsertCell = '+'; // keeps the current cell for copying
inline constexpr char FastIncrement = '=';
inline constexpr char FastDecrement = '-';
inline constexpr char StartScreen = 'H';
inline constexpr char DataScreen1 = '1';
inline constexpr char DataScreen2 = '2';
inline constexpr char DataScreen3 = '3';
inline constexpr char DataScreen4 = '4';
inline constexpr char TimingScreen = '5';
inline constexpr char HandsetScreen = 'h';
inline constexpr char InfoScreen = 'i';
inline constexpr char InfoPageUp = '[';
inline constexpr char InfoPageDown = ']';
inline constexpr char RecordStartStop = 'R'; // the dash logger, while the frame offers it
// Keys the dash takes without a known function of their own.
inline constexpr char KeyTab = '\t';
inline constexpr char KeyA = 'a';
inline constexpr char KeyD = 'd';
inline constexpr char KeyE = 'e';
inline constexpr char KeyF = 'f';
inline constexpr char KeyO = 'o';
inline constexpr char KeyW = 'w';
inline constexpr char KeyF12 = '~';
inline constexpr char KeyBackslash = '\\';
// Sent after LiveLink by the firmware updater's exit; its frame is not read.
inline constexpr char BackFromEngineSide = KeyD;

// Bits of the live frame's status and flags bytes.
inline constexpr std::uint8_t StatusProgMode = 0x20; // PROG mode: the display is red
inline constexpr std::uint8_t StatusLoggerOffered = 0x80; // the dash logger can upload and record
inline constexpr std::uint8_t FlagRecording = 0x01; // the dash logger is recording

// --- The log upload. ---
inline constexpr std::uint8_t UploadAll = 207; // all logs; also the request for the next page
inline constexpr std::uint8_t UploadLast = 206; // the last log
// From the dash: pages framed by PageStart and PageEnd (the dash then waits for UploadAll), the
// transfer ended by TransferEnd. None of the three is stored.
inline constexpr std::uint8_t PageStart = 2;
inline constexpr std::uint8_t PageEnd = 3;
inline constexpr std::uint8_t TransferEnd = 4;

// --- The programming link: single-byte commands; the reply named for each. ---
inline constexpr std::uint8_t Identity = 0xFE; // answered by the 51-byte identity
// Configuration blocks 1..8 are chosen by the command byte itself.
inline constexpr int FirstBlock = 1;
inline constexpr int LastBlock = 8;
// Read block n: answered by 256 data bytes, their checksum and the dash's command byte.
constexpr std::uint8_t readBlock(int n) { return std::uint8_t(0xE0 + n); }
// Write block n: echoed, then the 256 data bytes follow, each echoed.
constexpr std::uint8_t writeBlock(int n) { return std::uint8_t(0xF0 + n); }
// The block a read or write command names, or 0 when the byte is not one.
constexpr int blockOfRead(std::uint8_t b)
{
    return b >= readBlock(FirstBlock) && b <= readBlock(LastBlock) ? b - readBlock(0) : 0;
}
constexpr int blockOfWrite(std::uint8_t b)
{
    return b >= writeBlock(FirstBlock) && b <= writeBlock(LastBlock) ? b - writeBlock(0) : 0;
}
// Arm, then Program or Erase; each of the three is echoed.
inline constexpr std::uint8_t Arm = 0xC1;
inline constexpr std::uint8_t Program = 0xC2; // after Arm: program the block just written
inline constexpr std::uint8_t Erase = 0xC3; // after Arm: erase everything (starts a burn; "MASS Erase")
inline constexpr std::uint8_t ReadRam = 0xC4; // answered like a block read

// --- The engine-control side (the firmware updater). ---
// The block address setup: AddressSetup, the page byte, then AddressSetupTail; each echoed.
inline constexpr std::uint8_t AddressSetup = 0xFA;
inline constexpr std::array<std::uint8_t, 3> AddressSetupTail{0x00, 0x1F, 0x20};
// The page byte of flash block n (0..FlashBlocks-1).
inline constexpr int FlashBlocks = 32;
constexpr std::uint8_t flashPage(int n) { return std::uint8_t(0xB0 + n); }
// Answered like a block read, from the flash block the last address setup chose.
inline constexpr std::uint8_t FlashRead = 0xE9;
inline constexpr std::uint8_t EpageUp = 0xED; // echoed ("inc Epage")
inline constexpr std::uint8_t EpageDown = 0xEF; // echoed ("dec Epage")
// The service tests, each byte echoed unless said: "16 bytes" is TestStart, sixteen digits and
// TestData unechoed, TestEnd16; "4 bytes" is AddressSetup, TestData, the last two bytes of
// AddressSetupTail, TestEnd4. "Setup BLK address" is the address setup with ServicePage.
inline constexpr std::uint8_t TestStart = 0xF9;
inline constexpr std::array<std::uint8_t, 2> TestData{0x01, 0x14};
inline constexpr std::uint8_t TestEnd16 = 0xC6;
inline constexpr std::uint8_t TestEnd4 = 0xC7;
inline constexpr std::uint8_t ServicePage = 0xC0;

// --- The screen snapshot: each answered by a 30-byte row. ---
inline constexpr char SnapshotFirstRow = '$'; // first row of the first page
inline constexpr char SnapshotNextPage = '{'; // first row of the next page
inline constexpr char SnapshotNextRow = '}'; // next row of this page

} // namespace LinkBytes
