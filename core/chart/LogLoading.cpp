#include "core/chart/LogLoading.h"

#include "core/logs/LogFile.h"

#include <QFileInfo>

LogLoading::LogLoading(AppState& app, ViewerState& viewer, UserPrompts& prompts, LogLoadingView& view,
                       ByteTextModel& information, QString folder)
    : m_app(app), m_viewer(viewer), m_prompts(prompts), m_view(view), m_information(information), m_folder(std::move(folder))
{
}

LogDecodeStatus LogLoading::decode()
{
    LogHeaderInfo header = DecodeHeader(m_app.DataLog, m_viewer.header, m_view.chartSink());
    m_information.set(header.information);
    if (header.captions)
        m_view.showChannelCaptions(*header.captions);
    m_status = header.status;
    if (m_status.ok())
        m_status = LoadRecords(m_app.DataLog, m_viewer.header, m_view.chartSink()).status;
    m_view.recordsLoaded();
    m_view.showCursorReadout();
    return m_status;
}

void LogLoading::LoadFromMemory()
{
    if (!m_app.DataLog.isEmpty()) {
        LogLoaded = true;
        if (!decode().ok()) {
            // The partial chart stays; the user is told that the log did not load whole.
            m_prompts.beep();
            m_view.showMessage(NoLogMessage);
        }
    }
    m_view.focusInformation();
}

void LogLoading::OpenLogFile()
{
    m_view.focusInformation();
    m_view.lightenChart();
    m_view.showMessage(LoadingMessage);
    const QString name = m_prompts.openFileName(QStringLiteral("Open Log"), QLatin1String(OpenFilter), m_folder);
    if (name.isEmpty()) {
        m_view.showMessage(NoDataMessage);
        return;
    }
    m_view.setFileBusy(true);
    const LogFileRead read = readLogFile(name);
    if (!read.result) {
        m_prompts.beep();
        m_view.showMessage(NoLogMessage);
        m_view.setFileBusy(false);
        return;
    }
    m_app.DataLog = read.dataLog;
    m_folder = QFileInfo(name).absolutePath();
    m_view.showWindowCaption(QStringLiteral("Quarvelin LOGGER  - ") + QFileInfo(name).absoluteFilePath());
    m_view.showLoadCaption("&View Info");
    if (decode().ok()) {
        m_view.showMessage(LoadedMessage);
    } else {
        m_prompts.beep();
        m_view.showMessage(NoLogMessage);
    }
    m_view.focusInformation();
    m_view.setFileBusy(false);
}

void LogLoading::SaveLogFile()
{
    m_information.clear();
    const QString name = m_prompts.saveFileName(QStringLiteral("Save Log"), QLatin1String(SaveFilter), m_folder);
    if (name.isEmpty())
        return;
    m_view.setFileBusy(true);
    if (writeLogFile(name, m_app.DataLog))
        m_folder = QFileInfo(name).absolutePath();
    else
        m_prompts.beep();
    m_view.focusInformation();
    m_view.setFileBusy(false);
}
