#pragma once
// The configuration programmer's workflows: read the dash into the image text, burn an image
// and verify it (with a backup and a review first), restore a backup, open and save the *.KXC
// file, notes. The window only binds widgets to this.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/config/ConfigImage.h"
#include "core/config/ImageEdits.h"
#include "core/link/ProgrammingLink.h"
#include "core/work/BurnJob.h"
#include "core/work/PanesListener.h"
#include "core/work/ProgPanes.h"
#include <QDateTime>
#include <QList>
#include <functional>

class ConfigProgramming {
public:
    ConfigProgramming(AppState& app, ProgPanes& panes, UserPrompts& prompts);

    ProgrammingLink& link() { return m_link; }
    ProgPanes& panes() { return m_panes; }
    // The image text as a table of values edited one at a time.
    ImageEdits& edits() { return m_edits; }

    // The window's commands. A command asked for while a read or a burn waits on the dash is
    // refused (false).
    bool read();
    // Burns the image text: refused before a byte is sent when a section cannot be read.
    bool burn();
    // Burns a backup back through the same review: the one named, else the one the chooser
    // picks, else the newest of the connected dash read in a known state (BackupRestore).
    bool restoreBackup() { return restore({}); }
    bool restoreNamed(const QString& backup) { return restore(backup); }
    // Takes the text as the image to burn (a file already read), named by source.
    void setImage(const ByteText& text, const QString& source);
    bool openFile();
    // The same for a file named without the dialog (a configuration opened from the desktop).
    bool openPath(const QString& name);
    bool saveFile();
    bool addNote();
    void clear();

    // An image read or noted that no file holds yet (the text differs from the one last saved
    // or opened).
    bool hasUnsavedImage() const;
    // Before the window closes: unsaved work is asked about (Save, Discard, Cancel). True when
    // the window may close.
    bool settleUnsaved();

    // Parses section n (1..8) of LogText into IOmemBuf; a failure beeps. Appends CR LF to Text1.
    bool TextBlock_to_IOmemBuf(int n);

    // The folder the file dialogs start in.
    void setStartFolder(const QString& folder) { m_folder = folder; }
    // Who confirms a burn, where backups go, dry runs.
    BurnOptions& burnOptions() { return m_burnOptions; }
    // How the last burn ended.
    const BurnJob::Result& lastBurn() const { return m_lastBurn; }
    // The clock of the date stamps (tests fix it).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

private:
    bool restore(const QString& named);
    void readFile(const QString& name);
    bool refuseWhileBusy();
    // False (nothing to send) while the dash may still be filling a block and the user has not
    // said it was switched off and on.
    bool dashRestarted();
    void setUp(BurnJob& job);

    AppState& m_app;
    ProgPanes& m_panes;
    UserPrompts& m_prompts;
    PanesListener m_listener{m_panes};
    ProgrammingLink m_link{m_app, &m_listener};
    QString m_folder;
    QString m_source; // what the image text came from, for the review and the history
    BurnOptions m_burnOptions;
    BurnJob::Result m_lastBurn;
    ByteText m_savedText; // LogText as last saved or opened
    ImageEdits m_edits{m_panes.LogText};
};
