#pragma once
// A window that borrows the port after a burn went wrong: it notices the cable pulled and back
// through the same adapter watch as the main window, opens the port again itself, offers
// Restore as soon as the dash answers, and keeps saying which backup puts the dash back as it
// was until a burn to it has succeeded.
#include "core/base/AppState.h"
#include "core/port/AdapterWatcher.h"
#include "core/work/ProgPanes.h"
#include <QObject>
#include <functional>
#include <memory>

class MainHandBack;

class LinkRecovery : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> busy; // one of the window's own waits runs: the port is not free
        std::function<void()> reopened = [] {}; // the port is open again (the updater goes back to the engine side)
        std::function<bool()> dashAnswers; // asks the dash who it is; true when it answered
    };
    LinkRecovery(AppState& app, MainHandBack& main, ProgPanes& panes, Hooks hooks, QObject* parent = nullptr);
    ~LinkRecovery() override;

    // The status that says which backup restores the dash (nothing to say: unchanged).
    void sayWhatRestores();
    AdapterWatcher* watcher() const { return m_watch.get(); }

private:
    void dropped();
    void back();
    ByteText restoreName() const;

    AppState& m_app;
    ProgPanes& m_panes;
    Hooks m_hooks;
    std::unique_ptr<AdapterWatcher> m_watch;
};
