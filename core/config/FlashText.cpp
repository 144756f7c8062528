/*
 * Builds the firmware updater's text forms of unit bytes. Decimal sections use a precomputed
 * three-digit table; hex dumps and listings use hex(), which has no padding; framed rows write two
 * hex digits per byte. Each function returns a new ByteText, and the only shared state is the
 * table, built on first use.
 */
#include "core/config/FlashText.h"

#include "core/base/TextFormat.h"
#include <array>

namespace FlashText {

ByteText hex(qint64 value) { return ByteText::number(value, 16).toUpper(); }

namespace {
// Three-digit decimal values, precomputed: a flash read formats 32,768 of them.
const char* threeDigits(std::uint8_t v)
{
    // Built once on the first call. Each entry holds three digits and a terminator, for example 7
    // gives "007" and 255 gives "255".
    static const auto table = [] {
        std::array<char[4], 256> t{};
        for (int i = 0; i < 256; ++i) {
            t[size_t(i)][0] = char('0' + i / 100);
            t[size_t(i)][1] = char('0' + i / 10 % 10);
            t[size_t(i)][2] = char('0' + i % 10);
            t[size_t(i)][3] = 0;
        }
        return t;
    }();
    return table[v];
}
} // namespace

ByteText flashSection(const ByteText& data, int block, std::int32_t chkSum, std::uint8_t dashSum)
{
    ByteText s;
    // Reserves room for 1024 values of three digits plus a TAB, with line ends and headers; this
    // is a size hint, not a limit.
    s.reserve(BlockSize * 4 + 64 * 2 + 96);
    s += CRLF;
    s += "Program Details";
    s += CRLF;
    s += "START~ " + ByteText::number(block) + CRLF;
    for (int i = 0; i < data.size(); ++i) {
        s += threeDigits(std::uint8_t(data[i]));
        s += TAB;
        // CR LF follows every 16th value, so 1024 values make 64 lines. A length not divisible by
        // 16 leaves the last line open before END~.
        if (i % 16 == 15)
            s += CRLF;
    }
    s += "END~ " + ByteText::number(block) + CRLF;
    // Only the low part of the running sum is shown: a chkSum of 70000 gives 70000 % 256 = 112,
    // written as "112".
    s += "CheckSum File=" + formatNumber(chkSum % 256, "000") + TAB + "CheckSum ECU=" + formatNumber(dashSum, "000");
    return s;
}

ByteText hexDump(const ByteText& data)
{
    ByteText s;
    s.reserve(data.size() * 3 + data.size() / 8);
    for (int i = 0; i < data.size(); ++i) {
        // There is no zero padding here, so the byte 0x0A shows as "A".
        s += hex(std::uint8_t(data[i]));
        s += TAB;
        if (i % 16 == 15)
            s += CRLF;
    }
    return s;
}

ByteText verdict(bool good) { return TAB + ByteText(good ? "<CheckSum GOOD>" : "<CheckSum BAD !!!!!>") + CRLF; }

ByteText listing(const ByteText& bytes)
{
    ByteText s;
    s.reserve(bytes.size() * 3);
    for (char c : bytes) {
        s += hex(std::uint8_t(c));
        s += ',';
    }
    return s;
}

ByteText framedHead(int pass, int byteNo)
{
    return "Block #" + ByteText::number(pass) + TAB + "byteNo =x" + hex(byteNo) + CRLF;
}

ByteText framedRows(const ByteText& data, int rowAddress)
{
    ByteText s;
    s.reserve(data.size() * 3 + data.size() / 2);
    for (int i = 0; i < data.size(); ++i) {
        if (i % 16 == 0) {
            if (i > 0)
                s += CRLF;
            // Each row's label is the address of its first byte. With rowAddress 0x100, the second
            // row starts "x110".
            s += 'x' + hex(rowAddress + i) + TAB;
        }
        const std::uint8_t b = std::uint8_t(data[i]);
        // Always two digits, unlike hex(), so 0x0A shows as "0A".
        s += "0123456789ABCDEF"[b >> 4];
        s += "0123456789ABCDEF"[b & 15];
        s += TAB;
    }
    return s;
}

ByteText framedVerdict(int pcSum, std::uint8_t dashSum)
{
    ByteText s = CRLF;
    // pcSum is an int. A value outside 0..255 never equals the byte and so always reads as BAD.
    if (pcSum == dashSum)
        s += "CheckSum GOOD = " + hex(dashSum);
    else
        s += "CheckSum BAD !!!! PC= " + hex(pcSum) + " ECU= " + hex(dashSum);
    return s + CRLF + CRLF;
}

} // namespace FlashText
