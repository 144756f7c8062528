#pragma once
// The live side of the dash: connection bytes and the one-character commands, each command
// answered by a 70-byte frame. The screens change with the keys as on the car: data screens 1
// to 4, the timing screen, the handset screen, the info pages, and a programming mode with
// pages (codes 16..31 and 37) and rows (0..15) of function and adjust points.
#include "sim/SimHandler.h"
#include <array>

class LiveScreens : public SimHandler {
public:
    enum class Screen { Startup, Data1, Data2, Data3, Data4, Timing, Handset, Info };
    static constexpr int Rows = 16, Pages = 17, InfoPages = 4;
    static constexpr std::uint8_t NoRow = 0xFF; // row code outside programming mode

    explicit LiveScreens(SimDash& dash);
    bool accepts(std::uint8_t byte) const override;
    bool feed(std::uint8_t byte, ByteText& out) override;

    bool programming() const { return m_programming; }
    Screen screen() const { return m_screen; }
    int infoPage() const { return m_infoPage; }
    // Programming position: the page code of a page index (0 is code 37, 1..16 are 16..31).
    static int pageCode(int pageIndex) { return pageIndex == 0 ? 37 : 15 + pageIndex; }
    int pageIndex() const { return m_page; }
    int row() const { return m_row; }
    bool adjustColumn() const { return m_adjust; }
    int value(int pageIndex, int row) const { return m_values[size_t(pageIndex)][size_t(row)]; }
    int copyBuffer() const { return m_copy; }

private:
    void command(std::uint8_t byte);
    void programmingKey(std::uint8_t byte);
    void show(Screen screen);
    void leaveProgramming();
    void draw();
    void drawProgramming();
    int step() const;
    bool channelField() const;

    SimDash& m_dash;
    Screen m_screen = Screen::Startup;
    int m_infoPage = 0;
    bool m_programming = false;
    int m_page = 1;
    int m_row = 0;
    bool m_adjust = false;
    int m_copy = 0;
    std::array<std::array<int, Rows>, Pages> m_values{};
    unsigned m_tick = 0; // advances with every frame: the engine runs
};
