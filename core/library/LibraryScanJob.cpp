/*
 * Runs library scans off the GUI thread. A folder change restarts the single-shot settle timer,
 * and its timeout, like the periodic timer's, calls scanNow. scanNow either starts a thread that
 * calls LibraryScanner::scan on copies of the index path, folders and backups folder, or, while a
 * thread exists, only sets m_again. Progress is posted back to this object's thread through a
 * guarded pointer. The finished handler clears m_thread, watches the folders again, emits the
 * report and, if m_again was set, starts one more scan.
 */
#include "core/library/LibraryScanJob.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {
// 60000 ms gives one rescan a minute, even when no folder change was reported.
constexpr int kPeriodicMs = 60000;
} // namespace

LibraryScanJob::LibraryScanJob(const QString& indexPath, QObject* parent)
    : QObject(parent), m_indexPath(indexPath), m_watcher(new QFileSystemWatcher(this)), m_settle(new QTimer(this)),
      m_periodic(new QTimer(this))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(700);
    connect(m_settle, &QTimer::timeout, this, &LibraryScanJob::scanNow);
    // Each directoryChanged restarts the settle timer, so files arriving less than 700 ms apart
    // give a single scan when the timer finally fires.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_settle, qOverload<>(&QTimer::start));
    m_periodic->setInterval(kPeriodicMs);
    connect(m_periodic, &QTimer::timeout, this, &LibraryScanJob::scanNow);
    m_periodic->start();
}

LibraryScanJob::~LibraryScanJob()
{
    if (m_thread) {
        // The flag is the one handed to the scan's options, which checks it before each batch, so
        // wait() returns after at most the batch in flight.
        m_cancel->store(true);
        m_thread->wait();
        delete m_thread;
    }
}

void LibraryScanJob::setSettleTime(int ms) { m_settle->setInterval(ms); }

void LibraryScanJob::setFolders(const QStringList& folders)
{
    m_folders = folders;
    watchFolders();
}

void LibraryScanJob::watchFolders()
{
    // Every path is dropped first, so folders taken out of the list, or deleted, stop being
    // watched.
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    QStringList dirs;
    for (const QString& folder : std::as_const(m_folders)) {
        if (!QFileInfo(folder).isDir())
            continue;
        dirs.append(folder);
        // Every sub-folder is added too, because a directory watch reports only changes to that
        // folder's own entries.
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            dirs.append(it.next());
    }
    if (!dirs.isEmpty())
        m_watcher->addPaths(dirs);
}

void LibraryScanJob::scanNow()
{
    if (m_thread) {
        // The request is only remembered. Several requests during one scan collapse into the
        // single rerun started by the finished handler.
        m_again = true;
        return;
    }
    start();
}

void LibraryScanJob::start()
{
    m_again = false;
    m_cancel = std::make_shared<std::atomic_bool>(false);
    // These are copies because the lambda runs on the new thread and must not read members that
    // this thread may change.
    const QString index = m_indexPath;
    const QStringList folders = m_folders;
    const QString backups = m_backups;
    const auto cancel = m_cancel;
    // Queued progress lambdas check this pointer, so they do nothing once the job has been
    // destroyed.
    QPointer<LibraryScanJob> self(this);
    auto report = std::make_shared<ScanReport>();
    m_thread = QThread::create([=] {
        ScanOptions options;
        options.cancel = cancel.get();
        options.backups = backups;
        options.progress = [self](const ScanProgress& p) {
            QMetaObject::invokeMethod(
                self,
                [self, p] {
                    if (!self)
                        return;
                    emit self->progress(p.done, p.total);
                    // Progress is reported after each batch is written, so each report also tells
                    // views to reread the index.
                    emit self->rowsWritten();
                },
                Qt::QueuedConnection);
        };
        *report = LibraryScanner::scan(index, folders, options);
    });
    // With this as the context, the handler runs on this object's thread.
    connect(m_thread, &QThread::finished, this, [this, report] {
        m_thread->deleteLater();
        m_thread = nullptr;
        // Folders made since the last scan are watched too.
        watchFolders();
        emit finished(*report);
        if (m_again)
            start();
    });
    m_thread->start(QThread::LowPriority);
}
