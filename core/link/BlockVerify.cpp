#include "core/link/BlockVerify.h"
#include "core/config/ConfigImage.h"
#include "core/link/LinkBytes.h"

#include <algorithm>

namespace {
ByteText number(qint64 v) { return ByteText::number(v); }
} // namespace

bool BlockVerify::all(const ByteText& header, const ConfigImage::Blocks& burned)
{
    panes.setEnabled(ProgPanes::Button::READecu_EEPROM, false);
    panes.LogText_Verify.set(header);
    bool good = true;
    QList<ByteText> back;
    for (int n = 1; n <= 8; ++n) {
        const BlockResult r = link.VERifYeeprom_ECU_msComm(LinkBytes::readBlock(n), startMarker(n), endMarker(n));
        back.append(r.reply);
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
    // Each block read back whole is compared with the bytes that were burned.
    for (int n = 1; n <= 8; ++n) {
        const ByteText& reply = back[n - 1];
        if (reply.size() < 256) {
            good = false;
            continue;
        }
        const ConfigImage::Block& sent = burned[size_t(n - 1)];
        std::copy(sent.begin(), sent.end(), app.prog.IOmemBuf.begin());
        std::copy_n(reply.constData(), 256, app.prog.VerifyBuf.begin());
        const auto differs = std::mismatch(sent.begin(), sent.end(), app.prog.VerifyBuf.begin());
        if (differs.first != sent.end()) {
            const int i = int(differs.first - sent.begin());
            errorLine("Block Verify ERROR !!!!!! " + startMarker(n) + " Byte # = " + number(i) + CRLF);
            reasons.append("block " + number(n) + " differs from the " + textName + " at byte " + number(i));
            good = false;
            continue;
        }
        panes.Text1.append("Verify Program Block " + startMarker(n) + " = O.K. !!!!!!" + CRLF);
    }
    panes.setEnabled(ProgPanes::Button::READecu_EEPROM, true);
    return good;
}

bool BlockVerify::block(int n)
{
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
    for (int i = 0; i < 256; ++i)
        if (app.prog.VerifyBuf[size_t(i)] != app.prog.IOmemBuf[size_t(i)]) {
            errorLine("Block Verify ERROR !!!!!! " + start + " Byte # = " + number(i) + CRLF);
            reasons.append("block " + number(n) + " differs from the " + textName + " at byte " + number(i));
            return false;
        }
    panes.Text1.append("Verify Program Block " + start + " = O.K. !!!!!!" + CRLF);
    return true;
}
