#pragma once
// Answers Restore Backup's list when it shows: records what it offered and picks a backup by its
// file name (an empty name takes the row chosen already; none: cancels).
#include "ui/widgets/BackupListDialog.h"
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

struct BackupListPicker {
    std::optional<QString> pick; // the file to pick; empty: the preselected row; unset: cancel
    QStringList own, other; // the file names each list offered, top first
    QString preselected; // the file name chosen when the list opened
    bool shown = false;

    void arm()
    {
        QTimer::singleShot(20, [this] { look(); });
    }

private:
    static QStringList names(QTreeWidget* t)
    {
        QStringList n;
        for (int r = 0; r < t->topLevelItemCount(); ++r)
            n.append(t->topLevelItem(r)->text(t->columnCount() - 1));
        return n;
    }
    void look()
    {
        auto* dialog = qobject_cast<BackupListDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            arm();
            return;
        }
        shown = true;
        own = names(dialog->OwnBackups);
        other = names(dialog->OtherBackups);
        if (QTreeWidgetItem* current = dialog->OwnBackups->currentItem())
            preselected = current->text(dialog->OwnBackups->columnCount() - 1);
        if (!pick) {
            dialog->restoreCancel->click();
            return;
        }
        for (QTreeWidget* t : {dialog->OwnBackups, dialog->OtherBackups})
            for (int r = 0; r < t->topLevelItemCount() && !pick->isEmpty(); ++r)
                if (t->topLevelItem(r)->text(t->columnCount() - 1) == *pick)
                    t->setCurrentItem(t->topLevelItem(r));
        dialog->restoreChosen->click();
    }
};
