/*
 * Brings the index in line with the log files. Each scan lists the *.KXL paths under the cleaned
 * roots and compares them with what index.known stores for the folders that exist. That gives jobs
 * for new, changed or previously failed files, plus a list of removed ones. Jobs run in chunks:
 * worker threads summarize the logs and read their tags files, then the calling thread copies
 * stored summaries for tag-only changes and writes the chunk in one call. Removed files go with
 * the first write, and RunSetups::update runs after the loop.
 */
#include "core/library/LibraryScanner.h"

#include "core/base/AppSettings.h"
#include "core/library/RunSetups.h"
#include "core/library/SidecarTags.h"
#include "core/logs/LogKeeper.h"
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <thread>

namespace LibraryScanner {

namespace {

// The settings key that holds the user's added folders.
const QString kFoldersKey = QStringLiteral("Library/Folders");

// Folders are made absolute and cleaned, so a relative path or one with ".." or a trailing
// separator compares equal as a string.
QString cleanFolder(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

qint64 sidecarTime(const QString& log)
{
    const QFileInfo f(SidecarTags::pathFor(log));
    // This is 0 without a tags file. The scan compares it with the stored sidecarMs, so creating
    // or deleting a tags file counts as a change.
    return f.exists() ? f.lastModified().toMSecsSinceEpoch() : 0;
}

// Runs work(i) for i in [0, n) on up to `threads` threads, this one included.
void parallelFor(int n, int threads, const std::function<void(int)>& work)
{
    // Workers take indices from one shared atomic counter, so each i runs exactly once, whichever
    // thread takes it.
    std::atomic_int next{0};
    auto run = [&] {
        for (int i = next++; i < n; i = next++)
            work(i);
    };
    std::vector<std::thread> pool;
    // This starts min(threads, n) - 1 extra threads. With n = 3 and threads = 8, that is two extra
    // threads plus this one; with n = 0 or threads = 1, there are none.
    for (int t = 1; t < std::min(threads, n); ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& t : pool)
        t.join();
}

} // namespace

QStringList addedFolders() { return openAppSettings()->value(kFoldersKey).toStringList(); }

void setAddedFolders(const QStringList& folders) { openAppSettings()->setValue(kFoldersKey, folders); }

QStringList defaultFolders()
{
    // The logs folder always comes first. Blank added entries, and ones equal to an earlier folder
    // after cleaning, are skipped.
    QStringList out{cleanFolder(LogKeeper::storedFolder(*openAppSettings()))};
    for (const QString& f : addedFolders())
        if (!f.trimmed().isEmpty() && !out.contains(cleanFolder(f)))
            out.append(cleanFolder(f));
    return out;
}

QStringList listLogs(const QStringList& folders, QStringList* missing)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QString dir = cleanFolder(folder);
        // A missing or unreadable folder is reported, not listed.
        if (!QFileInfo(dir).isDir() || !QFileInfo(dir).isReadable()) {
            if (missing)
                missing->append(dir);
            continue;
        }
        // Unreadable files are listed too (System: a link whose file is gone), each with its reason.
        QDirIterator all(dir, {QStringLiteral("*.KXL")}, QDir::Files | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
        while (all.hasNext()) {
            const QString path = QDir::cleanPath(all.next());
            // Roots /a and /a/b would both yield /a/b/x.KXL; the set keeps one copy.
            if (!seen.contains(path)) {
                seen.insert(path);
                out.append(path);
            }
        }
    }
    return out;
}

ScanReport scan(LibraryIndex& index, const QStringList& folders, const ScanOptions& options)
{
    ScanReport report;
    QStringList roots;
    for (const QString& f : folders)
        roots.append(cleanFolder(f));
    const QStringList files = listLogs(roots, &report.missingFolders);
    report.files = int(files.size());
    QStringList present;
    for (const QString& r : roots)
        if (!report.missingFolders.contains(r))
            present.append(r);
    // Only present roots are asked for, so runs under a missing folder are not in known and are
    // never counted as removed.
    const QHash<QString, LibraryIndex::Known> known = index.known(present);

    // What must be read: new files, changed ones, and those that failed before.
    struct Job {
        QString file;
        bool isNew = false;
        bool logChanged = false;
        qint64 sidecarMs = 0;
    };
    std::vector<Job> jobs;
    QSet<QString> listed;
    for (const QString& file : files) {
        listed.insert(file);
        const QFileInfo info(file);
        const qint64 sidecar = sidecarTime(file);
        const auto k = known.constFind(file);
        if (k == known.cend()) {
            jobs.push_back({file, true, true, sidecar});
            continue;
        }
        // A stored failure counts as a change, so a file that could not be read is read again on
        // every scan.
        const bool logChanged =
            k->failed || k->size != info.size() || k->modifiedMs != info.lastModified().toMSecsSinceEpoch();
        // When only the tags file time differs, the job has logChanged false.
        if (logChanged || k->sidecarMs != sidecar)
            jobs.push_back({file, false, logChanged, sidecar});
    }
    QStringList removed;
    for (auto k = known.cbegin(); k != known.cend(); ++k)
        if (!listed.contains(k.key()))
            removed.append(k.key());

    const int threads = options.threads > 0 ? options.threads : std::max(1, QThread::idealThreadCount());
    // The chunk is at least 8 files and twice the thread count: 4 threads give 8, 12 threads give
    // 24. Each chunk is one write and one progress report.
    const int chunk = std::max(8, threads * 2);
    ScanProgress progress{0, int(jobs.size()), {}};
    bool first = true;
    // first forces one pass even with no jobs, so removed files are still dropped.
    for (size_t at = 0; at < jobs.size() || first; at += size_t(chunk)) {
        first = false;
        // Chunks already written stay written. A cancel seen before the first chunk drops nothing.
        if (options.cancel && options.cancel->load()) {
            report.cancelled = true;
            break;
        }
        // min(at, size) keeps the no-jobs pass from underflowing: 0 jobs give n = 0. With 20 jobs
        // and a chunk of 8, n is 8, 8 and then 4.
        const int n = int(std::min(jobs.size() - std::min(at, jobs.size()), size_t(chunk)));
        std::vector<LibraryIndex::Write> writes(static_cast<size_t>(n));
        parallelFor(n, threads, [&](int i) {
            const Job& job = jobs[at + size_t(i)];
            LibraryIndex::Write& w = writes[size_t(i)];
            // For a tag-only change, the summary stays default here and is filled from the index
            // below.
            if (job.logChanged)
                w.row.summary = summarizeLog(job.file);
            SidecarTags::Tags tags;
            // When no tags file was read, tagsFromSidecar is false, and write keeps the stored
            // tags.
            w.tagsFromSidecar = SidecarTags::read(job.file, &tags);
            w.row.tags = tags.tags;
            w.row.comment = tags.comment;
            w.row.sidecarMs = job.sidecarMs;
        });
        // Only the tags file changed: the stored summary stays (read on this thread: the
        // connection is this thread's).
        for (int i = 0; i < n; ++i) {
            const Job& job = jobs[at + size_t(i)];
            LibraryIndex::Write& w = writes[size_t(i)];
            if (!job.logChanged)
                if (const auto stored = index.row(job.file))
                    w.row.summary = stored->summary;
            if (job.isNew)
                ++report.added;
            else
                ++report.changed;
            // A summary copied from the index that was already failed counts as failed again.
            if (!w.row.summary.ok())
                ++report.failed;
        }
        // Removed files are passed only with the first chunk, so they are dropped once.
        const QStringList drop = at == 0 ? removed : QStringList();
        // On a write error the scan returns at once with the counts so far, skipping
        // RunSetups::update.
        if (!index.write(writes, drop)) {
            report.error = index.error();
            return report;
        }
        report.removed = int(removed.size());
        progress.done += n;
        if (n > 0)
            progress.file = jobs[at + size_t(n) - 1].file;
        if (options.progress && n > 0)
            options.progress(progress);
    }
    RunSetups::update(index, options.backups);
    return report;
}

ScanReport scan(const QString& indexPath, const QStringList& folders, const ScanOptions& options)
{
    // The connection is opened on the calling thread, the one that scan then uses.
    LibraryIndex index(indexPath);
    if (!index.open()) {
        ScanReport report;
        report.error = index.error();
        return report;
    }
    return scan(index, folders, options);
}

} // namespace LibraryScanner
