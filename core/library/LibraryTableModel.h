#pragma once
// The runs of the library as a table for any view: one row per log, a tick box on each (two
// ticked runs are compared), display texts through the one number and date formatters, and the
// plain values under SortRole so that a view sorts numbers as numbers.
#include "core/library/LibraryRow.h"
#include <QAbstractTableModel>
#include <QSet>
#include <vector>

class LibraryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Tick, Date, File, Mode, Duration, Laps, BestLap, BestLapNumber, Error, Tags, Notes, Setup, Columns };
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the rows; ticks stay on the runs that are still listed.
    void setRows(std::vector<LibraryRow> rows);
    const std::vector<LibraryRow>& rows() const { return m_rows; }
    const LibraryRow* rowAt(int row) const;
    QStringList tickedFiles() const; // in the order they were ticked

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void ticksChanged();

private:
    std::vector<LibraryRow> m_rows;
    QStringList m_ticked;
};
