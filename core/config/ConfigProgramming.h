#pragma once
// The configuration programmer's workflows: read the dash into the image text, burn an image
// and verify it, open and save the *.KXC file, notes. The window only binds widgets to this.
#include "core/base/AppState.h"
#include "core/dash/BlockVerify.h"
#include "core/base/UserPrompts.h"
#include "core/config/ConfigImage.h"
#include "core/config/ProgPanes.h"
#include "core/dash/ProgrammingLink.h"
#include <QDateTime>
#include <QList>
#include <functional>

class ConfigProgramming {
public:
    ConfigProgramming(AppState& app, ProgPanes& panes, UserPrompts& prompts);

    ProgrammingLink& link() { return m_link; }
    ProgPanes& panes() { return m_panes; }

    // The window's commands. A command asked for while a read or a burn waits on the dash is
    // refused (false).
    bool read();
    bool burn();
    bool openFile();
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
    // Reads the eight blocks back into LogText_Verify and compares each with the image. True
    // when every block came back with a good checksum and equal to the image.
    bool VERIFY_Config();
    bool Verify_Block(int n);

    // The folder the file dialogs start in.
    void setStartFolder(const QString& folder) { m_folder = folder; }
    // The clock of the date stamps (tests fix it).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

private:
    BlockVerify verifier();
    bool refuseWhileBusy();

    AppState& m_app;
    ProgPanes& m_panes;
    UserPrompts& m_prompts;
    ProgrammingLink m_link;
    QString m_folder;
    ByteText m_savedText; // LogText as last saved or opened
    QList<ByteText> m_reasons; // why the running burn failed, for Text1
};
