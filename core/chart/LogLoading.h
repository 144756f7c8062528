#pragma once
// The viewer's log commands: decoding DataLog into the chart (from memory or after opening a
// file) and saving it. What the window shows goes through LogLoadingView, so the workflows run
// without widgets.
#include "core/base/AppState.h"
#include "core/base/ByteTextModel.h"
#include "core/base/UserPrompts.h"
#include "core/chart/ViewerState.h"
#include "core/logs/DecodedLog.h"
#include "core/logs/LogDecoder.h"
#include <QString>
#include <array>

class LogLoadingView {
public:
    virtual ~LogLoadingView() = default;
    // The log just decoded (whole, or up to its first fault): the chart shows it, the analyses
    // read it.
    virtual void showLog(const SharedLog& log) = 0;
    virtual void showChannelCaptions(const std::array<ByteText, kLogChannels>& captions) = 0;
    // Caption slot 6 of the chart: the viewer's messages.
    virtual void showMessage(const ByteText& text) = 0;
    virtual void showWindowCaption(const QString& caption) = 0;
    // The "&LOAD Log" button's caption.
    virtual void showLoadCaption(const ByteText& caption) = 0;
    // Busy pointer, and the "Open Log" button disabled, while a file is read or written.
    virtual void setFileBusy(bool busy) = 0;
    // The chart's light-grey background turns paler while a file is being opened.
    virtual void lightenChart() = 0;
    virtual void showCursorReadout() = 0;
    virtual void focusInformation() = 0;
};

class LogLoading {
public:
    static constexpr char OpenFilter[] = "LOG files (*.KXL)|*.KXL";
    static constexpr char SaveFilter[] = "LOG files (*.KXL)|*.KXL|Text files (*.txt)|*.txt";
    static constexpr char LoadingMessage[] = "* LOADing DataLog please wait *";
    static constexpr char NoDataMessage[] = "* NO Data *";
    static constexpr char NoLogMessage[] = "* NO LOG loaded *";
    static constexpr char LoadedMessage[] = "* LOADED O.K. *";

    // information: the information box's text. folder: where the file dialogs start.
    LogLoading(AppState& app, ViewerState& viewer, UserPrompts& prompts, LogLoadingView& view,
               ByteTextModel& information, QString folder);

    // Set by LoadFromMemory; cleared when the window closes and by "Clear Log File".
    bool LogLoaded = false;

    // Decodes DataLog when it is not empty. Malformed content shows "* NO LOG loaded *".
    void LoadFromMemory();
    // Asks for a log file, reads it into DataLog and decodes it. DataLog changes only when a file
    // has been read: cancelling the dialog or a file that cannot be read leaves it as it was. A
    // log in memory that no file holds is asked about first.
    void OpenLogFile();
    // The same for a file chosen elsewhere (the Library window).
    void openFile(const QString& path);
    // Asks for a file name and writes DataLog as a log file; a log the file cannot carry, or a
    // write that fails, is reported with its reason. True when the file was written.
    bool SaveLogFile();
    // Before the window closes (or another log replaces this one): a log in memory that no file
    // holds (notes added since the save, an upload that could not be written) is asked about:
    // Save, Discard or Cancel. True when it may go.
    bool settleUnsavedLog(const QString& before = QStringLiteral("closing"));
    // The File menu's "Logs Folder": where every upload is written from now on.
    void chooseLogsFolder();
    // "Quarvelin LOGGER  - " and the file that holds the log, when one does.
    static QString captionFor(const QString& path);

    // Decodes DataLog with the units, mode, types and last marker kept from the log before, keeps
    // this log's for the next, and shows it with the cursor read-out, as every load runs them.
    LogDecodeStatus decode();
    // The fault of the last decoding (ok when it had none).
    const LogDecodeStatus& lastStatus() const { return m_status; }

private:
    void readAndDecode(const QString& name);

    AppState& m_app;
    ViewerState& m_viewer;
    UserPrompts& m_prompts;
    LogLoadingView& m_view;
    ByteTextModel& m_information;
    QString m_folder;
    LogDecodeStatus m_status;
};
