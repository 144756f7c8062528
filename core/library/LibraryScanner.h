#pragma once
// Brings the index in line with the folders: new and changed log files are read (several at a
// time), vanished ones dropped, unchanged ones left alone (a rescan with nothing changed only
// lists the folders and compares sizes and times). A file that cannot be read is listed with its
// reason and read again at each scan. Runs on whatever thread calls it, with its own connection.
#include "core/library/LibraryIndex.h"
#include <QStringList>
#include <atomic>
#include <functional>

struct ScanProgress {
    int done = 0; // files read so far
    int total = 0; // files to read
    QString file; // the last one read
};

struct ScanReport {
    int files = 0; // log files in the folders
    int added = 0;
    int changed = 0;
    int removed = 0;
    int failed = 0; // listed with a reason
    QStringList missingFolders; // not there (or not readable): their runs are kept
    QString error; // the index could not be opened or written
    bool cancelled = false;
    bool ok() const { return error.isEmpty(); }
};

struct ScanOptions {
    std::function<void(const ScanProgress&)> progress; // on the scanning thread
    const std::atomic_bool* cancel = nullptr;
    int threads = 0; // 0: one per core
    QString backups; // where burns.log and the backups are (empty: the default folder)
};

namespace LibraryScanner {

// The folders a library covers: the logs folder and those the user added ([Library] Folders).
QStringList defaultFolders();
QStringList addedFolders();
void setAddedFolders(const QStringList& folders);

// The *.KXL files under the folders (sub-folders included), as absolute paths.
QStringList listLogs(const QStringList& folders, QStringList* missing = nullptr);

ScanReport scan(LibraryIndex& index, const QStringList& folders, const ScanOptions& options = {});
// Opens the index at indexPath (the default one when empty) on this thread and scans.
ScanReport scan(const QString& indexPath, const QStringList& folders, const ScanOptions& options = {});

} // namespace LibraryScanner
