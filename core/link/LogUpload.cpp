#include "core/link/LogUpload.h"
#include "core/base/TextFormat.h"
#include "core/logs/LogHeader.h"

#include <algorithm>
#include <limits>

LogUpload::LogUpload(AppState& state, SerialPort& port, LogUploadView* view, QObject* parent)
    : QObject(parent), m_state(state), m_port(port), m_view(view), m_clock([] { return QDateTime::currentDateTime(); })
{
    connect(&m_port, &SerialPort::received, this, &LogUpload::onReceived);
    connect(&m_watchdog, &QTimer::timeout, this, &LogUpload::checkSilence);
    // The cable pulled (or the device gone) mid-upload: keep what came before the cut.
    connect(&m_port, &SerialPort::failed, this, [this] {
        if (m_state.UploadActive)
            cutOff(CutReason::PortFailed);
    });
}

bool LogUpload::start(bool allLogs)
{
    if (m_state.UploadActive)
        return false;
    bool sent = false;
    if (m_state.Connected) {
        if (m_view)
            m_view->stopLivePoll();
        m_state.PollPaused = true;
        showDisplay(LogUploadView::Colour::Red, "<--------------->", "* LOADING LOG *", "* Please WAIT *",
                    "<--------------->");
        m_state.UploadActive = true;
        m_allLogs = allLogs;
        // Whatever an earlier upload left behind is not part of this one.
        m_uploadText.clear();
        m_port.output(ByteText(1, char(allLogs ? AllLogs : LastLog)));
        m_port.setInputMode(SerialPort::InputMode::Text);
        m_port.setReadLength(1);
        m_port.setReceiveThreshold(1);
        if (m_view)
            m_view->setUploadMenus(false, false);
        m_sinceLastByte.start();
        m_watchdog.start(int(std::clamp<qint64>(m_silenceLimit.count() / 4, 1, 250)));
        sent = true;
    }
    if (m_view)
        m_view->focusKeyBox();
    return sent;
}

void LogUpload::onReceived()
{
    if (!m_state.UploadActive)
        return;
    // The read length is 1, so this is one character; should more come, none is dropped.
    const ByteText bytes = m_port.input();
    for (char c : bytes) {
        if (!m_state.UploadActive)
            break;
        handleByte(std::uint8_t(c));
    }
}

void LogUpload::handleByte(std::uint8_t code)
{
    m_sinceLastByte.start();
    m_lastChar = char(code);
    m_lastCode = code;
    switch (code) {
    case PageStart: pageStarted(); break;
    case PageEnd: pageEnded(); break;
    case TransferEnd: transferEnded(); break;
    default: m_pageBuffer += char(code); break;
    }
}

void LogUpload::writeHeader()
{
    m_startTime = m_clock();
    m_uploadText = logHeader(m_startTime);
    m_headerWritten = true;
}

void LogUpload::pageStarted()
{
    // A start byte without an end byte before it discards the partial page.
    m_pageBuffer.clear();
    if (!m_headerWritten)
        writeHeader();
}

void LogUpload::pageEnded()
{
    if (m_pageCount == std::numeric_limits<qint16>::max()) {
        fail(ReceiveEvent);
        return;
    }
    ++m_pageCount;
    m_uploadText += m_pageBuffer;
    // Appended once: a repeated end byte must not add the same page again.
    m_pageBuffer.clear();
    showDisplay(LogUploadView::Colour::Red, "<--------------->", "LOADING DaTa",
                "Page # " + QByteArray::number(m_pageCount), "<--------------->");
    if (m_view)
        m_view->togglePageLamps();
    if (m_pageCount <= MaxRequestedPages)
        m_port.output(ByteText(1, char(AllLogs)));
}

