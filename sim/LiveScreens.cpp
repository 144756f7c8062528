/*
 * Simulates the dash's live display: each accepted byte picks a screen or, in programming mode,
 * moves a cursor over a table of adjust values, then four text lines are redrawn and the dash's
 * frame is sent back. feed ignores the connection bytes, handles Reboot without an answer, and
 * sends every other byte through command, then advances m_tick, redraws and appends the frame.
 * draw renders figures computed from m_tick, or, while programming, the page and row under the
 * cursor. show and leaveProgramming keep m_programming in step with the dash's programming status
 * bit.
 */
#include "sim/LiveScreens.h"
#include "core/link/LinkBytes.h"
#include "sim/SimDash.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// The format attribute lets the compiler check the arguments; vsnprintf cuts the text at 63
// characters.
ByteText text(const char* format, ...) __attribute__((format(printf, 1, 2)));
ByteText text(const char* format, ...)
{
    char buf[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return ByteText(buf);
}

// Page titles by page index (0 is code 37, then codes 16..31).
const char* const kPageTitles[LiveScreens::Pages] = {
    "SETUP MODE",   "SCREENS 1-2", "SCREENS 3-4", "ALARMS",     "OUTPUT 1",    "OUTPUT 2",
    "SHIFT LIGHTS", "LOGGER",      "LAP TIMING",  "GEAR TABLE", "ANALOG IN 1", "ANALOG IN 2",
    "SPEED INPUT",  "RPM INPUT",   "CAN SETUP",   "UNITS",      "DISPLAY"};

// A field value v from 1 to 12 names kChannels[v - 1].
const char* const kChannels[] = {"RPM",    "Speed", "Water T", "Oil T",  "Oil P", "Fuel P",
                                 "Batt V", "TPS",   "MAP",     "Lambda", "EGT",   "Boost"};

// On pages 1 and 2, rows 4..9 are the first screen's six fields and rows 10..15 the second's.
// Example: page 2, row 11 gives Scr4 Field 2, since (11 - 4) % 6 + 1 = 2. Rows without a label get
// a numbered Function name.
ByteText functionName(int page, int row)
{
    if (page == 1) {
        if (row < 4)
            return text("LED %d on RPM", row + 1);
        return text("Scr%d Field %d", row < 10 ? 1 : 2, (row - 4) % 6 + 1);
    }
    if (page == 2) {
        static const char* const first[] = {"LEDs flash RPM", "Gear display", "Chk Eng lamp", "Spare"};
        if (row < 4)
            return first[row];
        return text("Scr%d Field %d", row < 10 ? 3 : 4, (row - 4) % 6 + 1);
    }
    if (page == 3) {
        static const char* const alarms[] = {"Water T high", "Oil P low",  "Oil T high",
                                             "Fuel P low",   "Batt V low", "EGT high"};
        if (row < 6)
            return alarms[row];
    }
    if (page == 0) {
        static const char* const setup[] = {"Start screen", "Backlight", "Units", "Logger rate"};
        if (row < 4)
            return setup[row];
    }
    return text("Function %02d", row + 1);
}

} // namespace

LiveScreens::LiveScreens(SimDash& dash) : m_dash(dash)
{
    // Shift lights on page code 16, the channels shown in the six fields of each data screen,
    // and a few alarm limits; the other adjust points start at 0.
    const int leds[] = {6000, 6500, 7000, 7500};
    for (int r = 0; r < 4; ++r)
        m_values[1][size_t(r)] = leds[r];
    m_values[2][0] = 7800;
    m_values[2][1] = 1;
    m_values[2][2] = 1;
    for (int r = 4; r < Rows; ++r) {
        // Page 1 rows 4..15 take channels 1..12 in order; page 2 is offset by six, so its row 4
        // gets (4 + 2) % 12 + 1 = 7.
        m_values[1][size_t(r)] = (r - 4) % 12 + 1;
        m_values[2][size_t(r)] = (r + 2) % 12 + 1;
    }
    const int alarms[] = {105, 15, 130, 25, 120, 950};
    for (int r = 0; r < 6; ++r)
        m_values[3][size_t(r)] = alarms[r];
    m_values[0][0] = 1;
    m_values[0][1] = 80;
    m_values[0][3] = 50;
    // draw runs here so the dash has text before the first byte arrives.
    m_dash.row = NoRow;
    draw();
}

