/*
 * Checks a burn by reading the eight blocks back in two passes. The first pass reads every block
 * even after a failure, keeping each reply and adding a reason for each failed read. The second
 * compares every reply of at least 256 bytes with the burned bytes. Listeners hear of the start,
 * of each compared block, and of the finish.
 */
#include "core/link/BlockVerify.h"
#include "core/config/ConfigImage.h"
#include "core/link/LinkBytes.h"

#include <algorithm>

namespace {
ByteText number(qint64 v) { return ByteText::number(v); }
} // namespace

bool BlockVerify::all(const ByteText& header, const ConfigImage::Blocks& burned)
{
    link.tell([&](LinkListener& l) { l.verifyStarted(header); });
    bool good = true;
    QList<ByteText> back;
    for (int n = 1; n <= 8; ++n) {
        const BlockResult r = link.VERifYeeprom_ECU_msComm(LinkBytes::readBlock(n), startMarker(n), endMarker(n));
        back.append(r.reply);
        // A failed read does not stop the loop, so the remaining blocks are still read back.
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
        // A short reply fails the check without a new reason, since the first pass already
        // explains it. It is also not reported as compared.
        if (reply.size() < 256) {
            good = false;
            continue;
        }
        const ConfigImage::Block& sent = burned[size_t(n - 1)];
        // Only the 256 burned bytes are compared against the start of the reply; extra reply bytes
        // are ignored. at is -1 when all match, or else the offset, so a first difference at byte
        // 10 gives "at byte 10".
        const auto differs =
            std::mismatch(sent.begin(), sent.end(), reinterpret_cast<const std::uint8_t*>(reply.constData()));
        const int at = differs.first == sent.end() ? -1 : int(differs.first - sent.begin());
        link.tell([&](LinkListener& l) { l.blockCompared(n, at); });
        if (at >= 0) {
            reasons.append("block " + number(n) + " differs from the " + textName + " at byte " + number(at));
            good = false;
        }
    }
    link.tell([&](LinkListener& l) { l.verifyFinished(); });
    return good;
}
