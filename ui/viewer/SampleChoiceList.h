#pragma once
// Which samples an analysis window reads: the whole log, the view, the time points or any laps,
// picked from one list (Ctrl-click for several; their samples together).
#include "core/chart/AnalysisColumns.h"

#include <QListWidget>

class SampleChoiceList : public QListWidget {
    Q_OBJECT
public:
    SampleChoiceList(const QList<SampleChoice>& choices, QWidget* parent = nullptr);

    // Selects the choices of these names (the first choice when none of them is offered).
    void choose(const QStringList& names);
    QStringList chosen() const;
    // The samples of every chosen choice; the first choice's when nothing is chosen.
    QList<TimeInBands::Samples> ranges() const;

signals:
    void changed();

private:
    QList<SampleChoice> m_choices;
};
