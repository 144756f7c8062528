#include "ui/shell/UploadScreen.h"
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "ui/shell/DashFace.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/KeyCaptureBox.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>

void UploadScreen::stopLivePoll() { m_window.UpDATE_Timer->stop(); }

void UploadScreen::showUploadDisplay(Colour colour, const std::array<ByteText, 4>& lines)
{
    m_window.face->setLcdColour(colour == Colour::Red ? DashFace::Red : DashFace::Blue);
    m_window.face->setLines(lines);
}

void UploadScreen::togglePageLamps()
{
    m_window.face->toggleTxLamp();
    m_window.face->toggleRxLamp();
}

void UploadScreen::setUploadMenus(bool ecuLogger, bool dashFunctions)
{
    m_window.ECUlogger->setEnabled(ecuLogger);
    m_window.DashFunctions->setEnabled(dashFunctions);
}

void UploadScreen::focusKeyBox() { m_window.Key_Pressed->setFocus(); }

void UploadScreen::uploadFinished(const UploadReport& report)
{
    m_window.Key_Pressed->setText(QString::number(report.length));
    m_window.BuFFer_Text->setPlainText(toDisplay(report.timing));
    m_window.CAPTure_Label->setText(toDisplay(report.loadTime));
    // Where the log was written at once; a failed write says why while the log stays in memory.
    if (report.kept.saved()) {
        m_window.showEnded(report.kept.message);
    } else if (report.kept.outcome == KeptLog::Outcome::Failed) {
        m_window.showEnded(QStringLiteral("Log not saved: it is in memory only"));
        m_prompts.beep();
        m_prompts.message(BoxIcon::Exclamation, report.kept.message);
    }
}

void UploadScreen::uploadCutOff(const QString& message)
{
    // Nothing to say: the user's own disconnect before any page.
    if (message.isEmpty())
        return;
    m_prompts.beep();
    const bool dropped = m_state.Connected && !m_state.MSComm1->portOpen();
    if (m_state.Connected)
        m_window.disconnectDash();
    m_window.showEnded(message.section(QStringLiteral("\r\n"), 0, 0));
    // The cable pulled while the link comes back by itself: said in the window, not in a box
    // left standing over a display that works again.
    if (dropped) {
        m_window.noteLinkDropped(message);
        if (m_window.willReconnect())
            return;
    }
    m_prompts.message(BoxIcon::Stop, message);
}
