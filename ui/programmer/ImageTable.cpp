/*
 * Shows the configuration image as a 256-row by 8-column grid of editable cells, with a note line
 * and an Undo button beneath. refresh rewrites every cell from ImageEdits and runs whenever
 * ImageEdits signals a change. typed hands each value the user enters to ImageEdits. m_refreshing
 * keeps the itemChanged signals that refresh itself causes from coming back into typed as user
 * edits. A non-empty stylesheet on the note marks a refusal being shown; refresh leaves that text
 * in place until an accepted edit or Undo clears the style.
 */
#include "ui/programmer/ImageTable.h"

#include "core/base/UserPrompts.h"
#include "core/config/ImageEdits.h"
#include "core/work/BurnReview.h"
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Columns are sections and rows are values. Calls into ImageEdits number sections from 1 and
// values from 0, hence the n + 1 used throughout.
constexpr int kSections = 8, kValues = 256;
const QColor kChanged(0xff, 0xd2, 0x4d); // amber, with black text: readable on any screen
} // namespace

ImageTable::ImageTable(ImageEdits& edits, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent), m_edits(edits), m_prompts(prompts)
{
    setObjectName(QStringLiteral("ImageTable"));
    imageValues = new QTableWidget(kValues, kSections, this);
    imageValues->setObjectName(QStringLiteral("imageValues"));
    imageValues->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QStringList sections, values;
    for (int n = 1; n <= kSections; ++n)
        sections.append(QString::number(n));
    for (int i = 0; i < kValues; ++i)
        values.append(QStringLiteral("%1 (%2)").arg(i + 1).arg(toDisplay(hexAddress(i))));
    imageValues->setHorizontalHeaderLabels(sections);
    imageValues->setVerticalHeaderLabels(values);
    imageValues->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // A tight row height keeps many of the 256 rows visible at once.
    imageValues->verticalHeader()->setDefaultSectionSize(imageValues->fontMetrics().height() + 4);
    imageValues->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    // Every cell gets an item up front, so refresh and typed can use item(i, n) without checking
    // for null.
    for (int i = 0; i < kValues; ++i)
        for (int n = 0; n < kSections; ++n) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            imageValues->setItem(i, n, item);
        }

    UndoEdit = new QPushButton(QStringLiteral("&Undo"), this);
    UndoEdit->setObjectName(QStringLiteral("UndoEdit"));
    UndoEdit->setShortcut(QKeySequence::Undo);
    UndoEdit->setToolTip(QStringLiteral("Put back the value changed last (Ctrl+Z)"));
    editNote = new QLabel(this);
    editNote->setObjectName(QStringLiteral("editNote"));
    editNote->setWordWrap(true);
    // Two lines kept for a refusal, and no height that depends on the width: a wrapped label
    // would make the window's minimum height grow past a laptop screen.
    QSizePolicy fixed(QSizePolicy::Ignored, QSizePolicy::Fixed);
    fixed.setHeightForWidth(false);
    editNote->setSizePolicy(fixed);
    editNote->setFixedHeight(editNote->fontMetrics().lineSpacing() * 2 + 4);

    auto* title = new QLabel(QStringLiteral("Sections 1 to 8 across, values down: type to change one"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(editNote, 1);
    bottom->addWidget(UndoEdit);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(title);
    column->addWidget(imageValues, 1);
    column->addLayout(bottom);

    connect(imageValues, &QTableWidget::itemChanged, this, &ImageTable::typed);
    // Clearing the note's style lets the next refresh replace the refusal with the usual count.
    connect(UndoEdit, &QPushButton::clicked, this, [this] {
        m_edits.undo();
        editNote->setStyleSheet({});
    });
    // Changes made anywhere, not only from this table, redraw every cell.
    connect(&m_edits, &ImageEdits::changed, this, &ImageTable::refresh);
    refresh();
}

void ImageTable::refresh()
{
    // setText, setBackground, setForeground and setToolTip each emit itemChanged; the flag makes
    // typed ignore them.
    m_refreshing = true;
    const bool readable = m_edits.readable();
    int changed = 0;
    for (int i = 0; i < kValues; ++i)
        for (int n = 0; n < kSections; ++n) {
            QTableWidgetItem* item = imageValues->item(i, n);
            const bool edited = m_edits.changedSinceRead(n + 1, i);
            // A bool adds as 0 or 1, so this counts the edited cells.
            changed += edited;
            // When there is no readable table the cells are blank, and the table is disabled
            // below.
            item->setText(readable ? QString::number(m_edits.value(n + 1, i)) : QString());
            item->setBackground(edited ? QBrush(kChanged) : QBrush());
            item->setForeground(edited ? QBrush(Qt::black) : QBrush());
            // The tooltip gives the value at the read, but only for an edited cell whose read
            // value is known.
            const std::optional<int> was = m_edits.readValue(n + 1, i);
            item->setToolTip(
                edited && was ? QStringLiteral("Section %1, value %2: %3 at the read").arg(n + 1).arg(i + 1).arg(*was)
                              : QString());
        }
    m_refreshing = false;
    imageValues->setEnabled(readable);
    UndoEdit->setEnabled(m_edits.canUndo());
    // Order of the note: no image, then the reason there is no table, then the change count unless
    // a refusal is showing. For example, 3 edited cells give "3 values changed since the read
    // (highlighted).", while 1 drops the plural "s".
    if (!m_edits.holdsImage())
        editNote->setText(QStringLiteral("Read the dash or open a file to see its values."));
    else if (!readable)
        editNote->setText(QStringLiteral("No table: %1").arg(toDisplay(m_edits.problem())));
    else if (editNote->styleSheet().isEmpty())
        editNote->setText(changed == 0 ? QStringLiteral("No value changed since the read.")
                                       : QStringLiteral("%1 value%2 changed since the read (highlighted).")
                                             .arg(changed)
                                             .arg(changed == 1 ? QString() : QStringLiteral("s")));
}

void ImageTable::typed(QTableWidgetItem* item)
{
    if (m_refreshing)
        return;
    // An empty result means the edit was accepted; anything else is the reason it was refused.
    const ByteText why = m_edits.edit(item->column() + 1, item->row(), item->text());
    if (why.isEmpty()) {
        editNote->setStyleSheet({});
        refresh();
        return;
    }
    // Refused at the cell: the value stays, the reason is shown beside the table.
    m_prompts.beep();
    editNote->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    editNote->setText(
        QStringLiteral("Section %1, value %2: %3").arg(item->column() + 1).arg(item->row() + 1).arg(toDisplay(why)));
    // The refresh writes the image's value back over the refused text. It keeps the reason on
    // screen because the note's stylesheet is no longer empty.
    refresh();
}
