/*
 * Turns the link's block reports into what the window shows, then passes each report on to LinkLog
 * for the debug lines. PanesListener writes a main read into LogText and the other shown reads
 * into LogText_Verify. It enables or disables save and SENDecu_FILE by checksum and sets the bar
 * to 0 on a bad block. UpdaterPanesListener handles the flash and map targets itself and hands
 * every other target to the base.
 */
#include "core/work/PanesListener.h"

#include "core/config/FlashText.h"
#include "core/link/ProgrammingLink.h"

using Button = ProgPanes::Button;
using Outcome = BlockResult::Outcome;

void PanesListener::blockRead(const BlockReadReport& read)
{
    const BlockResult& r = *read.result;
    const bool main = read.target == ReadTarget::Main;
    const bool shown = read.target != ReadTarget::Backup;
    // Main reads go to LogText and Backup reads are never shown; any other target goes to
    // LogText_Verify.
    ByteTextModel& text = main ? m_panes.LogText : m_panes.LogText_Verify;
    // A lost block is logged and ends the report, while a Skipped one is not even logged.
    if (r.outcome == Outcome::PortClosed || r.outcome == Outcome::TimedOut) {
        LinkLog::blockRead(read);
        // A main read that lost a block leaves no image to save or burn.
        if (main)
            m_panes.LogText.clear();
        return;
    }
    if (r.outcome == Outcome::Skipped)
        return;
    // The buttons are enabled on every shown block and turned off again below on a bad checksum,
    // so the state follows the last block reported.
    if (shown) {
        m_panes.setEnabled(Button::save, true);
        m_panes.setEnabled(Button::SENDecu_FILE, true);
    }
    if (main && colourButtonsOnRead)
        m_panes.setImageColours(true);
    const bool good = r.good();
    if (shown) {
        text.append(blockSection(r.reply, r.sum, read.start, read.end) + TAB +
                    (good ? "<CheckSum GOOD>" : "<CheckSum BAD !!!!!>") + CRLF);
        if (!good) {
            m_panes.setEnabled(Button::save, false);
            m_panes.setEnabled(Button::SENDecu_FILE, false);
        }
    }
    // The bar drops to 0 on any bad block, shown or not.
    if (!good)
        m_panes.setBar(0);
    // Logged last, for every target including Backup.
    LinkLog::blockRead(read);
}

void PanesListener::burnBlockStarting(int n, int bar)
{
    LinkLog::burnBlockStarting(n, bar);
    m_panes.setBar(bar);
}

void PanesListener::verifyStarted(const ByteText& header)
{
    m_panes.setEnabled(Button::READecu_EEPROM, false);
    m_panes.LogText_Verify.set(header);
}

void PanesListener::verifyFinished() { m_panes.setEnabled(Button::READecu_EEPROM, true); }

UpdaterPanesListener::UpdaterPanesListener(UpdaterPanes& panes) : PanesListener(panes, Style::Updater), m_upanes(panes)
{
    // Updater reads never colour the image buttons.
    colourButtonsOnRead = false;
}

void UpdaterPanesListener::blockRead(const BlockReadReport& read)
{
    const bool flash = read.target == ReadTarget::Flash;
    if (!flash && read.target != ReadTarget::Map) {
        PanesListener::blockRead(read);
        return;
    }
    const BlockResult& r = *read.result;
    switch (r.outcome) {
    case Outcome::Skipped: return;
    case Outcome::PortClosed:
    case Outcome::TimedOut:
        LinkLog::blockRead(read);
        // Unlike the base, a lost block clears LogText for the flash and map targets alike.
        m_upanes.LogText.clear();
        return;
    case Outcome::Good:
    case Outcome::BadChecksum: break;
    }
    const bool good = r.good();
    if (flash) {
        // Only the first BlockSize bytes of the reply are listed and dumped, and the dash's own
        // checksum is listed beside the computed one.
        const ByteText data = r.reply.left(FlashText::BlockSize);
        m_upanes.LogText.append(FlashText::flashSection(data, read.flashBlock, r.sum, std::uint8_t(r.dashSum())) +
                                FlashText::verdict(good));
        m_upanes.LogText_Verify.append(FlashText::hexDump(data));
    } else {
        m_upanes.LogText.append(blockSection(r.reply, r.sum, read.start, read.end) + FlashText::verdict(good));
    }
    // After the text: the burn rule looks at the text as it now stands.
    m_upanes.setImageButtons(good);
    LinkLog::blockRead(read);
    if (!good)
        m_upanes.setBar(0);
}
