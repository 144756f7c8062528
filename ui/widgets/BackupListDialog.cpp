/*
 * Lets the user pick one backup to restore from two single-selection lists: entries whose Dash ID
 * matches the connected dash, and all the others. The others' list gets an extra Dash ID column
 * and is hidden when it is empty. Each row keeps its position in the given entry list under
 * IndexRole, so the pick maps back to that list whichever tree holds it. pickFrom keeps at most
 * one row selected across both trees and enables Restore only while m_picked holds an index.
 * DialogBackupChooser runs the dialog modally and returns that index, or -1 on Cancel.
 */
#include "ui/widgets/BackupListDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Role on column 0 that holds the entry's index into the constructor's list; the preselection loop
// and pickFrom read it back.
constexpr int IndexRole = Qt::UserRole;

// Columns run Taken, Kind, Why, State, Bytes differing, then Dash ID only when withDashId, then
// File. add must append its cells in the same order and with the same flag.
QTreeWidget* list(const char* name, bool withDashId, QWidget* parent)
{
    auto* t = new QTreeWidget(parent);
    t->setObjectName(QLatin1String(name));
    t->setRootIsDecorated(false);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList headers{QStringLiteral("Taken"), QStringLiteral("Kind"), QStringLiteral("Why"), QStringLiteral("State"),
                        QStringLiteral("Bytes differing")};
    if (withDashId)
        headers.append(QStringLiteral("Dash ID"));
    headers.append(QStringLiteral("File"));
    t->setHeaderLabels(headers);
    t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

// index is the entry's position in the full list, not its row, so entry 3 may sit in row 0 of the
// other list. Column 4 is the differing count in both layouts. A state label that is not known is
// shown in red.
void add(QTreeWidget* t, const BackupEntry& e, int differing, int index, bool withDashId)
{
    QStringList cells{e.label.when.toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss")),
                      toDisplay(BackupLabel::kindName(e.label.kind)), toDisplay(e.label.why),
                      toDisplay(e.label.stateName()), QString::number(differing)};
    if (withDashId)
        cells.append(toDisplay(e.label.dashId));
    cells.append(QFileInfo(e.path).fileName());
    auto* item = new QTreeWidgetItem(t, cells);
    item->setData(0, IndexRole, index);
    item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    item->setToolTip(0, e.path);
    if (!e.label.known())
        item->setForeground(3, QColor(0xC0, 0x30, 0x30));
}

} // namespace

BackupListDialog::BackupListDialog(const QList<BackupEntry>& entries, const QList<int>& differing,
                                   const ByteText& dashId, int chosen, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BackupList"));
    setWindowTitle(QStringLiteral("Restore Backup"));
    setModal(true);
    auto* ownTitle =
        new QLabel(QStringLiteral("Backups of this dash (Dash ID %1), newest first:").arg(toDisplay(dashId)), this);
    OwnBackups = list("OwnBackups", false, this);
    auto* otherTitle = new QLabel(QStringLiteral("Backups of other dashes (burned into this dash only if you say so "
                                                 "again):"),
                                  this);
    OtherBackups = list("OtherBackups", true, this);
    // differing.value(i) gives 0 when the counts list is shorter than entries.
    for (int i = 0; i < entries.size(); ++i) {
        const bool own = entries[i].label.dashId == dashId;
        add(own ? OwnBackups : OtherBackups, entries[i], differing.value(i), i, !own);
    }
    otherTitle->setVisible(OtherBackups->topLevelItemCount() > 0);
    OtherBackups->setVisible(OtherBackups->topLevelItemCount() > 0);
    // Only the own list is searched, so a chosen index that belongs to another dash leaves nothing
    // preselected. This happens before the connects below, so pickFrom is called at the end of the
    // constructor to take it into account.
    if (chosen >= 0)
        for (int r = 0; r < OwnBackups->topLevelItemCount(); ++r)
            if (OwnBackups->topLevelItem(r)->data(0, IndexRole).toInt() == chosen)
                OwnBackups->setCurrentItem(OwnBackups->topLevelItem(r));
    // One choice across the two lists.
    connect(OwnBackups, &QTreeWidget::itemSelectionChanged, this, [this] { pickFrom(OwnBackups); });
    connect(OtherBackups, &QTreeWidget::itemSelectionChanged, this, [this] { pickFrom(OtherBackups); });

    restoreChosen = new QPushButton(QStringLiteral("&Restore the chosen backup"), this);
    restoreChosen->setObjectName(QStringLiteral("restoreChosen"));
    restoreCancel = new QPushButton(QStringLiteral("Cancel"), this);
    restoreCancel->setObjectName(QStringLiteral("restoreCancel"));
    // Cancel is the default button, so Return alone does not restore.
    restoreCancel->setDefault(true);
    connect(restoreChosen, &QPushButton::clicked, this, &QDialog::accept);
    connect(restoreCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only the own list accepts on a double-click; a backup of another dash needs the Restore
    // button.
    connect(OwnBackups, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(restoreChosen);
    buttons->addWidget(restoreCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ownTitle);
    layout->addWidget(OwnBackups, 2);
    layout->addWidget(otherTitle);
    layout->addWidget(OtherBackups, 1);
    layout->addLayout(buttons);
    resize(900, 420);
    // Sets m_picked from the preselected row, or -1, and sets the Restore button's enabled state
    // to match.
    pickFrom(OwnBackups);
}

// Example: a row in OtherBackups is selected while OwnBackups holds the pick. OtherBackups' change
// clears OwnBackups with its signals blocked, so OwnBackups' own pickFrom does not run, and
// m_picked becomes that row's index. When from loses its selection, m_picked drops to -1 only if
// the other tree has no selected current item either.
void BackupListDialog::pickFrom(QTreeWidget* from)
{
    QTreeWidget* other = from == OwnBackups ? OtherBackups : OwnBackups;
    const QTreeWidgetItem* item = from->currentItem();
    if (item && item->isSelected()) {
        const QSignalBlocker block(other);
        other->clearSelection();
        other->setCurrentItem(nullptr);
        m_picked = item->data(0, IndexRole).toInt();
    } else if (!other->currentItem() || !other->currentItem()->isSelected()) {
        m_picked = -1;
    }
    restoreChosen->setEnabled(m_picked >= 0);
}

int BackupListDialog::picked() const { return m_picked; }

int DialogBackupChooser::chooseBackup(const QList<BackupEntry>& entries, const QList<int>& differing,
                                      const ByteText& dashId, int chosen)
{
    BackupListDialog dialog(entries, differing, dashId, chosen, m_parent);
    // exec blocks until Restore, a double-click, Cancel or closing the window; anything but
    // acceptance returns -1.
    return dialog.exec() == QDialog::Accepted ? dialog.picked() : -1;
}
