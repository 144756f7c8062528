/*
 * Docks a table of per-channel statistics between two time points. showRows refills it in place;
 * only the "Above" column can be edited. An edit runs through cellChanged, then cellEdited, then
 * setThreshold, which keeps trimmed text per channel and emits thresholdsChanged. The m_filling
 * flag stops the dock's own refills from counting as user edits.
 */
#include "ui/viewer/BetweenPointsDock.h"

#include "core/base/ByteText.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

BetweenPointsDock::BetweenPointsDock(QWidget* parent) : QDockWidget(QStringLiteral("Between the Time Points"), parent)
{
    setObjectName(QStringLiteral("BetweenDock"));
    auto* inside = new QWidget(this);
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(4, 2, 4, 4);
    column->setSpacing(2);
    m_heading = new QLabel(inside);
    m_heading->setObjectName(QStringLiteral("BetweenHeading"));
    column->addWidget(m_heading);

    m_table = new QTableWidget(0, Columns, inside);
    m_table->setObjectName(QStringLiteral("BetweenTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Channel"), QStringLiteral("Point 1"), QStringLiteral("Point 2"),
                                        QStringLiteral("Difference"), QStringLiteral("Min"), QStringLiteral("Max"),
                                        QStringLiteral("Avg"), QStringLiteral("Above"), QStringLiteral("Secs above")});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(false);
    // Only Threshold cells get the editable flag in showRows, so these triggers open an editor in
    // that column alone.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setFocusPolicy(Qt::ClickFocus);
    m_table->setToolTip(QStringLiteral("Double-click \"Above\" to type a threshold for the channel"));
    column->addWidget(m_table, 1);
    setWidget(inside);
    connect(m_table, &QTableWidget::cellChanged, this, &BetweenPointsDock::cellEdited);
}

QString BetweenPointsDock::heading() const { return m_heading->text(); }

void BetweenPointsDock::setThreshold(int channel, const QString& typed)
{
    // Blank text removes the channel's threshold. Any other text is stored trimmed, as typed. The
    // signal fires in both cases, even if nothing changed.
    if (typed.trimmed().isEmpty())
        m_thresholds.remove(channel);
    else
        m_thresholds[channel] = typed.trimmed();
    emit thresholdsChanged();
}

void BetweenPointsDock::showRows(const QString& heading, const QVector<Row>& rows)
{
    // Setting item text emits cellChanged. Without this flag, each refill would store every shown
    // threshold again and emit thresholdsChanged per cell.
    m_filling = true;
    m_heading->setText(heading);
    m_table->setRowCount(int(rows.size()));
    m_rowChannels.clear();
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        // m_rowChannels maps each table row to its channel, because rows arrive in the caller's
        // order rather than by channel number.
        m_rowChannels.append(row.channel);
        const BetweenTexts& t = row.texts;
        const QString cells[Columns] = {
            row.caption,      toDisplay(t.atPoint1), toDisplay(t.atPoint2),  toDisplay(t.difference),  toDisplay(t.min),
            toDisplay(t.max), toDisplay(t.avg),      threshold(row.channel), toDisplay(t.secondsAbove)};
        for (int c = 0; c < Columns; ++c) {
            // Existing items are reused and only new rows get fresh ones. The flags and alignment
            // are reset every time.
            QTableWidgetItem* item = m_table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(r, c, item);
            }
            item->setText(cells[c]);
            item->setTextAlignment(c == Channel ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                                : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (c == Threshold)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (c == Channel) {
                item->setBackground(row.colour);
                item->setForeground(row.textColour);
            }
        }
    }
    m_filling = false;
}

void BetweenPointsDock::cellEdited(int row, int column)
{
    // Edits made during a fill, to other columns, or to rows beyond the last fill's channel map
    // are ignored.
    if (m_filling || column != Threshold || row < 0 || row >= m_rowChannels.size())
        return;
    setThreshold(m_rowChannels[row], m_table->item(row, column)->text());
}
