#pragma once
// What the configuration programmer and the firmware updater do alike: burn the text shown
// (with a backup and a review first, then the verify), restore a backup, open a file through
// the dialog, notes, and the question about unsaved work before the window closes. What differs
// between a configuration and a map is the kind below and the few steps a specialisation gives.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/link/ProgrammingLink.h"
#include "core/work/BurnJob.h"
#include "core/work/ProgPanes.h"
#include <QDateTime>
#include <QList>
#include <functional>

struct WorkflowKind {
    BurnJob::Kind burn;
    const char* caption; // the window's caption with nothing loaded; the unsaved question's title
    const char* fileFilter; // the file dialogs'
    const char* openTitle;
    const char* noteTitle;
    const char* textName; // what the text shown is called in the lines: "image", "map text"
    const char* unsavedQuestion;
};

class ProgrammingWorkflow {
public:
    ProgrammingWorkflow(AppState& app, ProgPanes& panes, UserPrompts& prompts, ProgrammingLink& link,
                        const WorkflowKind& kind);
    virtual ~ProgrammingWorkflow() = default;
    ProgrammingWorkflow(const ProgrammingWorkflow&) = delete;
    ProgrammingWorkflow& operator=(const ProgrammingWorkflow&) = delete;

    ProgPanes& panes() { return m_panes; }
    UserPrompts& prompts() { return m_prompts; }

    // The window's commands. One asked for while another waits on the dash is refused (false,
    // with a beep): nothing else uses the port during a wait.
    bool refuseWhileBusy();
    // Burns the text shown: refused before a byte is sent when a section cannot be read.
    bool burn();
    // Burns a backup back through the same review: the one named, else the one the chooser
    // picks, else the newest of the connected dash read in a known state (BackupRestore).
    bool restoreBackup() { return restore({}); }
    bool restoreNamed(const QString& backup) { return restore(backup); }
    // A file through the open dialog, or one named without it (opened from the desktop).
    bool openFile();
    bool openPath(const QString& name);
    bool addNote();
    // The status line, buttons, Bar32 and caption back to "nothing loaded".
    virtual void clear();
    // Before the window closes: unsaved work is asked about (Save, Discard, Cancel). True when
    // the window may close.
    bool settleUnsaved();

    // The folder the file dialogs start in.
    void setStartFolder(const QString& folder) { m_folder = folder; }
    QString startFolder() const { return m_folder; }
    // Who confirms a burn, where backups go, dry runs.
    BurnOptions& burnOptions() { return m_burnOptions; }
    // How the last burn ended.
    const BurnJob::Result& lastBurn() const { return m_lastBurn; }
    // The clock of the date stamps (tests fix it).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

protected:
    // What a specialisation supplies.
    // The head of the text a read (and a verify) starts with.
    virtual ByteText textHeader() const = 0;
    // Reads the file into the text shown; says why it cannot.
    virtual void readFile(const QString& name) = 0;
    virtual bool hasUnsavedWork() const = 0;
    virtual void saveWork() = 0;
    // What the text shown came from, for the review and the history.
    virtual QString burnSource() const = 0;
    // A backup is about to be burned: shows it; returns the warnings of its review.
    virtual QList<ByteText> restoring(const BackupEntry& backup) = 0;
    // Whether Burn is offered after a restore; offered: whether it was before.
    virtual bool burnOfferedAfterRestore(bool offered) const = 0;
    // A failure line for Text1.
    virtual void failLine(const ByteText& line) { m_panes.Text1.append(line); }
    // The dash now holds what was burned.
    virtual void burned() { }
    virtual void noted() { }

    // The read both windows start with, guarded as every command: the text emptied under its
    // header, the identity, then the eight blocks (readBlock(n) reads block n; what names the read
    // on the status line). started runs once the guards have passed, before anything is sent;
    // finished after the blocks, before Read is offered again.
    bool readImage(const char* what, const std::function<BlockResult(int n)>& readBlock,
                   const std::function<void()>& started, const std::function<void()>& finished);
    // The frame every burn shares: refused while busy, the clear, the port, the restart question,
    // the busy mark and the burn button off while body runs; body says whether Burn is offered
    // afterwards. A burn of the text shown (textBurn) needs a text, and offers Burn again when
    // it sends nothing.
    bool burnFrame(const std::function<bool()>& body, bool textBurn = false);
    void runBurn(const BurnJob::Input& input);
    // After a file the user named was read or written: when it went well (ok) its folder is where
    // the dialogs open next; else a beep and the error under caption. Returns ok.
    bool fileDone(const QString& name, bool ok, const QString& error, const QString& caption);
    // False (nothing to send) while the dash may still be filling a block and the user has not
    // said it was switched off and on.
    bool dashRestarted();
    ByteText dashName() const { return m_kind.burn == BurnJob::Kind::Config ? "dash" : "E.C.U."; }

    AppState& m_app;
    ProgPanes& m_panes;
    UserPrompts& m_prompts;
    QString m_folder;
    BurnJob::Result m_lastBurn;

private:
    bool restore(const QString& named);
    void setUp(BurnJob& job);

    ProgrammingLink& m_link;
    const WorkflowKind& m_kind;
    BurnOptions m_burnOptions;
};
