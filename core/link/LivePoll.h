#pragma once
// The live poll of the main window: one command character out, one 70-byte frame back, and
// what the window redraws from it. No widgets here: the window implements LivePollView and
// paints what it is told.
#include "core/base/AppState.h"
#include "core/link/LinkBytes.h"
#include "core/link/PageRowDisplay.h"
#include "core/port/WaitForReply.h"
#include <QList>
#include <array>
#include <functional>

// Colours of the two activity lamps and of the display, as far as the poll's rules need them.
enum class LampColour { Green, Red, Other };
enum class DisplayColour { Blue, Red, DarkGrey, Other };

// Green becomes red and red green; any other colour stays.
LampColour toggledLamp(LampColour colour);
// Status bit 5 turns a blue display red; a clear bit turns a red display blue; nothing else
// changes it (a grey, not-connected display stays grey).
DisplayColour displayColourAfter(DisplayColour current, int statusByte);

// The logger menu items as one reply leaves them.
struct LoggerMenus {
    bool LoadLOG = false;
    bool LoadlastLOG = false;
    bool RECstartStop = false;
    bool operator==(const LoggerMenus&) const = default;
};
LoggerMenus loggerMenusFor(int statusByte, int flagsByte);

// One frame as the window shows it.
struct LiveReply {
    static constexpr int Length = 70;
    ByteText frame; // the 70 bytes as read
    std::array<ByteText, 4> lines; // LCD items 1..4
    int StatusByte = 0, PageCode = 0, RowCode = 0, FlagsByte = 0;
    qint64 polls = 0; // n, the polls the reply took
    int checksum = 0; // byte sum modulo 256
    int commandCode = 0; // code of the command's first character
    ByteText dump; // "065," per byte, for BuFFer_Text
    ByteText refs; // the first 65 characters and CR LF, for REFs_OUTput
    ByteText summary; // "  n=3 Chk=17  CMD asc=38", for BuFFer_Out
    LoggerMenus menus;
    bool recording = false; // flags bit 0: Button_REC blinks (else outline only)
    bool redDisplay = false; // status bit 5
    PageRowDisplay::Redraw pageRow; // what ShowPageRow redrew (see LivePoll::display())
};

// Decodes a frame of exactly 70 bytes; polls and command go into the summary line.
LiveReply decodeReply(const ByteText& frame, qint64 polls, const ByteText& command);

// What the window does at the moments of a transaction. Every call comes while the transaction
// still holds TransactionBusy.
class LivePollView {
public:
    virtual ~LivePollView() = default;
    // The command went out: led1 toggles, BuFFer_Text is cleared.
    virtual void pollSent() = 0;
    // A whole reply was read: led2 toggles, then the reply is drawn.
    virtual void pollReplied(const LiveReply& reply) = 0;
    // No reply within the limit: stop the timer, disconnect, one error box.
    virtual void pollTimedOut() = 0;
};

struct PollResult {
    enum class End {
        Dropped, // SendCommand while busy or while the port is closed: nothing happened
        NotOpen, // the port was closed when the transaction started: nothing sent
        Reply, // a whole reply was read and drawn
        TimedOut, // the reply never came (or came with stray bytes)
        PortClosed, // the port closed during the wait: nothing read, nothing drawn
    };
    End end = End::Dropped;
    ByteText command; // what was sent
    WaitResult wait;
    LiveReply reply; // valid when end == Reply
};

class LivePoll {
public:
    explicit LivePoll(AppState& state, LivePollView* view = nullptr) : m_state(state), m_view(view) { }
    void setView(LivePollView* view) { m_view = view; }

    // One exchange: PendingCommand (or the poll command "&") out, 70 bytes back.
    PollResult PollTransaction();
    // Runs a command at once when the port is open and no transaction is busy; otherwise drops
    // it without a word (a key pressed during a pending reply is not queued). Nothing is sent
    // while a log upload has the port.
    PollResult SendCommand(const ByteText& command);

    // True while a transaction is on the stack (even after a disconnect inside its wait has
    // cleared TransactionBusy).
    bool inTransaction() const { return m_depth > 0 || m_state.TransactionBusy; }
    // Another user of the port (viewer, programmer, updater, upload, port dialog, connect) asked
    // for during a wait starts only once the transaction has ended; when idle it starts now.
    void whenIdle(std::function<void()> action);
    int deferredCount() const { return int(m_deferred.size()); }

    // The page, row and overlay indicators drawn from the replies.
    const PageRowDisplay& display() const { return m_display; }

    static constexpr char PollCommand = LinkBytes::Poll;

private:
    void runDeferred();

    AppState& m_state;
    LivePollView* m_view;
    PageRowDisplay m_display;
    QList<std::function<void()>> m_deferred;
    int m_depth = 0;
};
