#include "ui/viewer/LapChoiceDialog.h"

#include "core/base/TextFormat.h"
#include "core/logs/LogMarkers.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

QStringList LapChoiceDialog::lapTexts(const std::vector<RunAlignment::Lap>& laps)
{
    const int best = RunAlignment::bestLap(laps);
    QStringList texts;
    for (int i = 0; i < int(laps.size()); ++i)
        texts << QStringLiteral("Lap %1   %2 s%3")
                     .arg(toDisplay(plainNumber(laps[size_t(i)].number)),
                          toDisplay(formatNumber(laps[size_t(i)].seconds(), "##0.0")),
                          i == best ? QStringLiteral("  (best)") : QString());
    return texts;
}

LapChoiceDialog::LapChoiceDialog(const std::vector<RunAlignment::Lap>& run,
                                 const std::vector<RunAlignment::Lap>& reference, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LapChoice"));
    setWindowTitle(QStringLiteral("Lay a Lap over a Lap"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Lap of this log:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("over lap of the reference:"), this), 0, 1);
    m_run = new QListWidget(this);
    m_reference = new QListWidget(this);
    m_run->addItems(lapTexts(run));
    m_reference->addItems(lapTexts(reference));
    m_run->setCurrentRow(0);
    m_reference->setCurrentRow(0);
    grid->addWidget(m_run, 1, 0);
    grid->addWidget(m_reference, 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(buttons, 2, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::optional<std::pair<int, int>> LapChoiceDialog::choose(const std::vector<RunAlignment::Lap>& run,
                                                           const std::vector<RunAlignment::Lap>& reference,
                                                           QWidget* parent)
{
    LapChoiceDialog dialog(run, reference, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::make_pair(dialog.m_run->currentRow(), dialog.m_reference->currentRow());
}
