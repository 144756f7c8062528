#pragma once
// The library's index: an SQLite database (Qt SQL) with one row per log file and its channels'
// ranges; summaries only, never samples. The log files stay the truth: the database can be
// deleted at any time and is rebuilt from them (and from the tags files beside them). WAL
// journal, so readers never wait for a scan; a schema version with a migration path; a damaged
// database is set aside and built afresh. Every statement binds its values: file names and
// search text never become SQL.
//
// One object is one connection and belongs to the thread that opened it.
#include "core/library/LibraryRow.h"
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

class LibraryIndex {
public:
    static constexpr int SchemaVersion = 1;

    // GenericDataLocation/Quarvelin/DashEditor/library.db
    static QString defaultPath();

    explicit LibraryIndex(const QString& path = {});
    ~LibraryIndex();
    LibraryIndex(const LibraryIndex&) = delete;
    LibraryIndex& operator=(const LibraryIndex&) = delete;

    // Opens (creating or migrating) the database. False with error() set when it cannot.
    bool open();
    bool isOpen() const { return m_open; }
    const QString& path() const { return m_path; }
    const QString& error() const { return m_error; }
    // Whether open() found a damaged database and started a new one.
    bool rebuilt() const { return m_rebuilt; }

    // What a scan compares with the folder: by file, under these folders (all when empty).
    struct Known {
        qint64 size = 0;
        qint64 modifiedMs = 0;
        qint64 sidecarMs = 0;
        bool failed = false;
    };
    QHash<QString, Known> known(const QStringList& folders = {}) const;

    // Writes the rows and drops the removed files in one transaction. Tags and comment are taken
    // from a row only when its tags file was read (tagsFromSidecar), else the stored ones stay.
    struct Write {
        LibraryRow row;
        bool tagsFromSidecar = false;
    };
    bool write(const std::vector<Write>& rows, const QStringList& removed);

    std::vector<LibraryRow> rows(const LibraryFilter& filter = {}) const;
    std::optional<LibraryRow> row(const QString& file) const;
    // The fastest complete lap among the runs of the filter.
    std::optional<LibraryRow> bestLap(const LibraryFilter& filter = {}) const;
    std::vector<ChannelSummary> channels(const QString& file) const;
    QStringList allTags() const;
    int count() const;

    // Stores the tags and comment of a run, in the index and in the tags file beside the log.
    // Returns why it could not (the index keeps them even when the file cannot be written).
    QString setTags(const QString& file, const QStringList& tags, const QString& comment);
    // Sets the setup of runs (after the burn history changed).
    bool setSetups(const std::vector<std::pair<QString, RunSetup>>& setups);

private:
    bool openConnection();
    bool switchToWal();
    bool migrate();
    bool exec(const QString& sql);
    void closeConnection();

    QString m_path;
    QString m_connection;
    QString m_error;
    bool m_open = false;
    bool m_rebuilt = false;
};
