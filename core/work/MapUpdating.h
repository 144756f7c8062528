#pragma once
// The firmware updater's read side and burn: read the unit's flash and its map, save the map
// image to a *.KXM file and list one, notes, burn a map (with a backup and a review first) and
// verify it, restore a backup. The window only binds widgets to this; tests drive it directly.
#include "core/base/AppState.h"
#include "core/base/UserPrompts.h"
#include "core/link/BlockVerify.h"
#include "core/link/LinkBytes.h"
#include "core/link/UpdaterLink.h"
#include "core/work/BurnJob.h"
#include "core/work/UpdaterPanes.h"
#include <QDateTime>
#include <QList>
#include <functional>

class MapUpdating {
public:
    static constexpr char kHeader[] = "Quarvelin Vek Flash Ver 1.0 ";
    static constexpr std::uint8_t FlashRead = LinkBytes::FlashRead, FlashPage = LinkBytes::flashPage(0);

    MapUpdating(AppState& app, UpdaterPanes& panes, UserPrompts& prompts);

    UpdaterLink& link() { return m_link; }
    UpdaterPanes& panes() { return m_panes; }
    UserPrompts& prompts() { return m_prompts; }

    // The window's commands. One asked for while another waits on the dash is refused (false,
    // with a beep): nothing else uses the port during a wait.
    bool readFlash();
    bool readMap();
    // Burns the map text: refused before a byte is sent when a section cannot be read.
    bool burn();
    // Burns the map file's first 2048 bytes (the eight blocks, as a map read saves them). Anything
    // that is not a map file is refused before a byte is sent.
    bool burnMapFile(const QString& path);
    // Burns a map backup back through the same review: the one named, else the one the chooser
    // picks, else the newest of the connected dash read in a known state (BackupRestore).
    bool restoreBackup() { return restore({}); }
    bool restoreNamed(const QString& backup) { return restore(backup); }
    bool saveMap();
    bool openMap();
    // The same for a file named without the dialog (a map opened from the desktop).
    bool openMapPath(const QString& name);
    bool addNote();
    // RESET: empties Text1 and LogText, Text1 blue, LinkFail cleared.
    bool reset();
    // The window's clear: status line, buttons, Bar32 and caption back to "nothing loaded".
    void clear();

    // Reads the eight blocks back into LogText_Verify and compares each with the map text.
    // True when every block came back whole and equal.
    bool VERIFY_Config();
    bool Verify_Block(int n);

    bool refuseWhileBusy();

    void setStartFolder(const QString& folder) { m_folder = folder; }
    QString startFolder() const { return m_folder; }
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // Who confirms a burn, where backups go, dry runs.
    BurnOptions& burnOptions() { return m_burnOptions; }
    const BurnJob::Result& lastBurn() const { return m_lastBurn; }

    // A map read in this window (or noted after the read) that no file holds yet.
    bool hasUnsavedMap() const { return m_mapUnsaved; }
    // Before the window closes: an unsaved map is asked about (Save, Discard, Cancel). True
    // when the window may close.
    bool settleUnsaved();

private:
    bool restore(const QString& named);
    void readMap(const QString& name);
    BlockVerify verifier();
    bool portOpen() const;
    // The frame every burn shares: refused while busy, the clear, the port, the busy mark and
    // the burn button off while body runs; afterwards the button is on when buttonAfter says so.
    bool burnFrame(bool buttonAfter, const std::function<void()>& body);
    void runBurn(const BurnJob::Input& input);
    void setUp(BurnJob& job);
    // False (nothing to send) while the dash may still be filling a block and the user has not
    // said it was switched off and on.
    bool dashRestarted();

    AppState& m_app;
    UpdaterPanes& m_panes;
    UserPrompts& m_prompts;
    UpdaterLink m_link;
    QString m_folder;
    QList<ByteText> m_reasons; // why a verify failed
    BurnOptions m_burnOptions;
    BurnJob::Result m_lastBurn;
    bool m_mapRead = false; // a map was read in this window
    bool m_mapUnsaved = false; // ... and it, or a note on it, is not saved
};
