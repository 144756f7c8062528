#pragma once
// The configuration programmer's workflows: read the dash into the image text, burn an image
// and verify it (with a backup and a review first), restore a backup, open and save the *.KXC
// file, notes. The window only binds widgets to this.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/config/ConfigImage.h"
#include "core/config/ImageEdits.h"
#include "core/link/ProgrammingLink.h"
#include "core/work/PanesListener.h"
#include "core/work/ProgPanes.h"
#include "core/work/ProgrammingWorkflow.h"

class ConfigProgramming : public ProgrammingWorkflow {
public:
    ConfigProgramming(AppState& app, ProgPanes& panes, UserPrompts& prompts);

    ProgrammingLink& link() { return m_link; }
    // The image text as a table of values edited one at a time.
    ImageEdits& edits() { return m_edits; }

    // Reads the dash into the image text. Refused (false) while a read or a burn waits on the dash.
    bool read();
    // Takes the text as the image to burn (a file already read), named by source.
    void setImage(const ByteText& text, const QString& source);
    bool saveFile();

    // An image read or noted that no file holds yet (the text differs from the one last saved
    // or opened).
    bool hasUnsavedImage() const;

    // Parses section n (1..8) of LogText into IOmemBuf; a failure beeps. Appends CR LF to Text1.
    bool TextBlock_to_IOmemBuf(int n);

protected:
    ByteText textHeader() const override { return ConfigImage::header(now()); }
    void readFile(const QString& name) override;
    bool hasUnsavedWork() const override { return hasUnsavedImage(); }
    void saveWork() override { saveFile(); }
    QString burnSource() const override { return m_source; }
    QList<ByteText> restoring(const BackupEntry& backup) override;
    bool burnOfferedAfterRestore(bool) const override { return !m_panes.LogText.isEmpty(); }
    void burned() override { m_edits.startFromRead(); }

private:
    PanesListener m_listener{m_panes};
    ProgrammingLink m_link{m_app, &m_listener};
    QString m_source; // what the image text came from, for the review and the history
    ByteText m_savedText; // LogText as last saved or opened
    ImageEdits m_edits{m_panes.LogText};
};
