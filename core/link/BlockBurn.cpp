/*
 * Runs the erase-and-program exchange for eight blocks over link. Each failure appends one reason
 * and returns at once, with result.block and result.openBlock showing where it stopped. Listeners
 * are told when each block starts and are given Bar32 positions from kBar as the blocks progress.
 */
#include "core/link/BlockBurn.h"
#include "core/link/LinkBytes.h"

namespace {
ByteText number(qint64 v) { return ByteText::number(v); }

// Bar32 after the section is taken, after the block write (blocks 4 and 8) and after 0xC1 0xC2.
struct Steps {
    int parsed, written, done;
};
// Row n-1 holds block n's positions: at its start, after its data (reported only for blocks 4 and
// 8), and after its program pair. For block 4 these are 6, 7 and 8, and the last block ends at 20.
constexpr Steps kBar[8] = {{0, 0, 1},    {2, 2, 3},    {4, 4, 5},    {6, 7, 8},
                           {12, 12, 13}, {14, 14, 15}, {16, 16, 17}, {18, 19, 20}};
} // namespace

BlockBurn::Result BlockBurn::write(const ConfigImage::Blocks& blocks)
{
    Result result;
    // Turns each failed echo outcome into its own reason and returns whether the command passed.
    auto command = [&](std::uint8_t c) {
        const EchoResult r = link.eepromCMD(c);
        if (r.outcome == EchoResult::Outcome::Mismatch)
            reasons.append("command " + number(c) + " came back as " + number(r.echo));
        else if (r.outcome == EchoResult::Outcome::TimedOut)
            reasons.append("no echo for command " + number(c));
        else if (r.outcome == EchoResult::Outcome::Skipped)
            reasons.append("command " + number(c) + " could not be sent: the port is closed");
        return r.passed();
    };

    // Arm then Erase must both pass before any block; a failure here leaves block at 0.
    if (!command(LinkBytes::Arm) || !command(LinkBytes::Erase))
        return result;
    for (int n = 1; n <= 8; ++n) {
        const Steps& bar = kBar[n - 1];
        result.block = n;
        link.tell([&](LinkListener& l) { l.burnBlockStarting(n, bar.parsed); });
        // From the write command on, until the last data byte is echoed, the dash may take
        // whatever comes next as data of this block.
        result.openBlock = n;
        if (!command(LinkBytes::writeBlock(n)))
            return result;
        const WriteResult w = link.WRITE_to_eepromECU(blocks[size_t(n - 1)]);
        if (w.outcome == WriteResult::Outcome::Mismatch) {
            reasons.append("block " + number(n) + ": data byte " + number(w.at) +
                           " came back wrong; the rest of the block was not sent");
            return result;
        }
        if (w.outcome == WriteResult::Outcome::TimedOut) {
            reasons.append("block " + number(n) + ": no echo for data byte " + number(w.at));
            return result;
        }
        // Neither a mismatch nor a timeout, yet not every byte was echoed, so the port was closed.
        if (!w.allEchoed()) {
            reasons.append("block " + number(n) + " was not sent: the port is closed");
            return result;
        }
        // The open block is cleared only once every data byte has been echoed.
        result.openBlock = 0;
        if (n == 4 || n == 8)
            link.tell([&](LinkListener& l) { l.burnProgress(bar.written); });
        if (!command(LinkBytes::Arm) || !command(LinkBytes::Program))
            return result;
        link.tell([&](LinkListener& l) { l.burnProgress(bar.done); });
    }
    result.complete = true;
    return result;
}
