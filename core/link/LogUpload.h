#pragma once
// Pulling the logs from the dash. The PC asks with 207 (all logs) or 206 (the last log); the
// dash answers with pages framed by the bytes 2 and 3, waits for a 207 after each page, and ends
// the transfer with 4. The pages, behind a dated header, become DataLog. The port's receive
// notification feeds the handler one character at a time; what the window shows goes through
// LogUploadView, so the whole exchange runs without widgets.
#include "core/base/AppState.h"
#include "core/link/LinkBytes.h"
#include "core/logs/LogKeeper.h"
#include "core/port/SerialPort.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>

// What the window shows at the end of a transfer.
struct UploadReport {
    qsizetype length = 0; // of the log text, shown in Key_Pressed
    int pages = 0;
    ByteText timing; // BuFFer_Text: started, finished and taken
    ByteText loadTime; // CAPTure_Label: "Load Time - " TAB "h:m:ss" " Secs"
    KeptLog kept; // where the log was written at once
};

class LogUploadView {
public:
    enum class Colour { Red, Blue };
    virtual ~LogUploadView() = default;
    // The upload takes the port: the live poll's timer stops.
    virtual void stopLivePoll() = 0;
    // The four LCD lines and the colour of the LCD backgrounds and OutPut1.
    virtual void showUploadDisplay(Colour colour, const std::array<ByteText, 4>& lines) = 0;
    // A page arrived: led1 and then led2 change colour.
    virtual void togglePageLamps() = 0;
    // The menus ECUlogger and DashFunctions (disabled during an upload).
    virtual void setUploadMenus(bool ecuLogger, bool dashFunctions) = 0;
    virtual void focusKeyBox() = 0;
    virtual void uploadFinished(const UploadReport& report) = 0;
    // The upload ended before the dash's end byte (a receive error, the port failed, the dash
    // went silent, a disconnect): disconnect and show the message (what happened, how many pages
    // were kept and where). An empty message: the user's own disconnect before any page, which
    // needs no word.
    virtual void uploadCutOff(const QString& message) = 0;
};

class LogUpload : public QObject {
    Q_OBJECT
public:
    static constexpr std::uint8_t AllLogs = LinkBytes::UploadAll; // also the request for the next page
    static constexpr std::uint8_t LastLog = LinkBytes::UploadLast;
    static constexpr std::uint8_t PageStart = LinkBytes::PageStart;
    static constexpr std::uint8_t PageEnd = LinkBytes::PageEnd;
    static constexpr std::uint8_t TransferEnd = LinkBytes::TransferEnd;
    // No further request after this many pages: the dash must have ended its transfer by then.
    static constexpr int MaxRequestedPages = 4096;
    // The receive notification's event code, shown by the error box.
    static constexpr int ReceiveEvent = 2;
    // An upload in which the dash sends nothing for this long is given up.
    static constexpr std::chrono::milliseconds SilenceLimit{5000};

    LogUpload(AppState& state, SerialPort& port, LogUploadView* view = nullptr, QObject* parent = nullptr);
    void setView(LogUploadView* view) { m_view = view; }
    // The clock for the header and the timing report (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setSilenceLimit(std::chrono::milliseconds limit) { m_silenceLimit = limit; }
    // Where every completed upload, and what an upload cut off had received, is written at once.
    // Until one is set nothing is written: the log stays in memory.
    void keepLogs(LogKeeper keeper) { m_keeper = std::move(keeper); }

    // LoadLOG (all logs) and LoadlastLOG (the last log). Refused while an upload runs; while not
    // connected only the focus moves. True when the request went out.
    bool start(bool allLogs);

    // The receive notification: one character per call while an upload runs.
    void onReceived();

    // Clears the page buffer and the last received character. The session it belongs to has
    // ended (disconnect, a new connection, an error), so a running upload is cut off with it:
    // the flags are cleared, the port is back in byte input and the pages received are kept.
    void ResetSessionState();

    const ByteText& uploadText() const { return m_uploadText; }
    const ByteText& pageBuffer() const { return m_pageBuffer; }
    qint16 pageCount() const { return m_pageCount; }
    bool headerWritten() const { return m_headerWritten; }
    QDateTime uploadStartTime() const { return m_startTime; }
    char lastChar() const { return m_lastChar; }
    int lastCode() const { return m_lastCode; }

    static ByteText timingReport(const QDateTime& start, const QDateTime& finish);
    static ByteText loadTimeCaption(const QDateTime& start, const QDateTime& finish);

private:
    void handleByte(std::uint8_t code);
    void pageStarted();
    void pageEnded();
    void transferEnded();
    void writeHeader();
    // Leaves the upload without touching DataLog: flags cleared, byte input, menus back.
    void abandon();
    // Ends the upload early: abandons it, keeps the pages received whole and tells the view.
    void cutOff(CutReason reason, int eventCode = 0);
    void fail(int eventCode);
    void checkSilence();
    void showDisplay(LogUploadView::Colour colour, const ByteText& l1, const ByteText& l2, const ByteText& l3,
                     const ByteText& l4);

    AppState& m_state;
    SerialPort& m_port;
    LogUploadView* m_view;
    std::function<QDateTime()> m_clock;
    std::chrono::milliseconds m_silenceLimit = SilenceLimit;
    LogKeeper m_keeper;
    QTimer m_watchdog;
    QElapsedTimer m_sinceLastByte;

    bool m_allLogs = true;
    bool m_headerWritten = false;
    ByteText m_uploadText;
    ByteText m_pageBuffer;
    qint16 m_pageCount = 0;
    QDateTime m_startTime;
    char m_lastChar = 0;
    int m_lastCode = 0;
};
