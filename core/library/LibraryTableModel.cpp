/*
 * Shows LibraryRow values as a flat table with a check box in the Tick column. Ticks are kept by
 * file path in m_ticked, not by row number, so they survive sorting and new row sets. setRows
 * replaces every row in one reset and keeps only the ticks whose file is still present. data
 * serves display text, and under SortRole raw values: dates, seconds and numbers, with missing
 * best laps sorting last.
 */
#include "core/library/LibraryTableModel.h"

#include "core/base/TextFormat.h"
#include "core/logs/LogMarkers.h"
#include <QFileInfo>

namespace {
// Seconds are shown with one decimal, for example 83.456 as 83.5.
QString seconds(double s) { return toDisplay(formatNumber(s, "##0.0")); }
} // namespace

void LibraryTableModel::setRows(std::vector<LibraryRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    QStringList still;
    // Ticks keep their order, and a tick stays only if some new row has the same file.
    for (const QString& f : std::as_const(m_ticked))
        if (std::any_of(m_rows.begin(), m_rows.end(), [&](const LibraryRow& r) { return r.file() == f; }))
            still.append(f);
    // Comparing the lists catches dropped ticks. ticksChanged is sent after endResetModel, so
    // listeners see the new rows.
    const bool changed = still != m_ticked;
    m_ticked = still;
    endResetModel();
    if (changed)
        emit ticksChanged();
}

const LibraryRow* LibraryTableModel::rowAt(int row) const
{
    // An out-of-range row gives nullptr, so data and setData return nothing for it.
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

QStringList LibraryTableModel::tickedFiles() const { return m_ticked; }

int LibraryTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int LibraryTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns; }

QVariant LibraryTableModel::data(const QModelIndex& index, int role) const
{
    const LibraryRow* r = rowAt(index.row());
    if (!r)
        return {};
    const LogSummary& s = r->summary;
    if (index.column() == Tick && role == Qt::CheckStateRole)
        return m_ticked.contains(r->file()) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::ToolTipRole) {
        if (index.column() == File)
            return r->file();
        // The fault text is the tooltip of the Error column and of every cell in a failed row.
        // Other cells of a good row have none.
        if (index.column() == Error || !s.ok())
            return s.error;
        return {};
    }
    // Roles other than these give an empty value.
    if (role != Qt::DisplayRole && role != SortRole)
        return {};
    const bool sort = role == SortRole;
    switch (Column(index.column())) {
    case Tick: return sort ? QVariant(m_ticked.contains(r->file())) : QVariant();
    // Sorting uses the QDateTime itself. The display uses the header date, or the upload time when
    // there is none.
    case Date: return sort ? QVariant(r->when()) : QVariant(toDisplay(formatDateTime(r->when(), "yyyy-mm-dd hh:mm")));
    case File: return QFileInfo(r->file()).fileName();
    case Mode:
        return s.mode == LogSummary::Mode::Lap    ? QStringLiteral("Lap")
               : s.mode == LogSummary::Mode::Drag ? QStringLiteral("Drag strip")
                                                  : QString();
    case Duration: return sort ? QVariant(s.durationS) : QVariant(seconds(s.durationS));
    case Laps: return s.laps;
    case BestLap:
        // 1e300 sorts a run without a lap time after every real time in ascending order.
        if (!s.bestLapS)
            return sort ? QVariant(1e300) : QVariant();
        return sort ? QVariant(*s.bestLapS) : QVariant(seconds(*s.bestLapS));
    case BestLapNumber:
        if (!s.bestLap)
            return sort ? QVariant(1e300) : QVariant();
        return sort ? QVariant(*s.bestLap) : QVariant(toDisplay(plainNumber(*s.bestLap)));
    case Tags: return r->tags.join(QStringLiteral(", "));
    case Notes: return s.notes.join(QStringLiteral(" | "));
    case Setup: return r->setup.known() ? QFileInfo(r->setup.file).fileName() : QString();
    case Error: return s.error;
    case Columns: break;
    }
    return {};
}

bool LibraryTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const LibraryRow* r = rowAt(index.row());
    if (!r || index.column() != Tick || role != Qt::CheckStateRole)
        return false;
    // Any value other than Qt::Checked, partially checked included, counts as unticked.
    const bool on = value.toInt() == Qt::Checked;
    // An unchanged state succeeds without sending a signal.
    if (on == m_ticked.contains(r->file()))
        return true;
    if (on)
        m_ticked.append(r->file());
    else
        m_ticked.removeAll(r->file());
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit ticksChanged();
    return true;
}

Qt::ItemFlags LibraryTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the Tick column gets a check box.
    if (index.column() == Tick)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant LibraryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The labels are indexed by section, so their order has to follow the Column values.
    static const char* const names[Columns] = {"",           "Date",     "File",  "Mode", "Length s", "Laps",
                                               "Best lap s", "Best lap", "Fault", "Tags", "Notes",    "Setup"};
    return section >= 0 && section < Columns ? QString::fromLatin1(names[section]) : QVariant();
}