void LogUpload::transferEnded()
{
    if (m_pageCount == std::numeric_limits<qint16>::max()) {
        fail(ReceiveEvent);
        return;
    }
    m_watchdog.stop();
    ++m_pageCount;
    // A transfer without any page still gets its header, so DataLog never holds stale text.
    if (!m_headerWritten)
        writeHeader();
    m_uploadText += m_pageBuffer;
    m_pageBuffer.clear();
    UploadReport report;
    report.length = m_uploadText.size();
    report.pages = m_pageCount;
    m_state.DataLog = m_uploadText;
    // Written at once, before the viewer opens: nothing the user does next can lose it.
    report.kept = m_keeper.keepComplete(m_state.DataLog, m_startTime, m_allLogs);
    m_state.DataLogPath = report.kept.saved() ? report.kept.path : QString();
    m_state.DataLogUnsaved = !report.kept.saved();
    m_state.UploadActive = false;
    m_state.ViewPending = true;
    m_headerWritten = false;
    showDisplay(LogUploadView::Colour::Blue, "<-LOG LOADED Ok->", "Press SpaceBar", "to continue",
                "<--" + QByteArray::number(m_pageCount) + " Pages-->");
    m_pageCount = 0;
    m_port.setByteInput();
    if (m_view)
        m_view->setUploadMenus(true, true);
    const QDateTime finish = m_clock();
    report.timing = timingReport(m_startTime, finish);
    report.loadTime = loadTimeCaption(m_startTime, finish);
    m_uploadText.clear(); // DataLog holds it now
    if (m_view)
        m_view->uploadFinished(report);
}

namespace {
qint64 secondsTaken(const QDateTime& start, const QDateTime& finish)
{
    // Whole seconds of the clock, as the times are shown.
    return finish.toSecsSinceEpoch() - start.toSecsSinceEpoch();
}
} // namespace

ByteText LogUpload::timingReport(const QDateTime& start, const QDateTime& finish)
{
    ByteText t = CRLF;
    t += ByteText("  Time Started  - ") + TAB + formatDateTime(start, "h:mm:ss AM/PM") + CRLF;
    t += ByteText("  Time Finished - ") + TAB + formatDateTime(finish, "h:mm:ss AM/PM") + CRLF;
    t += CRLF;
    t += ByteText("  Time Taken - ") + TAB + formatDuration(secondsTaken(start, finish), "hh:mm:ss") + CRLF;
    return t;
}

ByteText LogUpload::loadTimeCaption(const QDateTime& start, const QDateTime& finish)
{
    return ByteText("Load Time - ") + TAB + formatDuration(secondsTaken(start, finish), "h:m:ss") + " Secs";
}

void LogUpload::ResetSessionState()
{
    if (m_state.UploadActive) {
        cutOff(CutReason::Disconnected);
        return;
    }
    m_pageBuffer.clear();
    m_lastChar = 0;
    m_lastCode = 0;
}

void LogUpload::abandon()
{
    m_watchdog.stop();
    m_state.UploadActive = false;
    m_headerWritten = false;
    m_pageCount = 0;
    m_pageBuffer.clear();
    m_uploadText.clear();
    m_port.setByteInput();
    if (m_view)
        m_view->setUploadMenus(true, m_state.Connected);
}

void LogUpload::cutOff(CutReason reason, int eventCode)
{
    UploadCut cut;
    cut.reason = reason;
    cut.eventCode = eventCode;
    cut.silentSeconds = double(m_silenceLimit.count()) / 1000.0;
    cut.pages = m_pageCount;
    cut.start = m_startTime;
    // The header and the pages received whole; a page still coming is not part of the log.
    if (m_headerWritten)
        cut.log = m_uploadText;
    m_pageBuffer.clear();
    m_lastChar = 0;
    m_lastCode = 0;
    abandon();
    const KeptLog kept = m_keeper.keepPartial(cut);
    // Pages the keeper could not write take the place of the log in memory, where Save Log can
    // still reach them; pages on disk (or no keeper at all) leave the previous log in place.
    if (kept.outcome == KeptLog::Outcome::Failed) {
        m_state.DataLog = cut.log;
        m_state.DataLogPath.clear();
        m_state.DataLogUnsaved = true;
    }
    // The user's own disconnect before any page has nothing to report.
    const bool quiet = reason == CutReason::Disconnected && (cut.pages == 0 || cut.log.isEmpty());
    if (m_view)
        m_view->uploadCutOff(quiet ? QString() : kept.message);
}

void LogUpload::fail(int eventCode) { cutOff(CutReason::ReceiveError, eventCode); }

void LogUpload::checkSilence()
{
    if (!m_state.UploadActive) {
        m_watchdog.stop();
        return;
    }
    if (m_sinceLastByte.elapsed() < m_silenceLimit.count())
        return;
    cutOff(CutReason::Silent);
}

void LogUpload::showDisplay(LogUploadView::Colour colour, const ByteText& l1, const ByteText& l2, const ByteText& l3,
                            const ByteText& l4)
{
    if (m_view)
        m_view->showUploadDisplay(colour, {l1, l2, l3, l4});
}
