/*
 * Reads the dash's setup screens row by row. readScreens drives 32 pages of 16 row requests, and
 * ECU_Screen_CapTures sends one request byte, waits for a 30-byte reply and appends the row to
 * app.prog.ScreenText. The row number lives in app.prog.ScreenRowNo: readScreens sets it before
 * each capture and the capture only reads it. Rows that fail are counted and reported on the
 * status line.
 */
#include "core/work/ScreenSnapshot.h"

#include "core/base/TextFormat.h"
#include "core/config/ConfigImage.h"
#include "core/link/LinkBytes.h"
#include "core/work/PortGuard.h"

using Colour = ProgPanes::Colour;

bool ScreenSnapshot::ECU_Screen_CapTures(std::uint8_t request)
{
    AppState& app = m_link.app();
    ProgPanes& panes = m_panes;
    SerialPort* port = app.MSComm1;
    // A closed port is a plain failure with no message; readScreens has already said so before the
    // loop.
    if (!portOpen(port))
        return false;
    port->clearInput();
    port->setReadLength(30);
    port->setReceiveThreshold(30);
    port->output(ByteText(1, char(request)));
    const WaitResult w = waitForReply(*port, 30, WaitLimits::ProgPollLimit, WaitLimits::ProgCeiling);
    // An incomplete wait gives an empty reply, which the size check treats as a time-out.
    const ByteText reply = w.complete() ? port->input() : ByteText();
    if (reply.size() != 30) {
        panes.Text_ID.append(ByteText(" ECU_ID_Read = Timed out FAIL !!! 80000") + CRLF);
        return false;
    }
    // The row text is reply bytes 3 to 18 plus a space; the page number is bytes 25 and 26.
    const ByteText rowText = reply.mid(3, 16) + ' ';
    const ByteText pageNo = reply.mid(25, 2);
    ProgrammingState& prog = app.prog;
    const int row = prog.ScreenRowNo;
    if (row == 1)
        prog.ScreenText += "PAGE No." + pageNo + CRLF + " Screen No.(xx)" + CRLF;
    // Rows are laid out four to a line: rows 4, 8, 12 and 16 end with CRLF, the others with a tab.
    // For example, row 5 gives "(05) " then the text, a space and a tab.
    const bool lineEnd = row % 4 == 0;
    prog.ScreenText += '(' + formatNumber(row, "00") + (lineEnd ? ")" : ") ") + rowText + ' ';
    prog.ScreenText += lineEnd ? ByteText(CRLF) : ByteText(1, TAB);
    // A blank line after row 16 separates one page from the next.
    if (row == 16)
        prog.ScreenText += CRLF;
    return true;
}

bool ScreenSnapshot::readScreens()
{
    AppState& app = m_link.app();
    ProgPanes& panes = m_panes;
    // Unlike the workflow commands, this refusal returns false without a beep.
    if (panes.busy())
        return false;
    panes.setBar(0);
    if (!requirePort(app.MSComm1, panes))
        return true;
    BusyScope busy(panes);
    panes.setEnabled(ProgPanes::Button::READ_ECUscreens, false);
    panes.Text_ID.set(ByteText("* LOADING Quarvelin Screen Snap Shots Ver 1.0 *") + CRLF + CRLF +
                      "<---- Please Wait ---->");
    panes.Text1.clear();
    app.prog.ScreenText.clear();
    panes.setMessage("<- Reading Quarvelin Screens ->", Colour::Blue);
    m_link.READ_DashID();
    m_missing = 0;
    app.prog.ScreenRowNo = 1;
    for (int page = 1; page <= 32; ++page) {
        auto row = [&](std::uint8_t request) {
            // m_missing++ == 0 holds only for the first failed row, so the first page and row are
            // kept and later failures are only counted.
            if (!ECU_Screen_CapTures(request) && m_missing++ == 0)
                m_firstMissingPage = page, m_firstMissingRow = app.prog.ScreenRowNo;
        };
        // Each page opens with one request (first row on page 1, next page afterwards) followed by
        // 15 next-row requests, giving 16 rows with ScreenRowNo 1 to 16.
        row(page == 1 ? LinkBytes::SnapshotFirstRow : LinkBytes::SnapshotNextPage);
        for (int r = 0; r < 15; ++r) {
            ++app.prog.ScreenRowNo;
            row(LinkBytes::SnapshotNextRow);
        }
        app.prog.ScreenRowNo = 1;
        // The bar counts pages, and its 0..32 range matches the 32 pages.
        panes.setBar(page);
    }
    ByteText text = "Quarvelin Setup Screens Ver 1.0 " + ByteText(CRLF) + CRLF + dateCreatedLine(now()) + CRLF + CRLF;
    text += ConfigImage::identityLines(app.prog) + CRLF;
    text += app.prog.ScreenText;
    panes.Text_ID.set(text);
    panes.setEnabled(ProgPanes::Button::READ_ECUscreens, true);
    if (m_missing == 0) {
        panes.setMessage("<- Quarvelin Dash Screens ->", Colour::Blue);
    } else {
        // Rows that never came leave holes in the text: say so rather than report a clean read.
        panes.setMessage("<- Dash Screens incomplete: " + ByteText::number(m_missing) + " rows missing, first page " +
                             ByteText::number(m_firstMissingPage) + " row " + ByteText::number(m_firstMissingRow) +
                             " ->",
                         Colour::Red);
    }
    return true;
}