bool LiveScreens::accepts(std::uint8_t byte) const
{
    // Printable command characters, Tab, Delete and the connection bytes. The snapshot requests
    // belong to the configuration side.
    using namespace LinkBytes;
    // Tested first, so that the range test below cannot claim them.
    if (byte == SnapshotFirstRow || byte == SnapshotNextPage || byte == SnapshotNextRow)
        return false;
    return (byte >= ' ' && byte <= ClearCell) || byte == KeyTab || byte == std::uint8_t(LiveLink) ||
           byte == std::uint8_t(EngineSide);
}

bool LiveScreens::feed(std::uint8_t byte, ByteText& out)
{
    switch (byte) {
    case LinkBytes::Hello:
    case std::uint8_t(LinkBytes::LiveLink):
    case std::uint8_t(LinkBytes::EngineSide):
    // These bytes change nothing and get no frame.
    case LinkBytes::Goodbye: return false;
    case LinkBytes::Reboot: // nothing is answered
        leaveProgramming();
        // Recording stops as well, and the dash returns to the startup screen.
        m_dash.flags &= std::uint8_t(~LinkBytes::FlagRecording);
        show(Screen::Startup);
        return false;
    default:
        command(byte);
        // The tick advances once per answered byte, so the figures move with the exchanges, not
        // with time.
        ++m_tick;
        draw();
        out += m_dash.frame();
        return false;
    }
}

void LiveScreens::command(std::uint8_t byte)
{
    if (byte == LinkBytes::RecordStartStop) {
        // Recording toggles only while the status offers a logger; otherwise the byte just brings
        // a fresh frame.
        if (m_dash.status & LinkBytes::StatusLoggerOffered)
            m_dash.flags ^= LinkBytes::FlagRecording;
        return;
    }
    if (byte == LinkBytes::ModeSwitch) {
        // ModeSwitch toggles programming mode and sets or clears the status bit with it.
        if (m_programming) {
            leaveProgramming();
        } else {
            m_programming = true;
            m_dash.status |= LinkBytes::StatusProgMode;
        }
        return;
    }
    // Screen keys work in either mode; show leaves programming first.
    switch (byte) {
    case LinkBytes::DataScreen1: show(Screen::Data1); return;
    case LinkBytes::DataScreen2: show(Screen::Data2); return;
    case LinkBytes::DataScreen3: show(Screen::Data3); return;
    case LinkBytes::DataScreen4: show(Screen::Data4); return;
    case LinkBytes::TimingScreen: show(Screen::Timing); return;
    case LinkBytes::HandsetScreen: show(Screen::Handset); return;
    case LinkBytes::StartScreen: show(Screen::Startup); return;
    case LinkBytes::InfoScreen:
        // The Info page starts over only when coming from another screen.
        if (m_screen != Screen::Info)
            m_infoPage = 0;
        show(Screen::Info);
        return;
    default: break;
    }
    // In programming mode every other byte is an edit key; outside it only the Info page keys act.
    if (m_programming) {
        programmingKey(byte);
        return;
    }
    // Adding InfoPages - 1 steps back without going negative: page 0 goes to the last page.
    if (m_screen == Screen::Info && byte == LinkBytes::InfoPageUp)
        m_infoPage = (m_infoPage + InfoPages - 1) % InfoPages;
    else if (m_screen == Screen::Info && byte == LinkBytes::InfoPageDown)
        m_infoPage = (m_infoPage + 1) % InfoPages;
}

