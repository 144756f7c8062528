#pragma once
// Restore Backup's list: the connected dash's backups newest first (date and time, kind, why it
// was taken, the dash's state then, and how many bytes differ from the dash now), the one a
// restore would take already chosen; backups of other dashes in a list of their own below.
#include "core/work/BackupCatalogue.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

class BackupListDialog : public QDialog {
    Q_OBJECT
public:
    BackupListDialog(const QList<BackupEntry>& entries, const QList<int>& differing, const ByteText& dashId, int chosen,
                     QWidget* parent = nullptr);

    // The entry picked (an index into the list given), -1 when none is.
    int picked() const;

    QTreeWidget* OwnBackups = nullptr;
    QTreeWidget* OtherBackups = nullptr;
    QPushButton* restoreChosen = nullptr;
    QPushButton* restoreCancel = nullptr;

private:
    void pickFrom(QTreeWidget* list);
    int m_picked = -1;
};

// Asks through the dialog, over the given window.
class DialogBackupChooser : public BackupChooser {
public:
    explicit DialogBackupChooser(QWidget* parent) : m_parent(parent) { }
    int chooseBackup(const QList<BackupEntry>& entries, const QList<int>& differing, const ByteText& dashId,
                     int chosen) override;

private:
    QWidget* m_parent;
};
