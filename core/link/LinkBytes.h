#pragma once
// The single bytes the PC sends to take, lend and leave the link to the dash. None of them is
// answered. The live poll's command characters are in LivePoll and KeyMap, the upload's bytes in
// LogUpload.
namespace LinkBytes {

inline constexpr char Hello = '*'; // the PC has connected
inline constexpr char LiveLink = char(252); // the PC takes the live link (also back from the engine-control side)
inline constexpr char EngineSide = char(253); // the PC goes over to the engine-control side (the firmware updater)
inline constexpr char Goodbye = 'q'; // the PC leaves
inline constexpr char Reboot = '!'; // the dash starts again on its start-up screen
// The live command the firmware updater's exit sends after LiveLink; its reply is not read.
inline constexpr char BackFromEngineSide = 'd';

} // namespace LinkBytes
