#pragma once
// Picks the lap of this log and the lap of the reference to lay over each other: two lap lists,
// the complete laps (number and time, the best marked and chosen to begin with) and, apart below
// them, the unfinished ones, which have no lap time and cannot be chosen.
#include "core/logs/LogLaps.h"

#include <QDialog>
#include <optional>
#include <utility>

class QListWidget;

class LapChoiceDialog : public QDialog {
    Q_OBJECT
public:
    LapChoiceDialog(const std::vector<LogLaps::Lap>& run, const std::vector<LogLaps::Lap>& reference,
                    QWidget* parent = nullptr);

    // The chosen laps as indexes into the two lists; nothing when cancelled or when either log
    // has no complete lap.
    static std::optional<std::pair<int, int>> choose(const std::vector<LogLaps::Lap>& run,
                                                     const std::vector<LogLaps::Lap>& reference, QWidget* parent);

    // "Lap 3   85.2 s", with "  (best)" on the fastest complete lap; "Lap 38   unfinished".
    static QString lapText(const std::vector<LogLaps::Lap>& laps, int index);
    // The chosen lap of each list (an index into its laps), -1 when none is chosen.
    int runLap() const;
    int referenceLap() const;
    QListWidget* runList() const { return m_run; }
    QListWidget* referenceList() const { return m_reference; }

private:
    QListWidget* m_run = nullptr;
    QListWidget* m_reference = nullptr;
};