void LiveScreens::programmingKey(std::uint8_t byte)
{
    // Bound before the key acts; the cursor keys leave it unused, and only the value keys change
    // it.
    int& cell = m_values[size_t(m_page)][size_t(m_row)];
    switch (byte) {
    case LinkBytes::KeyUp: m_row = std::max(0, m_row - 1); break;
    case LinkBytes::KeyDown: m_row = std::min(Rows - 1, m_row + 1); break;
    case LinkBytes::KeyLeft: m_adjust = false; break;
    case LinkBytes::KeyRight: m_adjust = true; break;
    case LinkBytes::PagePrevious: m_page = (m_page + Pages - 1) % Pages; break;
    case LinkBytes::PageNext: m_page = (m_page + 1) % Pages; break;
    // Channel fields stop at 12, other values at 99999, and decrements stop at 0. Example: 950
    // rises by 10 to 960, while 1000 falls by 100 to 900.
    case LinkBytes::FastIncrement: cell = std::min(channelField() ? 12 : 99999, cell + step()); break;
    case LinkBytes::FastDecrement: cell = std::max(0, cell - step()); break;
    // m_copy survives page and row changes, so a value can be pasted elsewhere.
    case LinkBytes::InsertCell: m_copy = cell; break;
    case LinkBytes::CopyCell: cell = m_copy; break;
    case LinkBytes::ClearCell: cell = 0; break;
    default: break;
    }
}

// Rows 4..15 of pages 1 and 2 pick a channel.
bool LiveScreens::channelField() const { return (m_page == 1 || m_page == 2) && m_row >= 4; }

int LiveScreens::step() const
{
    // A data field picks one of twelve channels (0 shows nothing); limits move in tens or hundreds.
    if (channelField())
        return 1;
    return m_values[size_t(m_page)][size_t(m_row)] >= 1000 ? 100 : 10;
}

void LiveScreens::show(Screen screen)
{
    // Every screen change leaves programming mode.
    leaveProgramming();
    m_screen = screen;
}

void LiveScreens::leaveProgramming()
{
    m_programming = false;
    m_adjust = false;
    m_dash.status &= std::uint8_t(~LinkBytes::StatusProgMode);
}

