/*
 * Builds the modal review from a BurnReview. It shows text lines for the image source and the
 * backup just taken, a red Dash ID mismatch warning, other warnings and a bold summary, then a
 * read-only table with one row per changed byte. Parts with nothing to say are hidden. The dialog
 * is accepted only through the Burn button, and DialogReviewer turns that into the bool the burn
 * waits on. Any other way out, whether Cancel, Escape or closing the window, means no burn.
 */
#include "ui/widgets/BurnReviewDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Labels are word-wrapped and selectable, so a path or a message can be copied out.
QLabel* label(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Every table cell is right-aligned, so numbers line up by their last digit.
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

BurnReviewDialog::BurnReviewDialog(const BurnReview& review, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BurnReview"));
    setWindowTitle(QStringLiteral("Review the burn"));
    setModal(true);

    auto* source = label("reviewSource", this);
    source->setText(
        QStringLiteral("Burn %1 into the %2 %3").arg(review.source, toDisplay(review.what), toDisplay(review.dashId)));
    reviewBackup = label("reviewBackup", this);
    reviewBackup->setText(
        QStringLiteral("Backup of the %1 as it is now: %2").arg(toDisplay(review.what), review.backup));
    reviewIdWarning = label("reviewIdWarning", this);
    reviewIdWarning->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold;"));
    reviewIdWarning->setText(toDisplay(review.idWarning()));
    // The warning text is set even when hidden; only idMismatch decides whether it shows.
    reviewIdWarning->setVisible(review.idMismatch());
    reviewWarnings = label("reviewWarnings", this);
    reviewWarnings->setStyleSheet(QStringLiteral("color: #a05000;"));
    QStringList warnings;
    for (const ByteText& w : review.warnings)
        warnings.append(toDisplay(w));
    reviewWarnings->setText(warnings.join(QLatin1Char('\n')));
    // Warnings go one per line, and the label is hidden when the list is empty.
    reviewWarnings->setVisible(!warnings.isEmpty());
    reviewSummary = label("reviewSummary", this);
    QFont bold = reviewSummary->font();
    bold.setBold(true);
    reviewSummary->setFont(bold);
    reviewSummary->setText(toDisplay(review.summary()));

    // The table is sized before it is filled: one row per ByteChange and four columns matching the
    // headers below.
    reviewChanges = new QTableWidget(int(review.changes.size()), 4, this);
    reviewChanges->setObjectName(QStringLiteral("reviewChanges"));
    reviewChanges->setHorizontalHeaderLabels(
        {QStringLiteral("Section"), QStringLiteral("Value"), QStringLiteral("Old"), QStringLiteral("New")});
    reviewChanges->verticalHeader()->hide();
    reviewChanges->setEditTriggers(QAbstractItemView::NoEditTriggers);
    reviewChanges->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int row = 0; row < review.changes.size(); ++row) {
        const ByteChange& c = review.changes[row];
        reviewChanges->setItem(row, 0, cell(QString::number(c.section)));
        // Counted from 1, as a person counts; the address in hex as the dash's tables give it.
        reviewChanges->setItem(row, 1,
                               cell(QStringLiteral("%1 (%2)").arg(c.offset + 1).arg(toDisplay(hexAddress(c.offset)))));
        reviewChanges->setItem(row, 2, cell(QString::number(c.before)));
        reviewChanges->setItem(row, 3, cell(QString::number(c.after)));
    }
    reviewChanges->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // With no changes the table is hidden, and the dialog opens 240 high instead of 480.
    reviewChanges->setVisible(!review.changes.isEmpty());

    reviewBurn =
        new QPushButton(review.nothingDiffers() ? QStringLiteral("Burn &anyway") : QStringLiteral("&Burn"), this);
    reviewBurn->setObjectName(QStringLiteral("reviewBurn"));
    reviewCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    reviewCancel->setObjectName(QStringLiteral("reviewCancel"));
    reviewCancel->setDefault(true);
    // Return and Space burn only once the user has tabbed to Burn: the focus starts on Cancel
    // (it went to Burn, the first button made, so a hurried Return burned).
    reviewCancel->setFocus();
    connect(reviewBurn, &QPushButton::clicked, this, &QDialog::accept);
    connect(reviewCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(reviewCancel);
    // Cancel is placed before Burn on the row.
    buttons->addWidget(reviewBurn);
    auto* column = new QVBoxLayout(this);
    for (QWidget* w :
         {static_cast<QWidget*>(source), static_cast<QWidget*>(reviewBackup), static_cast<QWidget*>(reviewIdWarning),
          static_cast<QWidget*>(reviewWarnings), static_cast<QWidget*>(reviewSummary)})
        column->addWidget(w);
    column->addWidget(reviewChanges, 1);
    column->addLayout(buttons);
    resize(560, review.changes.isEmpty() ? 240 : 480);
}

bool DialogReviewer::confirmBurn(const BurnReview& review)
{
    BurnReviewDialog dialog(review, m_parent);
    // True only when Burn was pressed.
    return dialog.exec() == QDialog::Accepted;
}
