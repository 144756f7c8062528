/*
 * Reads the eight blocks of a configuration or map through the given callback and turns the
 * outcomes into the panes' texts, progress bar and status line. When a block is lost, the read
 * ends as a failure with saving and sending switched off. Otherwise the summary of the read text
 * is shown, and the status line names any blocks with bad checksums.
 */
#include "core/work/BlockRead.h"
#include "core/config/ConfigImage.h"

#include <QList>

void readEightBlocks(ProgPanes& panes, const char* what, const std::function<BlockResult(int n)>& read)
{
    auto number = [](qint64 v) { return ByteText::number(v); };
    QList<int> bad;
    int lost = 0;
    ByteText lostWhy;
    // All eight reads are made even after a loss. Only the first time-out or closed port is kept,
    // while every bad checksum is listed.
    for (int n = 1; n <= 8; ++n) {
        const BlockResult r = read(n);
        if (r.outcome == BlockResult::Outcome::BadChecksum)
            bad.append(n);
        else if (!lost && r.outcome == BlockResult::Outcome::TimedOut)
            lost = n, lostWhy = "did not answer";
        else if (!lost && r.outcome == BlockResult::Outcome::PortClosed)
            lost = n, lostWhy = "could not be read: the port is closed";
        panes.setBar(4 * n);
    }

    if (lost) {
        // The text is gone (a time-out empties it): say which block stopped the read.
        const ByteText why = "Block " + number(lost) + " (" + startMarker(lost) + ") " + lostWhy;
        panes.Text_ID.set(ByteText(what) + " Description" + CRLF + CRLF + why + CRLF);
        panes.showFailure("<- Read Dash " + ByteText(what) + " FAIL: " + why + " ->");
        // Nothing whole to save or burn: an empty image must never go over a file.
        panes.setEnabled(ProgPanes::Button::save, false);
        panes.setEnabled(ProgPanes::Button::SENDecu_FILE, false);
        return;
    }
    // The summary is taken from the log text the reads filled. When ConfigImage::summary finds
    // none, an empty text goes into both panes.
    const ByteText summary = ConfigImage::summary(panes.LogText.text()).value_or(ByteText());
    panes.Text1.append(summary);
    panes.Text_ID.set(summary);
    if (bad.isEmpty()) {
        panes.setMessage("<- Read Dash " + ByteText(what) + " O.K. ->", ProgPanes::Colour::Blue);
        return;
    }
    ByteText blocks;
    // With blocks 3 and 7 bad, the status says "CheckSum BAD in blocks 3, 7"; with block 5 alone
    // it says "in block 5".
    for (int n : bad)
        blocks += (blocks.isEmpty() ? "" : ", ") + number(n);
    panes.showFailure("<- Read Dash " + ByteText(what) + " FAIL: CheckSum BAD in block" +
                      ByteText(bad.size() > 1 ? "s " : " ") + blocks + " ->");
}
