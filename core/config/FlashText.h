#pragma once
// The texts the firmware updater builds from the unit's bytes: the flash sections and their
// hex dump, the listing of a map file, and the framed block dump of the service reads.
#include "core/base/ByteText.h"
#include <cstdint>

namespace FlashText {

inline constexpr int BlockSize = 1024;
inline constexpr int Blocks = 32;

// Upper-case hexadecimal without leading zeros ("0" .. "FF" for a byte).
ByteText hex(qint64 value);

// One flash block as the map text shows it, without the checksum verdict: CR LF,
// "Program Details", "START~ n", 64 lines of 16 three-digit values each followed by TAB, "END~ n"
// and the checksum line. The blank after the tilde keeps it apart from the map markers.
ByteText flashSection(const ByteText& data, int block, std::int32_t chkSum, std::uint8_t dashSum);
// The same 1024 bytes as 64 lines of 16 hexadecimal values, each followed by TAB.
ByteText hexDump(const ByteText& data);
// The checksum verdict that ends a section: TAB and the tag, CR LF.
ByteText verdict(bool good);

// A map file's bytes, each in hexadecimal followed by ",", on one line.
ByteText listing(const ByteText& bytes);

// The framed dump of one block of the service reads.
// Head: "Block #" pass TAB "byteNo =x" byteNo CR LF.
ByteText framedHead(int pass, int byteNo);
// Rows of 16 bytes, each row "x" address TAB, then two hex digits and TAB per byte; rows are
// separated by CR LF with none after the last. rowAddress is the address of data[0].
ByteText framedRows(const ByteText& data, int rowAddress);
// CR LF, "CheckSum GOOD = " sum, or "CheckSum BAD !!!! PC= " pc " ECU= " sum; CR LF CR LF.
ByteText framedVerdict(int pcSum, std::uint8_t dashSum);

} // namespace FlashText
