/*
 * Builds a dialog with two lap lists, this log's and the reference's, both filled by fill, and
 * reads each choice back through chosen. Each lap item holds its index into its laps vector under
 * Qt::UserRole. Only complete laps are selectable, so chosen gives -1 for the heading, an
 * unfinished lap or no current item. OK is enabled only while both lists have a complete lap
 * current. choose runs the dialog modally and returns both indexes only when it is accepted with
 * both chosen.
 */
#include "ui/viewer/LapChoiceDialog.h"

#include "core/base/TextFormat.h"
#include "core/logs/LogMarkers.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// The complete laps, each item holding its lap's index; then the unfinished ones under a heading,
// none of them selectable. The best lap is current.
void fill(QListWidget* list, const std::vector<LogLaps::Lap>& laps)
{
    // The best index is computed once, before any item is made.
    const int best = LogLaps::bestLap(laps);
    // Pass 0 adds the complete laps in order and pass 1 adds the unfinished ones, so list rows do
    // not match lap indexes, which is why each item stores its index.
    for (int pass = 0; pass < 2; ++pass) {
        const bool complete = pass == 0;
        bool headed = false;
        for (int i = 0; i < int(laps.size()); ++i) {
            if (laps[size_t(i)].complete != complete)
                continue;
            // The heading is added once, before the first unfinished lap, and not at all when
            // every lap is complete.
            if (!complete && !headed) {
                auto* heading = new QListWidgetItem(QStringLiteral("Unfinished (no lap time):"), list);
                heading->setFlags(Qt::NoItemFlags);
                headed = true;
            }
            auto* item = new QListWidgetItem(LapChoiceDialog::lapText(laps, i), list);
            item->setData(Qt::UserRole, i);
            if (!complete)
                item->setFlags(Qt::NoItemFlags);
            if (i == best)
                list->setCurrentItem(item);
        }
    }
}

int chosen(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    // The flags test rejects the heading and unfinished laps, which carry no flags.
    return item && (item->flags() & Qt::ItemIsSelectable) ? item->data(Qt::UserRole).toInt() : -1;
}

} // namespace

QString LapChoiceDialog::lapText(const std::vector<LogLaps::Lap>& laps, int index)
{
    const LogLaps::Lap& lap = laps[size_t(index)];
    const QString number = toDisplay(plainNumber(lap.number));
    if (!lap.complete)
        return QStringLiteral("Lap %1   unfinished").arg(number);
    // lapText calls bestLap again on each call, so a lap gets "(best)" just when its index equals
    // bestLap's.
    return QStringLiteral("Lap %1   %2 s%3")
        .arg(number, toDisplay(formatNumber(lap.seconds(), "##0.0")),
             index == LogLaps::bestLap(laps) ? QStringLiteral("  (best)") : QString());
}

LapChoiceDialog::LapChoiceDialog(const std::vector<LogLaps::Lap>& run, const std::vector<LogLaps::Lap>& reference,
                                 QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LapChoice"));
    setWindowTitle(QStringLiteral("Lay a Lap over a Lap"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Lap of this log:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("over lap of the reference:"), this), 0, 1);
    m_run = new QListWidget(this);
    m_run->setObjectName(QStringLiteral("RunLaps"));
    m_reference = new QListWidget(this);
    m_reference->setObjectName(QStringLiteral("ReferenceLaps"));
    fill(m_run, run);
    fill(m_reference, reference);
    grid->addWidget(m_run, 1, 0);
    grid->addWidget(m_reference, 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(buttons, 2, 0, 1, 2);
    // Both lists need a complete lap chosen.
    auto update = [this, buttons] {
        // This runs on each current-row change in either list, and once below, so OK starts in the
        // right state.
        buttons->button(QDialogButtonBox::Ok)->setEnabled(runLap() >= 0 && referenceLap() >= 0);
    };
    connect(m_run, &QListWidget::currentRowChanged, this, update);
    connect(m_reference, &QListWidget::currentRowChanged, this, update);
    update();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int LapChoiceDialog::runLap() const { return chosen(m_run); }

int LapChoiceDialog::referenceLap() const { return chosen(m_reference); }

std::optional<std::pair<int, int>> LapChoiceDialog::choose(const std::vector<LogLaps::Lap>& run,
                                                           const std::vector<LogLaps::Lap>& reference, QWidget* parent)
{
    LapChoiceDialog dialog(run, reference, parent);
    // Both indexes are checked again after accept, so a list with no complete lap chosen gives
    // nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.runLap() < 0 || dialog.referenceLap() < 0)
        return std::nullopt;
    return std::make_pair(dialog.runLap(), dialog.referenceLap());
}
