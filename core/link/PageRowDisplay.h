#pragma once
// Where the dash stands in its programming mode, as the main window draws it: 17 page
// indicators, 16 row indicators and the highlights of the dash-face overlay. A model without
// widgets; each call says which groups it redrew so that the window repaints only those.
#include "core/base/ByteText.h"
#include <array>

class PageRowDisplay {
public:
    static constexpr int PageIndicators = 17; // PageDIS_0..16
    static constexpr int RowIndicators = 16; // RowDIS_1..16
    static constexpr int FirstPage = 16, LastPage = 31, TopPage = 37;

    struct Redraw {
        bool pages = false; // all page indicators and Frame2's visibility
        bool rows = false; // all row indicators
        bool overlay = false; // the overlay highlights and DisPage_Label
        bool any() const { return pages || rows || overlay; }
    };

    PageRowDisplay();

    // Draws the codes of the last reply, redrawing only what changed.
    Redraw ShowPageRow(int pageCode, int rowCode);
    // The overlay highlights and caption for these codes.
    void ShowOverlaySelection(int pageCode, int rowCode);

    // Index 0 is PageDIS_0 (code 37), 1..16 are codes 16..31.
    bool page(int index) const { return m_pages[size_t(index)]; }
    // Index 1..16 are row codes 0..15.
    bool row(int index) const { return index >= 1 && index <= RowIndicators && m_rows[size_t(index - 1)]; }
    bool led(int index) const { return index >= 1 && index <= 4 && m_leds[size_t(index - 1)]; } // Dis_LED_1..4
    bool data(int index) const { return index >= 1 && index <= 6 && m_data[size_t(index - 1)]; } // Dis_DATA_1..6
    bool gear() const { return m_gear; } // Dis_GeaR item 7
    bool checkEngine() const { return m_chkEng; } // Dis_ChkEng item 0
    ByteText caption() const { return m_caption; } // DisPage_Label
    bool frame2Visible() const { return m_frame2; }

    int LastPageCode = 0;
    int LastRowCode = 0;

    // The page indicator a code lights, or -1.
    static int pageIndicatorFor(int pageCode);
    static bool isOverlayPage(int pageCode) { return pageCode == 16 || pageCode == 17; }

private:
    std::array<bool, PageIndicators> m_pages{};
    std::array<bool, RowIndicators> m_rows{};
    std::array<bool, 4> m_leds{};
    std::array<bool, 6> m_data{};
    bool m_gear = false, m_chkEng = false, m_frame2 = false;
    ByteText m_caption = "R.P.M.";
};
