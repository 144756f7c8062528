#pragma once
// Scans in the background for a window: the scan runs on a thread of its own (with its own
// connection to the index), progress and the end come back on this object's thread, and a scan
// asked for while one runs follows it. The folders are watched, so a log written into one (an
// upload, a synced team folder) or taken away shows up without a restart; a slow periodic
// rescan covers folders whose changes the system does not report (network shares).
#include "core/library/LibraryScanner.h"
#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>

class QFileSystemWatcher;
class QThread;
class QTimer;

class LibraryScanJob : public QObject {
    Q_OBJECT
public:
    explicit LibraryScanJob(const QString& indexPath, QObject* parent = nullptr);
    // Stops a running scan at its next batch and waits for it.
    ~LibraryScanJob() override;

    void setFolders(const QStringList& folders);
    const QStringList& folders() const { return m_folders; }
    void setBackups(const QString& folder) { m_backups = folder; }
    // Starts a scan, or asks for one after the running one.
    void scanNow();
    bool running() const { return m_thread != nullptr; }
    // The delay between a change in a folder and the scan it causes (several files arriving
    // together give one scan).
    void setSettleTime(int ms);

signals:
    void progress(int done, int total);
    // A batch of rows has been written: views may read the index again.
    void rowsWritten();
    void finished(const ScanReport& report);

private:
    void start();
    void watchFolders();

    QString m_indexPath;
    QString m_backups;
    QStringList m_folders;
    QThread* m_thread = nullptr;
    bool m_again = false;
    std::shared_ptr<std::atomic_bool> m_cancel;
    QFileSystemWatcher* m_watcher;
    QTimer* m_settle;
    QTimer* m_periodic;
};
