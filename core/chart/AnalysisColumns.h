#pragma once
// One log's channels as the analysis windows (scatter plot, time in bands) read them: every
// logged channel and then every math channel, each a column of readings, with the lap of each
// sample and the named stretches of samples the user may pick ("Whole log", "In view",
// "Between time points", "Lap 2", ...). A plain value: built once from the decoded log, shared by
// every window that shows it, owned by none.
#include "core/chart/MathColumns.h"
#include "core/logs/TimeInBands.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class LogMathSource;

struct SampleChoice {
    QString name;
    QList<TimeInBands::Samples> ranges;
};

struct AnalysisColumns {
    QStringList names; // logged channels, then math channels
    std::vector<std::vector<double>> readings; // one column per name, each samples() long
    std::vector<double> laps; // the lap number of each sample (Empty outside a lap); empty without laps
    double samplesPerSecond = 10;
    QList<SampleChoice> choices; // the first is the whole log

    qsizetype samples() const { return readings.empty() ? 0 : qsizetype(readings.front().size()); }
    int indexOf(const QString& name) const;
};

// Every column the source holds (logged channels and the math channels already added), the
// whole log, the given extra choices, then one choice per lap.
AnalysisColumns analysisColumns(const LogMathSource& source, const QList<SampleChoice>& extra = {});
// The same with math channels already worked out (the viewer's, which every view reads) after the
// source's columns: none is worked out again.
AnalysisColumns analysisColumns(const LogMathSource& source, const MathColumns& math,
                                const QList<SampleChoice>& extra = {});