void LiveScreens::draw()
{
    if (m_programming) {
        drawProgramming();
        return;
    }
    // A car on a lap: engine speed sweeps through the gears, temperatures creep.
    const double t = m_tick * 0.15;
    // At tick 0: t = 0, so rpm = 5200, gear = 3 and speed = 3 · 38 + 5200 / 210 = 138. Over time
    // rpm stays within 3000..7496 and gear within 2..4.
    const int rpm = 5200 + int(2200 * std::sin(t * 0.9)) + int(m_tick * 7 % 97);
    const int gear = 3 + int(std::lround(1.4 * std::sin(t * 0.23)));
    const int speed = gear * 38 + rpm / 210;
    const int water = 86 + int(m_tick / 40 % 9);
    const double oilP = 3.6 + 0.9 * std::sin(t * 0.9);
    const double oilT = 102 + (m_tick / 60 % 7);
    // The lap number steps every 600 ticks and runs 5..24.
    const int lap = 5 + int(m_tick / 600 % 20);
    const double lapTime = 91.96 + (m_tick % 53) * 0.017;
    const bool rec = m_dash.flags & LinkBytes::FlagRecording;

    std::array<ByteText, 4> l;
    std::uint8_t page = 0;
    switch (m_screen) {
    case Screen::Startup:
        l = {"QUARVELIN  DASH", " Race Display", " Firmware 3.12", rec ? "Logger  REC" : "Logger  ready"};
        page = 0;
        break;
    case Screen::Data1:
        l = {text("RPM    %5d", rpm), text("WATER  %3d C", water), text("OIL P  %4.1f bar", oilP),
             text("GEAR %d %3d km/h", gear, speed)};
        page = 32;
        break;
    case Screen::Data2:
        l = {text("OIL T  %3.0f C", oilT), text("FUEL P %4.1f bar", 3.0 + 0.1 * std::sin(t)),
             text("BATT   %4.1f V", 13.8 + 0.1 * std::sin(t * 0.3)),
             text("AFR    %4.1f", 12.9 + 0.4 * std::sin(t * 0.7))};
        page = 33;
        break;
    case Screen::Data3:
        l = {text("TPS    %3d %%", 50 + int(48 * std::sin(t * 0.9))),
             text("MAP   %4.2f bar", 1.0 + 0.45 * std::sin(t * 0.9)),
             text("IGN   %4.1f deg", 24.5 + 3 * std::sin(t * 0.5)),
             text("INJ    %4.1f ms", 8.2 + 1.5 * std::sin(t * 0.9))};
        page = 34;
        break;
    case Screen::Data4:
        l = {text("LAMBDA %4.2f", 0.88 + 0.03 * std::sin(t)), text("EGT    %3d C", 820 + int(40 * std::sin(t * 0.4))),
             text("BOOST  %4.2f bar", 0.42 + 0.3 * std::sin(t * 0.9)), text("FUEL   %4.1f L", 45.0 - m_tick * 0.002)};
        page = 35;
        break;
    case Screen::Timing: {
        // tenths is lapTime times 100: 91.96 s gives 9196, shown as 1:31.96 from 9196 / 6000 = 1
        // and 3196 / 100.0.
        const int tenths = int(std::lround(lapTime * 100));
        l = {text("LAP %02d  %d:%05.2f", lap, tenths / 6000, (tenths % 6000) / 100.0), "BEST    1:31.96",
             "LAST    1:32.71", text("SPLIT  %+5.2f", (m_tick % 47) * 0.01 - 0.23)};
        page = 36;
        break;
    }
    case Screen::Handset:
        l = {"HANDSET   ch 1", "PIT BOX THIS LAP", text("Lap %d   P3", lap), "Gap +1.42  -0.8"};
        page = 14;
        break;
    case Screen::Info: {
        static const char* const info[InfoPages][3] = {{"Serial QD-04127", "Firmware 3.12", "Setup  RACE-02"},
                                                       {"Engine  142.6 h", "Distance 8412km", "Starts   1207"},
                                                       {"Logger   2048 kB", "Logs stored    5", "Rate    50 Hz"},
                                                       {"Max RPM    8420", "Max water  102C", "Min oil P 1.9b"}};
        l = {text("INFO %d/%d", m_infoPage + 1, InfoPages), info[m_infoPage][0], info[m_infoPage][1],
             info[m_infoPage][2]};
        page = 15;
        break;
    }
    }
    for (int i = 0; i < 4; ++i)
        m_dash.setLine(i, l[size_t(i)]);
    // Each screen reports its own page code; NoRow marks that no setup row is selected.
    m_dash.page = page;
    m_dash.row = NoRow;
}

void LiveScreens::drawProgramming()
{
    // Lines show the page code and title, the row number and label, which half is selected, and
    // the value, labelled by the row. Example: page 1, row 0 holding 6000 shows a value of 6000
    // rpm.
    const int v = value(m_page, m_row);
    m_dash.setLine(0, text("P%02d %s", pageCode(m_page), kPageTitles[m_page]));
    m_dash.setLine(1, text("%02d %s", m_row + 1, functionName(m_page, m_row).constData()));
    m_dash.setLine(2, m_adjust ? " Func   [ADJ]" : "[Func]   ADJ");
    // Channel values outside 1..12, such as 0, show as ---.
    if (channelField())
        m_dash.setLine(3, text("Ch %2d %s", v, v >= 1 && v <= 12 ? kChannels[v - 1] : "---"));
    else if ((m_page == 1 && m_row < 4) || (m_page == 2 && m_row == 0))
        m_dash.setLine(3, text("Value %5d rpm", v));
    else
        m_dash.setLine(3, text("Value %5d", v));
    // Unlike draw, page and row here report the programming cursor.
    m_dash.page = std::uint8_t(pageCode(m_page));
    m_dash.row = std::uint8_t(m_row);
}
