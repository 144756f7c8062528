#pragma once
// The firmware updater's read side and burn: read the unit's flash and its map, save the map
// image to a *.KXM file and list one, notes, burn a map (with a backup and a review first) and
// verify it, restore a backup. The window only binds widgets to this; tests drive it directly.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/link/LinkBytes.h"
#include "core/link/UpdaterLink.h"
#include "core/work/PanesListener.h"
#include "core/work/ProgrammingWorkflow.h"
#include "core/work/UpdaterPanes.h"

class MapUpdating : public ProgrammingWorkflow {
public:
    static constexpr char kHeader[] = "Quarvelin Vek Flash Ver 1.0 ";
    static constexpr std::uint8_t FlashRead = LinkBytes::FlashRead, FlashPage = LinkBytes::flashPage(0);

    MapUpdating(AppState& app, UpdaterPanes& panes, UserPrompts& prompts);

    UpdaterLink& link() { return m_link; }
    UpdaterPanes& panes() { return m_upanes; }

    // The window's commands, refused (false, with a beep) while another waits on the dash.
    bool readFlash();
    bool readMap();
    // Burns the map file's first 2048 bytes (the eight blocks, as a map read saves them). Anything
    // that is not a map file is refused before a byte is sent.
    bool burnMapFile(const QString& path);
    bool saveMap();
    bool openMap() { return openFile(); }
    // The same for a file named without the dialog (a map opened from the desktop).
    bool openMapPath(const QString& name) { return openPath(name); }
    // RESET: empties Text1 and LogText, Text1 blue, LinkFail cleared.
    bool reset();
    // The window's clear: status line, buttons, Bar32, caption and Text1's colour back to
    // "nothing loaded".
    void clear() override;

    // A map read in this window (or noted after the read) that no file holds yet.
    bool hasUnsavedMap() const { return m_mapUnsaved; }

protected:
    ByteText textHeader() const override;
    void readFile(const QString& name) override;
    bool hasUnsavedWork() const override { return m_mapUnsaved; }
    void saveWork() override { saveMap(); }
    QString burnSource() const override { return QStringLiteral("the map text"); }
    QList<ByteText> restoring(const BackupEntry& backup) override;
    bool burnOfferedAfterRestore(bool offered) const override { return offered; }
    void failLine(const ByteText& line) override { m_upanes.failLine(line); }
    void noted() override;

private:
    UpdaterPanes& m_upanes;
    UpdaterPanesListener m_listener{m_upanes};
    UpdaterLink m_link{m_app, &m_listener};
    bool m_mapRead = false; // a map was read in this window
    bool m_mapUnsaved = false; // ... and it, or a note on it, is not saved
};
