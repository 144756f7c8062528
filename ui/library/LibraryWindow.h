#pragma once
// The Library window: every run of the log folders in one sortable table, filtered by text
// (file name, notes, tags, comment), mode, tag and date; the best laps of the runs listed; a
// run's details, tags and setup; a run opened in the viewer, or two ticked runs compared there.
// Scans run in the background (LibraryScanJob), so the window answers throughout.
#include "core/base/UserPrompts.h"
#include "core/library/LibraryIndex.h"
#include "core/library/LibraryScanner.h"
#include <QMainWindow>
#include <QTimer>
#include <memory>

class LibraryScanJob;
class LibraryTableModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

class LibraryWindow : public QMainWindow {
    Q_OBJECT
public:
    // indexPath: the index to use (the default one when empty). Deletes itself when closed.
    explicit LibraryWindow(UserPrompts& prompts, const QString& indexPath = {}, QWidget* parent = nullptr);
    ~LibraryWindow() override;

    LibraryTableModel& model() { return *m_model; }
    LibraryScanJob& scanJob() { return *m_job; }
    // The filter the controls make.
    LibraryFilter filter() const;
    // Reads the index again with the filter.
    void refresh();

    QLineEdit* Search = nullptr;
    QComboBox* ModeFilter = nullptr;
    QComboBox* TagFilter = nullptr;
    QCheckBox* DateFilter = nullptr;
    QDateEdit* FromDate = nullptr;
    QDateEdit* ToDate = nullptr;
    QTableView* Runs = nullptr;
    QLabel* BestLaps = nullptr;
    QPlainTextEdit* Details = nullptr;
    QLineEdit* TagsEdit = nullptr;
    QLineEdit* CommentEdit = nullptr;
    QPushButton* SaveTags = nullptr;
    QPushButton* OpenRun = nullptr;
    QPushButton* CompareRuns = nullptr;
    QPushButton* ScanNow = nullptr;
    QPushButton* AddFolder = nullptr;
    QLabel* Folders = nullptr;
    QProgressBar* ScanProgress = nullptr;
    QLabel* ScanStatus = nullptr;

signals:
    void openRun(const QString& file);
    // The first ticked run in the viewer, the second laid over it as the reference.
    void compareRuns(const QString& run, const QString& reference);

private:
    void build();
    void showDetails();
    void saveTags();
    void addFolder();
    void openCurrent();
    void compareTicked();
    void scanFinished(const ScanReport& report);
    void showFolders();
    const LibraryRow* currentRow() const;

    UserPrompts& m_prompts;
    LibraryIndex m_index;
    LibraryTableModel* m_model;
    QSortFilterProxyModel* m_sorted;
    LibraryScanJob* m_job;
    QTimer m_refreshSoon; // while a scan writes: at most a few refreshes a second
    bool m_sized = false;
};
