#pragma once
// Picks the lap of this log and the lap of the reference to lay over each other: two lap lists
// (number and time, the best lap marked).
#include "core/chart/RunAlignment.h"

#include <QDialog>
#include <optional>
#include <utility>

class QListWidget;

class LapChoiceDialog : public QDialog {
    Q_OBJECT
public:
    LapChoiceDialog(const std::vector<RunAlignment::Lap>& run, const std::vector<RunAlignment::Lap>& reference,
                    QWidget* parent = nullptr);

    // The chosen laps as indexes into the two lists; nothing when cancelled.
    static std::optional<std::pair<int, int>> choose(const std::vector<RunAlignment::Lap>& run,
                                                     const std::vector<RunAlignment::Lap>& reference, QWidget* parent);

    // "Lap 3   85.2 s", with " (best)" on the fastest full lap.
    static QStringList lapTexts(const std::vector<RunAlignment::Lap>& laps);

private:
    QListWidget* m_run = nullptr;
    QListWidget* m_reference = nullptr;
};
