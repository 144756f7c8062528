#include "core/link/PageRowDisplay.h"

PageRowDisplay::PageRowDisplay()
{
    m_pages[0] = true; // the top indicator is lit until the first page change
}

int PageRowDisplay::pageIndicatorFor(int pageCode)
{
    if (pageCode >= FirstPage && pageCode <= LastPage)
        return pageCode - 15;
    if (pageCode == TopPage)
        return 0;
    return -1;
}

PageRowDisplay::Redraw PageRowDisplay::ShowPageRow(int pageCode, int rowCode)
{
    Redraw r;
    if (pageCode != LastPageCode) {
        LastPageCode = pageCode;
        m_pages.fill(false);
        const int lit = pageIndicatorFor(pageCode);
        if (lit >= 0)
            m_pages[size_t(lit)] = true;
        if (isOverlayPage(pageCode)) {
            ShowOverlaySelection(pageCode, rowCode);
            r.overlay = true;
        }
        m_frame2 = isOverlayPage(pageCode);
        r.pages = true;
    }
    if (rowCode == LastRowCode)
        return r;
    LastRowCode = rowCode;
    m_rows.fill(false);
    if (rowCode >= 0 && rowCode < RowIndicators)
        m_rows[size_t(rowCode)] = true;
    ShowOverlaySelection(pageCode, rowCode);
    r.rows = r.overlay = true;
    return r;
}

void PageRowDisplay::ShowOverlaySelection(int pageCode, int rowCode)
{
    m_leds.fill(false);
    m_data.fill(false);
    m_gear = m_chkEng = false;
    if (!isOverlayPage(pageCode) || rowCode < 0 || rowCode > 15)
        return;

    // Rows 0..3 are the lamps and the gear and check-engine lamps, rows 4..9 the six fields of
    // one data screen and rows 10..15 those of the next. Every row of a group names its screen,
    // so the caption is right however the row was reached (a page change keeps the row).
    const bool second = pageCode == 17;
    if (rowCode >= 4) {
        m_data[size_t((rowCode - 4) % 6)] = true;
        const bool upper = rowCode >= 10;
        m_caption = second ? (upper ? "DaTa 4" : "DaTa 3") : (upper ? "DaTa 2" : "DaTa 1");
        return;
    }
    m_caption = "R.P.M.";
    if (!second) {
        m_leds[size_t(rowCode)] = true;
        return;
    }
    switch (rowCode) {
    case 0: m_leds.fill(true); break;
    case 1: m_gear = true; break;
    case 2: m_chkEng = true; break;
    default: break;
    }
}
