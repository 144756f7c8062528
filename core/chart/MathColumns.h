#pragma once
// The formula library's math channels worked out for one decoded log: one column of readings per
// channel, in the library's order, each with its own error (a channel that fails is blank
// throughout, never dropped, so every view lists the same channels in the same places). The
// viewer keeps one for the log on the chart and one for the reference, each read with its own
// log's units; the chart, the tables, the CSV export and the report read them. No widget owns it.
#include "core/chart/LogMathSource.h"
#include "core/logs/DecodedLog.h"
#include "core/logs/LogCsv.h"
#include "core/logs/LogStatistics.h"

#include <QList>
#include <vector>

struct MathColumns {
    std::vector<MathColumn> columns;

    int size() const { return int(columns.size()); }
    bool empty() const { return columns.empty(); }
    const MathChannel& channel(int m) const { return columns[size_t(m)].channel; }
    const std::vector<double>& values(int m) const { return columns[size_t(m)].values; }
    // Math channel m's reading at a fractional sample: straight between the samples around it
    // (the end samples beyond the ends); Empty where either sample is empty or there is none.
    double valueAt(int m, double position) const;
    // "Twice RPM [rpm]" or "Twice RPM" without a unit: how tables and labels name channel m.
    QString caption(int m) const;
    // Channel m's reading with its decimals; blank for an empty value.
    ByteText formatted(int m, double value) const;
    // Maximum, minimum and average of channel m's non-empty samples from..to (fractional sample
    // positions, either order; the values at the two ends when no whole sample lies between
    // them), Empty when there is none: the value labels' figures over the view.
    ChannelStatistics figures(int m, double from, double to) const;
    // The same over the whole log: its line of the statistics table.
    ChannelStatistics statistics(int m) const;
    // The columns after the logged ones in a CSV file.
    std::vector<LogCsv::ExtraColumn> csvColumns() const;
    // "Twice RPM: unknown channel ..." for every channel whose formula fails on this log.
    QStringList problems() const;
};

// Every channel of the library over the log's readings (in its own units and mode).
MathColumns mathColumns(const DecodedLog& log, const QList<MathChannel>& channels);
