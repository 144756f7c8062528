#pragma once
// Keeping what the dash gave us: a completed upload is written at once, and an upload that ended
// early keeps the pages it had received. In the logs folder the names come from the upload's
// start time (2026-03-14_09-05-07_all.KXL, …_last.KXL, …_partial.KXL); dashctl keeps a log under
// the name it was given (NAME, and NAME.partial.KXL for a cut). What the user is told comes back
// as data, so the windows and the command line only show it.
#include "core/base/ByteText.h"
#include <QDateTime>
#include <QString>
#include <functional>

class QSettings;

// Why an upload ended before the dash's end byte.
enum class CutReason { PortFailed, Silent, ReceiveError, Disconnected };

// An upload that ended early: the header and the pages received whole, as the end byte would
// have left them.
struct UploadCut {
    CutReason reason = CutReason::Disconnected;
    int pages = 0;
    ByteText log; // empty when no page had started
    QDateTime start; // the upload's start time (the header's)
    double silentSeconds = 0; // CutReason::Silent: how long the dash said nothing
    int eventCode = 0; // CutReason::ReceiveError: the receive notification's code
};

struct KeptLog {
    // InMemory: a keeper that writes nothing left a completed log in memory only.
    enum class Outcome { Saved, Failed, InMemory, NothingToKeep };
    Outcome outcome = Outcome::NothingToKeep;
    QString path; // where it was (or would have been) written
    QString reason; // why it could not be written
    QString message; // what the user is told
    bool saved() const { return outcome == Outcome::Saved; }
};

class LogKeeper {
public:
    // Writes nothing: a completed log stays in memory only, and an upload cut off keeps nothing
    // (the log in memory stays as it was).
    LogKeeper() = default;
    // Dated names in the folder the function gives; it is asked at each upload, so a folder
    // changed in the viewer applies to the next upload.
    static LogKeeper inFolder(std::function<QString()> folder);
    // The folder of the user's settings ([Logs] Folder=), else defaultFolder().
    static LogKeeper inStoredFolder();
    // NAME for a complete upload, NAME.partial.KXL (a .KXL ending of NAME dropped) for a cut.
    static LogKeeper asFile(const QString& name);

    KeptLog keepComplete(const ByteText& log, const QDateTime& start, bool allLogs) const;
    KeptLog keepPartial(const UploadCut& cut) const;

    // The name of a kept log: "yyyy-MM-dd_HH-mm-ss_" + tag + ".KXL".
    static QString datedName(const QDateTime& start, const QString& tag);
    // What ended the upload, as the messages put it ("the cable was pulled").
    static QString cutCause(const UploadCut& cut);

    // ~/Documents/Quarvelin Logs, from the platform's documents folder.
    static QString defaultFolder();
    static QString storedFolder(QSettings& settings);
    static void storeFolder(QSettings& settings, const QString& folder);

private:
    enum class Mode { Memory, Folder, File };
    LogKeeper(Mode mode, std::function<QString()> folder, QString name);
    // A path in the folder that no earlier log holds: name, then name_2, name_3 ...
    static QString freePath(const QString& folder, const QString& name);
    KeptLog write(const QString& path, const QString& folderToMake, const ByteText& log) const;
    QString pathFor(const QDateTime& start, const QString& tag, QString* folder) const;

    Mode m_mode = Mode::Memory;
    std::function<QString()> m_folder;
    QString m_name;
};
