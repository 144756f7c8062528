#pragma once
// How long a channel spent in each band of values: the time in the engine's RPM bands, above a
// water temperature. Each sample stands for one sample period (0.1 s) in the band its reading
// falls in; empty readings count nowhere. A band holds its lower edge and not its upper one,
// except the last band, which holds both. Readings below the first edge or above the last fall in
// an open band below or above (reported only when it holds time), so the shares add up to 1.
#include <QList>
#include <QString>
#include <cmath>
#include <span>
#include <vector>

namespace TimeInBands {

// The samples first..last, both included.
struct Samples {
    qsizetype first = 0;
    qsizetype last = -1;
};

struct Band {
    double from = 0; // -inf for the open band below the first edge
    double to = 0; // +inf for the open band above the last edge
    qsizetype samples = 0;
    double seconds = 0;
    double share = 0; // of the time with a reading, 0..1
    bool below() const { return std::isinf(from); }
    bool above() const { return std::isinf(to); }
};

struct Result {
    std::vector<Band> bands;
    double seconds = 0; // time with a reading over the chosen samples
    QString error; // why the edges cannot be used
    bool ok() const { return error.isEmpty(); }
};

// Edges typed as "0,2000,4000" (blanks allowed): at least two, increasing, finite. The error
// names the faulty one.
struct EdgesParse {
    std::vector<double> edges;
    QString error;
};
EdgesParse parseEdges(const QString& text);

// About `bands` bands of a round width (1, 2, 2.5 or 5 times a power of ten) covering the
// readings of these samples; two edges around a channel that never changes; none without a
// reading.
std::vector<double> automaticEdges(std::span<const double> values, const QList<Samples>& ranges, int bands = 8);

// The time in each band between the edges over the chosen samples (overlaps counted once).
Result timeInBands(std::span<const double> values, const std::vector<double>& edges, const QList<Samples>& ranges,
                   double samplesPerSecond = 10);

// The chosen samples in order, each once, clipped to a log of this length.
QList<Samples> distinct(const QList<Samples>& ranges, qsizetype samples);

// Every sample of a log of this length.
inline QList<Samples> wholeLog(qsizetype samples) { return {Samples{0, samples - 1}}; }

} // namespace TimeInBands
