#pragma once
// The simulated dash's data logs: the log content the dash sends in its upload pages (no PC
// header). A log is an identification field after an FS, a few lines of information, the type,
// name and unit lines each after a GS, and one record per sample after an RS (10 samples a
// second); every line ends with CR LF and every field is followed by a TAB, records with a
// leading sample-number field.
//
// The car is a 1200 kg turbocharged saloon on a five-speed box. Channel 31 carries the dash's
// timing marks: on the drag strip 0 before the start, then 1 at the start and 2..6 as it passes
// 60, 330, 660, 1000 and 1320 ft; in lap mode the number of times the car has crossed the line
// (0 on the out lap). Everything is seeded, so the same seed gives the same bytes.
#include "core/base/ByteText.h"
#include <QList>
#include <QtGlobal>
#include <array>

struct LogChannelSpec {
    const char* name;
    qint16 type; // the dash's type code, which sets the chart scaling
    const char* unit;
};

class LogGenerator {
public:
    static constexpr int kChannels = 33;
    static constexpr qsizetype kHourRecords = 36000;

    explicit LogGenerator(quint32 seed = 20261213);

    // The channel table every generated log carries.
    static const std::array<LogChannelSpec, kChannels>& channels();

    // One drag-strip run, about 19 s: staging, the launch, the quarter mile, slowing down.
    // Drag-strip mode (LogMode 1), pressures in bar.
    ByteText dragStripLog() const;
    // A lap session in lap mode (LogMode 2): the out lap from the pit exit, `laps` flying laps
    // of a 3.2 km circuit (about 85 s each) and part of the in lap.
    ByteText lapSessionLog(int laps) const;
    // Exactly kHourRecords records of lapping: the benchmark's one-hour log.
    ByteText hourLog() const;

    // The content cut into upload pages of at most pageSize bytes, in order.
    static QList<ByteText> pages(const ByteText& content, qsizetype pageSize = 256);

private:
    quint32 m_seed;
};
