// The Library window offscreen, by object name: the runs of the logs folder listed after the
// background scan, the filters, the best laps of the runs listed, new and vanished files picked
// up without a scan being asked for, tags, an added folder, and the hand-over to the viewer.
#include "core/library/LibraryScanJob.h"
#include "core/library/LibraryScanner.h"
#include "core/library/LibraryTableModel.h"
#include "core/library/SidecarTags.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogKeeper.h"
#include "support/RecordingPrompts.h"
#include "support/SeasonLogs.h"
#include "ui/library/LibraryWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// Each slot runs on a fresh window that init builds over a five-log season in the logs folder;
// cleanup deletes the window, and the next init replaces the temporary folder that holds its
// database.
class TestLibraryWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Each test gets a new temporary folder, so each window opens its own index database and
        // no rows carry over from an earlier test.
        m_dir = std::make_unique<QTemporaryDir>();
        m_logs = LogKeeper::defaultFolder(); // HOME is the test's own
        // Clears the added folders, so the two logs that addedFolderIsScanned adds are not listed
        // in later tests.
        LibraryScanner::setAddedFolders({});
        // The logs folder is emptied first, so exactly the five season logs are listed.
        QDir(m_logs).removeRecursively();
        // Logs 0 to 4: log 2 is the only drag-strip run (i % 3 == 2), and the others are lap
        // sessions.
        m_files = season::writeSeason(m_logs, 5);
        // A NOTES line on log 3 gives one run text that the search in filtersAndBestLaps finds
        // with "WING", typed in the other case.
        QVERIFY(writeLogFile(m_files[3], "NOTES: new rear wing\r\n\r\n" + readLogFile(m_files[3]).dataLog));
        m_window = new LibraryWindow(m_prompts, m_dir->filePath(QStringLiteral("library.db")));
        // Shortens the scan job's settle time, so files that appear or vanish are picked up well
        // within the tests' waits.
        m_window->scanJob().setSettleTime(50);
        m_window->show();
        // Waits up to 20 s for all five rows and then for the scan to end, so every test starts on
        // a finished scan.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->model().rowCount(), 5, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->scanJob().running(), 20000);
    }
    void cleanup()
    {
        // The window is owned here as a raw pointer; the pointer is reset so a later delete finds
        // null.
        delete m_window;
        m_window = nullptr;
    }

    void filtersAndBestLaps()
    {
        auto* runs = m_window->findChild<QTableView*>(QStringLiteral("Runs"));
        QVERIFY(runs);
        QCOMPARE(runs->model()->rowCount(), 5);
        // Only log 3 carries the note, so the search leaves one row.
        m_window->findChild<QLineEdit*>(QStringLiteral("Search"))->setText(QStringLiteral("WING"));
        QCOMPARE(runs->model()->rowCount(), 1);
        m_window->findChild<QLineEdit*>(QStringLiteral("Search"))->clear();
        auto* mode = m_window->findChild<QComboBox*>(QStringLiteral("ModeFilter"));
        // Among logs 0 to 4 only log 2 is a drag-strip run.
        mode->setCurrentIndex(mode->findText(QStringLiteral("Drag strip")));
        QCOMPARE(runs->model()->rowCount(), 1); // log 2
        // Back to the first entry, which lists all five again for the best-lap label.
        mode->setCurrentIndex(0);

        // The best lap of the runs listed, from their own lap lists.
        double best = 1e9;
        // The expected best is the shortest lap over every lap list of the five files, worked out
        // apart from the window.
        for (const QString& f : std::as_const(m_files))
            for (double t : summarizeLog(f).lapTimes)
                best = std::min(best, t);
        const QString label = m_window->findChild<QLabel*>(QStringLiteral("BestLaps"))->text();
        // The label ranks the best lap first, as "1. " followed by the time with one decimal and "
        // s".
        QVERIFY2(label.contains(QStringLiteral("1. ") + QString::number(best, 'f', 1) + QStringLiteral(" s")),
                 qPrintable(label));
    }

    void newAndVanishedFilesShowWithoutAScan()
    {
        const QString added = QDir(m_logs).filePath(QStringLiteral("late.KXL"));
        // A sixth file in the watched folder must show as a sixth row without any scan being asked
        // for.
        QVERIFY(writeLogFile(added, season::logOf(7)));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->model().rowCount(), 6, 20000);
        // Removing log 0 must bring the count back to five the same way.
        QVERIFY(QFile::remove(m_files[0]));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->model().rowCount(), 5, 20000);
    }

    void tagsTicksAndTheViewer()
    {
        auto* runs = m_window->findChild<QTableView*>(QStringLiteral("Runs"));
        auto* compare = m_window->findChild<QPushButton*>(QStringLiteral("CompareRuns"));
        // With no run ticked, Compare is disabled.
        QVERIFY(!compare->isEnabled());
        LibraryTableModel& model = m_window->model();
        // Row 1 is ticked before row 0; the signal below carries the runs in that order.
        QVERIFY(model.setData(model.index(1, LibraryTableModel::Tick), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(model.setData(model.index(0, LibraryTableModel::Tick), Qt::Checked, Qt::CheckStateRole));
        // Two ticked runs enable Compare.
        QVERIFY(compare->isEnabled());
        QSignalSpy compared(m_window, &LibraryWindow::compareRuns);
        compare->click();
        QCOMPARE(compared.size(), 1);
        // The first argument is the run ticked first (row 1), the second the run ticked after it
        // (row 0).
        QCOMPARE(compared[0][0].toString(), model.rowAt(1)->file());
        QCOMPARE(compared[0][1].toString(), model.rowAt(0)->file());

        runs->selectRow(2);
        // The tooltip of the File column holds the full path that the window hands on.
        const QString file = runs->model()->index(2, LibraryTableModel::File).data(Qt::ToolTipRole).toString();
        QSignalSpy opened(m_window, &LibraryWindow::openRun);
        m_window->findChild<QPushButton*>(QStringLiteral("OpenRun"))->click();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toString(), file);

        // "fast; wet" is split at the semicolon and trimmed into two tags.
        m_window->findChild<QLineEdit*>(QStringLiteral("TagsEdit"))->setText(QStringLiteral("fast; wet"));
        m_window->findChild<QLineEdit*>(QStringLiteral("CommentEdit"))->setText(QStringLiteral("soft tyres"));
        m_window->findChild<QPushButton*>(QStringLiteral("SaveTags"))->click();
        SidecarTags::Tags kept;
        // The tags and comment are kept in a sidecar for the run's file, read back here apart from
        // the window.
        QVERIFY(SidecarTags::read(file, &kept));
        QCOMPARE(kept.tags, (QStringList{QStringLiteral("fast"), QStringLiteral("wet")}));
        QCOMPARE(kept.comment, QStringLiteral("soft tyres"));
        auto* tag = m_window->findChild<QComboBox*>(QStringLiteral("TagFilter"));
        // The new tag must be offered at an index above the filter's first entry.
        QVERIFY(tag->findData(QStringLiteral("wet")) > 0);
        tag->setCurrentIndex(tag->findData(QStringLiteral("wet")));
        // Only the run just tagged carries "wet".
        QCOMPARE(runs->model()->rowCount(), 1);
    }

    void addedFolderIsScanned()
    {
        const QString team = m_dir->filePath(QStringLiteral("team"));
        // Two logs in a second folder; the folder prompt answers with it.
        season::writeSeason(team, 2);
        m_prompts.folderNames << team;
        m_window->findChild<QPushButton*>(QStringLiteral("AddFolder"))->click();
        // Five logs from the logs folder plus the two added ones make seven rows.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->model().rowCount(), 7, 20000);
        QVERIFY(m_window->findChild<QLabel*>(QStringLiteral("Folders"))->text().contains(team));
    }

    // Closing the window while it scans stops the scan at its next batch; the index stays whole
    // and the next window lists every run.
    void closingDuringAScan()
    {
        const QString db = m_dir->filePath(QStringLiteral("closing.db"));
        // The window is deleted straight after construction, while its scan on this database has
        // just begun.
        delete new LibraryWindow(m_prompts, db); // its scan has just started
        // A second window on the same database must list all five runs, so the stopped scan left
        // the index usable.
        auto* again = new LibraryWindow(m_prompts, db);
        QTRY_COMPARE_WITH_TIMEOUT(again->model().rowCount(), 5, 20000);
        delete again;
    }

private:
    // The prompts are shared by every test; addedFolderIsScanned queues the folder name it expects
    // to be asked for.
    RecordingPrompts m_prompts;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_logs;
    QStringList m_files;
    // Created in init and deleted in cleanup.
    LibraryWindow* m_window = nullptr;
};

QTEST_MAIN(TestLibraryWindow)
#include "TestLibraryWindow.moc"
