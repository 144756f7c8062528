/*
 * Checks a burned image against what the dash sends back. all asks the link for each of the eight
 * blocks, with request code 0xE0 + n (0xE1..0xE8), and records a reason for each block that came
 * back bad. It then runs block(n) on each block, which parses the same section from the burned
 * text (LogText) and from the read-back text (LogText_Verify) into IOmemBuf and VerifyBuf, then
 * compares them byte by byte. Reasons go into the shared reasons list. The read button stays
 * disabled while the whole check runs.
 */
#include "core/dash/BlockVerify.h"
#include "core/config/ConfigImage.h"

#include <algorithm>

namespace {
ByteText number(qint64 v) { return ByteText::number(v); }
} // namespace

bool BlockVerify::all(const ByteText& header)
{
    // With no burned text there is nothing to compare: nothing is requested and the check fails.
    if (panes.LogText.isEmpty())
        return false;
    panes.setEnabled(ProgPanes::Button::READecu_EEPROM, false);
    panes.LogText_Verify.set(header);
    bool good = true;
    // A bad block does not stop the loop, so every block that failed gets its own reason.
    for (int n = 1; n <= 8; ++n) {
        const BlockResult r = link.VERifYeeprom_ECU_msComm(std::uint8_t(0xE0 + n), startMarker(n), endMarker(n));
        if (r.good())
            continue;
        good = false;
        if (r.outcome == BlockResult::Outcome::BadChecksum)
            reasons.append("block " + number(n) + " read back with a bad checksum");
        else if (r.outcome == BlockResult::Outcome::TimedOut)
            reasons.append("block " + number(n) + " was not read back: no reply");
        else if (r.outcome == BlockResult::Outcome::PortClosed)
            reasons.append("block " + number(n) + " was not read back: the port is closed");
    }
    // All eight blocks are compared even after a failed read, and each mismatch adds its own
    // reason.
    for (int n = 1; n <= 8; ++n)
        if (!block(n))
            good = false;
    panes.setEnabled(ProgPanes::Button::READecu_EEPROM, true);
    return good;
}

bool BlockVerify::block(int n)
{
    // A link failure or an empty read-back text fails the block without adding a reason of its
    // own.
    if (app.prog.LinkFail || panes.LogText_Verify.isEmpty())
        return false;
    const ByteText start = startMarker(n), end = endMarker(n);
    const ConfigImage::SectionParse burned = ConfigImage::parseSection(panes.LogText.text(), start, end);
    std::copy_n(burned.bytes.begin(), burned.count, app.prog.IOmemBuf.begin());
    if (!burned.ok) {
        prompts.beep();
        reasons.append("block " + number(n) + " of the " + textName + " cannot be read: " + burned.error);
        return false;
    }
    const ConfigImage::SectionParse back = ConfigImage::parseSection(panes.LogText_Verify.text(), start, end);
    std::copy_n(back.bytes.begin(), back.count, app.prog.VerifyBuf.begin());
    if (!back.ok) {
        prompts.beep();
        reasons.append("block " + number(n) + " was not read back whole: " + back.error);
        return false;
    }
    // Stops at the first difference. If byte 17 differs, there is one error line and one reason
    // naming byte 17, and the later bytes are not checked.
    for (int i = 0; i < 256; ++i)
        if (app.prog.VerifyBuf[size_t(i)] != app.prog.IOmemBuf[size_t(i)]) {
            errorLine("Block Verify ERROR !!!!!! " + start + " Byte # = " + number(i) + CRLF);
            reasons.append("block " + number(n) + " differs from the " + textName + " at byte " + number(i));
            return false;
        }
    panes.Text1.append("Verify Program Block " + start + " = O.K. !!!!!!" + CRLF);
    return true;
}
